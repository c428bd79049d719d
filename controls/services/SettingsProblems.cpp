/*
 * Turns the problems that the registry store has collected into one message for the user, in
 * English or German, and separately says whether the settings folder itself must be refused.
 * TakeSettingsNotice drains reg::TakeStoreProblems under its own mutex, sets unreadable for every
 * Unusable problem, skips what ToldBefore reports as already told, and joins the remaining texts
 * with a blank line ("\r\r"). ToldBefore keeps a process-wide list of file failures already seen;
 * in the shown code it is reached only through TakeSettingsNotice, so only under that mutex.
 * Problems caused by a folder that is not the user's own get a text that names the folder rather
 * than the file.
 */
#include "services/SettingsProblems.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "registry/Registry.h"
#include "runtime/SystemReason.h"

namespace kvctl2 {

namespace {

using Kind = reg::StoreProblem::Kind;
using Step = reg::StoreFailure::Step;

// The failures of the settings files told in this process: a failure that
// keeps every change from being saved is told once, not at every setting.
struct Told {
  // The file and failure are compared as a pair, so the same failure on another file counts as
  // new.
  std::string file;
  reg::StoreFailure failure;
};

// A function-local static: one list for the whole process, made on first use, which only ever
// grows.
std::vector<Told>& ToldFailures() {
  static std::vector<Told> told;
  return told;
}

// None means nothing failed, and KeyLimits is a fault of one key rather than of the file, so
// neither stops the file's other settings from being saved; every other step counts as a file
// failure.
bool IsFileFailure(const reg::StoreFailure& failure) {
  return failure.step != Step::None && failure.step != Step::KeyLimits;
}

bool IsForeignFolder(Step step) { return step == Step::OtherOwner || step == Step::OpenToOthers; }

// The folder of a root's file.
std::string FolderOf(const std::string& file) {
  // Cuts at the last slash, so "/a/b/reg" gives "/a/b"; a name without a slash comes back whole,
  // and "/x" gives "".
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(0, slash);
}

// A folder that is not the user's own, named: whoever may change its files
// changes the settings, so nothing is read from it or saved in it.
std::string ForeignFolderText(Step step, const std::string& folder, bool english) {
  // "\r" separates the lines and "\r\r" leaves a blank line; the step only picks the sentence
  // about the owner or about writers.
  if (english) {
    return "The settings folder\r" + folder + "\r" +
           (step == Step::OtherOwner ? std::string("belongs to another user.")
                                     : std::string("can be written by other users.")) +
           "\r\rWhoever can change the files in it could change the settings kept there (the stored login, the "
           "update folder): settings are neither read from it nor saved in it. Use a folder of your own (see "
           "QV_REGISTRY_DIR and XDG_CONFIG_HOME).";
  }
  return "Der Einstellungsordner\r" + folder + "\r" +
         (step == Step::OtherOwner ? std::string("gehört einem anderen Benutzer.")
                                   : std::string("kann von anderen Benutzern beschrieben werden.")) +
         "\r\rWer die Dateien darin ändern kann, könnte die dort abgelegten Einstellungen ändern (die gespeicherte "
         "Anmeldung, den Update-Ordner): Es werden keine Einstellungen daraus gelesen oder darin gespeichert. "
         "Verwenden Sie einen eigenen Ordner (siehe QV_REGISTRY_DIR und XDG_CONFIG_HOME).";
}

// Whether the problem was told before (and remembers it when not).
bool ToldBefore(const reg::StoreProblem& problem) {
  // Failures that are not file failures are never recorded, so they are told every time.
  if (!IsFileFailure(problem.failure)) return false;
  std::vector<Told>& told = ToldFailures();
  // Equality is judged by StoreFailure's ==, so it decides whether a second failure with the same
  // step counts as the same one.
  const bool before = std::any_of(
      told.begin(), told.end(), [&](const Told& t) { return t.file == problem.file && t.failure == problem.failure; });
  // The pair is recorded for any kind. A Damaged problem told first therefore suppresses a later
  // NotSaved problem with the same file and failure.
  if (!before) told.push_back(Told{problem.file, problem.failure});
  // Only a repeated NotSaved problem is suppressed; a repeated Damaged or Unusable problem is told
  // again.
  return before && problem.kind == Kind::NotSaved;
}

// What failed, in German; "" when nothing failed.
std::string GermanFailure(const reg::StoreFailure& failure) {
  std::string text;
  // The three cases that return directly never get a system reason. The cases that break get "
  // (reason)" appended when systemError is nonzero.
  switch (failure.step) {
    case Step::None:
      return {};
    case Step::MakeFolder:
      text = "ihr Ordner kann nicht angelegt werden";
      break;
    case Step::OpenLock:
      text = "ihre Sperrdatei kann nicht geöffnet werden";
      break;
    case Step::Lock:
      text = "ihre Sperrdatei kann nicht gesperrt werden";
      break;
    case Step::Read:
      text = "sie kann nicht gelesen werden";
      break;
    case Step::Write:
      text = "sie kann nicht geschrieben werden";
      break;
    case Step::MoveAside:
      text = "sie ist beschädigt und kann nicht beiseitegelegt werden";
      break;
    case Step::KeyLimits:
      return "der Schlüssel überschreitet die Grenzen von 255 Zeichen je Name und 512 Ebenen";
    case Step::OtherOwner:
      return "ihr Ordner gehört einem anderen Benutzer";
    case Step::OpenToOthers:
      return "andere Benutzer können in ihren Ordner schreiben";
  }
  if (failure.systemError != 0) text += " (" + rt::SystemReason(failure.systemError, false) + ")";
  return text;
}

std::string German(const reg::StoreProblem& problem) {
  // This check comes before the switch so that an Unusable problem caused by a foreign folder
  // names the folder instead of falling into the generic Unusable text.
  if (problem.kind == Kind::Unusable && IsForeignFolder(problem.failure.step)) {
    return ForeignFolderText(problem.failure.step, FolderOf(problem.file), false);
  }
  switch (problem.kind) {
    case Kind::Damaged:
      // A line number above 0 is named; 0 means the file was empty. Without a copy the failure is
      // added, and nothing is saved until the file is repaired; with a copy, its path is given
      // instead.
      return "Die Einstellungsdatei\r" + problem.file + "\rwar beschädigt (" +
             (problem.line > 0 ? "Zeile " + std::to_string(problem.line) : std::string("die Datei war leer")) +
             (problem.copy.empty() ? "; " + GermanFailure(problem.failure) : std::string()) + ").\r\r" +
             (problem.copy.empty()
                  ? std::string(problem.kept ? "Die Einstellungen vor der beschädigten Stelle werden verwendet"
                                             : "Vor der beschädigten Stelle stand keine Einstellung") +
                        "; bis die Datei repariert oder entfernt ist, wird nichts gespeichert."
                  : std::string(problem.kept ? "Die Einstellungen vor der beschädigten Stelle wurden übernommen."
                                             : "Vor der beschädigten Stelle stand keine Einstellung; es wurde keine "
                                               "übernommen.") +
                        " Die beschädigte Datei wurde aufbewahrt als:\r" + problem.copy);
    case Kind::Unusable:
      return "Die Einstellungsdatei\r" + problem.file +
             "\rkann nicht verwendet werden: " + GermanFailure(problem.failure) +
             ".\r\rBis dies behoben ist, können Einstellungen weder gelesen noch gespeichert werden.";
    case Kind::NotSaved:
      break;
  }
  // An empty key stands for the settings read before the damage. An empty value gives
  // "Standardwert", a non-empty one is quoted, and no value adds nothing.
  std::string what = problem.key.empty() ? "die vor der beschädigten Stelle gelesenen Einstellungen" : problem.key;
  if (problem.value) what += problem.value->empty() ? " Standardwert" : " Wert \"" + *problem.value + "\"";
  std::string why = GermanFailure(problem.failure);
  // For a file failure the file is named and a sentence is added that other settings will not be
  // saved either.
  if (IsFileFailure(problem.failure)) why = "Einstellungsdatei " + problem.file + ": " + why;
  return "Eine Einstellung konnte nicht gespeichert werden:\r" + what + " (" + why + ")" +
         (IsFileFailure(problem.failure) ? ".\r\rBis dies behoben ist, werden auch andere Einstellungen nicht "
                                           "gespeichert."
                                         : "");
}

// Unlike German, this uses the store's prepared detail text instead of building the wording from
// the step, line and key.
std::string English(const reg::StoreProblem& problem) {
  if (problem.kind == Kind::Unusable && IsForeignFolder(problem.failure.step)) {
    return ForeignFolderText(problem.failure.step, FolderOf(problem.file), true);
  }
  switch (problem.kind) {
    case Kind::Damaged:
      return "The settings file\r" + problem.file + "\rwas damaged (" + problem.detail + ").\r\r" +
             (problem.copy.empty() ? std::string(problem.kept ? "The settings before the damage are used"
                                                              : "No setting stood before the damage") +
                                         "; nothing is saved until the file is repaired or removed."
                                   : std::string(problem.kept ? "The settings before the damage were kept."
                                                              : "No setting stood before the damage; none was kept.") +
                                         " The damaged file was put aside as:\r" + problem.copy);
    case Kind::Unusable:
      return "The settings file\r" + problem.file + "\rcannot be used: " + problem.detail +
             ".\r\rSettings can be neither read nor saved until this is put right.";
    case Kind::NotSaved:
      break;
  }
  return "A setting could not be saved:\r" + problem.detail +
         (IsFileFailure(problem.failure) ? ".\r\rUntil this is put right, other settings are not saved either." : "");
}

}  // namespace

std::string SettingsFolderRefusal(bool english) {
  // The folder is checked afresh on every call. Only the two foreign-folder steps give a refusal;
  // any other step gives "".
  const Step step = reg::CheckRegistryFolder();
  return IsForeignFolder(step) ? ForeignFolderText(step, reg::RegistryFolder(), english) : std::string();
}

SettingsNotice TakeSettingsNotice(bool english) {
  // The static mutex serializes both the draining of the store's problems and the reads and writes
  // of the told list.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  // The text stays empty when no problems came or when each one was told before.
  SettingsNotice notice{english ? "Settings file" : "Einstellungsdatei", ""};
  for (const reg::StoreProblem& problem : reg::TakeStoreProblems()) {
    if (problem.kind == Kind::Unusable) notice.unreadable = true;
    if (ToldBefore(problem)) continue;
    if (!notice.text.empty()) notice.text += "\r\r";
    notice.text += english ? English(problem) : German(problem);
  }
  return notice;
}

}  // namespace kvctl2
