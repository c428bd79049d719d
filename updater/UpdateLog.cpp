// The update assistant's log: the shared one beside the update folder, or
// a log of the user's own beside it for a run that cannot write that.
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "Global.h"
#include "UpdateAssistant.h"
#include "forms/Constants.h"
#include "mMain.h"
#include "runtime/Error.h"
#include "runtime/SystemReason.h"
#include "shell/FolderSharing.h"

namespace verscout {

namespace fs = std::filesystem;

std::string LogFileBase(const std::string& updateFolder) {
  std::string parent = fs::path(updateFolder).parent_path().string();
  if (!parent.empty() && parent.back() != '/') parent += '/';
  return parent + "UpdLog";
}

namespace {

std::shared_ptr<clsLogger> StartLogger(const std::string& base, bool& logging) {
  auto logger = std::make_shared<clsLogger>();
  logging = false;
  rt::ResumeNext([&] {
    logger->LogFile(base);
    logger->LogLevel(2);
    logger->MaxFileIterations(2);
    logger->MaxFileSize(900000);
    logging = logger->BeginLogging();
  });
  return logger;
}

// Why a log cannot be written by this user, or "" when a log of one's own
// would not help (a full disk, a folder that cannot be written).
std::string WhyNotThisUsers(int error) {
  if (error == shell::ERROR_NOT_A_PLAIN_FILE) {
    return Text("it is not a plain file (a link, a folder, or a second name of another file)",
                "sie ist keine einfache Datei (eine Verknüpfung, ein Ordner oder der zweite Name einer anderen Datei)");
  }
  if (error == EACCES || error == EPERM) return rt::SystemReason(error, IsEnglish);
  return {};
}

}  // namespace

std::string OwnLogFileBase(const std::string& updateFolder) {
  return LogFileBase(updateFolder) + "-" + std::to_string(::geteuid());
}

bool UpdateAssistant::BeginLog() {
  bool logging = false;
  m_logger = StartLogger(LogFileBase(UpdateFolder), logging);
  std::string told;
  if (!logging && !m_logger->HeldByAnother()) {
    const std::string why = WhyNotThisUsers(m_logger->OpenError());
    if (!why.empty()) {
      // Another administrator's log (or something else under its name):
      // this run writes a log of its own beside it. The shared log stays
      // locked meanwhile where it can be, so that the runs of the others
      // see this one as one that writes it.
      const std::string shared = m_logger->LogFile();
      if (m_logger->HoldsLockOnly()) m_sharedLog = m_logger;
      const std::string own = OwnLogFileBase(UpdateFolder);
      m_logger = StartLogger(own, logging);
      // Something under the own log's name that is no log of this user's
      // is removed: the name is this user's.
      for (int tries = 0; !logging && tries < 3 && m_logger->OpenError() == shell::ERROR_NOT_A_PLAIN_FILE; ++tries) {
        ::unlink(m_logger->LogFile().c_str());
        m_logger = StartLogger(own, logging);
      }
      told = Text("The log ", "Das Protokoll ") + shared +
             Text(" cannot be written by this user: ", " kann von diesem Benutzer nicht geschrieben werden: ") + why +
             Text(". This run logs into ", ". Dieser Lauf protokolliert in ") + m_logger->LogFile() + ".";
    }
  }
  if (!logging && m_logger->HeldByAnother()) {
    // Another assistant writes this log (one of another user, or of
    // another computer, with the same update folder).
    m_logger.reset();
    m_sharedLog.reset();
    EndRunAs(RunEnd::AlreadyRunning);
    TellAlreadyRunning(0);
    Close();
    return false;
  }
  if (!logging) {
    m_logger.reset();
    m_sharedLog.reset();
    EndRunAs(RunEnd::NoLog);
    PlainMsgBox(Text("Logging not possible.\r\n\r\nNo writing/reading permissions?",
                     "Logging nicht möglich.\r\n\r\nKeine Schreib-/Leserechte?"),
                forms::vbCritical | forms::vbSystemModal, Text("Abortion!", "Abbruch!"));
    Close();
    return false;
  }
  m_logger->CurrentProcedure("*Online-Update");
  rt::ResumeNext([&] { m_logger->IUPrint(1, "START"); });
  m_logger->CurrentProcedure("");
  if (!told.empty()) {
    TellOnErrorOutput(AssistantTitle(), told);
    Log(told);
  }
  // What was told before the log began (a damaged settings file).
  WriteLinesForLog();
  return true;
}

}  // namespace verscout
