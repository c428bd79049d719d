#include "core/ErrorReport.h"

#include <map>

#include "ado/Constants.h"
#include "core/ConnectionLoss.h"
#include "core/CoreMessage.h"
#include "core/ProgramVersion.h"
#include "core/ShowMsgEx.h"
#include "main/frmMDI.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace qvadmin {

namespace {

constexpr int32_t kInvalidFileCode = 321;
constexpr const char* kSeeDetails = "Processing errors, for more information please see 'Details'";

// Fixed texts of known database errors.
const std::map<int32_t, std::string>& FixedTexts() {
  static const std::map<int32_t, std::string> texts{
      {static_cast<int32_t>(0x80040E23), "The data record was deleted in the meantime!"},
      {static_cast<int32_t>(0x80004005), kSeeDetails},
      {static_cast<int32_t>(0x80040E14), kSeeDetails},
      {static_cast<int32_t>(0x80040E21),
       "Quorvelle has stopped the process because another user and\r\n"
       "you are trying to modify the same data at the same time.\r\n"
       "Please close the editing window and open it again to check the\r\n"
       "changes of the other user."},
      {static_cast<int32_t>(0x80040E38),
       "The data were changed/saved concurrently by a user.\r\n"
       "You must cancel your entry to update the data."},
      {3705,
       "The data could not be updated successfully, due to previous failing action.\r\n"
       "Please close the editing window and try it again."},
      {40009,
       "No current row. There may be some MUST-field s) that are not filled out. Check your last entry and make "
       "sure to fill empty fields with data."},
  };
  return texts;
}

// What a login lacking its rights on a table of the master database may
// not change, by the table's name as the server gives it.
const std::map<std::string, std::string>& TableSubjects() {
  static const std::map<std::string, std::string> subjects{
      {"benutzer", "users"},
      {"gruppen", "user groups"},
      {"benutzer_gruppen", "the members of user groups"},
      {"dblist", "Memo databases"},
      {"dblist_gruppen", "the groups of Memo databases"},
      {"konfig", "the configuration"},
  };
  return subjects;
}

// The sentence for a right on a table that the server refused this login
// ('permission denied for table benutzer'; from a server that speaks
// another language, 'permission denied for benutzer'); "" for another
// refusal.
std::string RefusedRightText(int32_t number, const std::string& description) {
  constexpr std::string_view kDenied = "permission denied for ";
  constexpr std::string_view kTable = "table ";
  if (number != ado::errPermissionDenied) return {};
  const size_t at = description.find(kDenied);
  if (at == std::string::npos) return {};
  std::string object = rt::LCase(rt::Trim(description.substr(at + kDenied.size())));
  const bool namedTable = object.compare(0, kTable.size(), kTable) == 0;
  if (namedTable) object = object.substr(kTable.size());
  const auto subject = TableSubjects().find(object);
  if (subject == TableSubjects().end() && !namedTable) return {};
  return "This login may not change " +
         (subject != TableSubjects().end() ? subject->second : "the table \"" + object + "\"") +
         ": the server refused it the rights for that.\r\nPlease log in with a login that has them.";
}

// The sentence for a change that the server refused for a reason a user
// can act on (as an English-speaking server words it); "" for another.
std::string RefusedChangeText(const std::string& description) {
  const struct {
    std::string_view words;
    const char* text;
  } refusals[] = {
      {"has no equivalent in encoding",
       "The database can't store a character of what was entered: its encoding lacks it.\r\n"
       "Please leave the character out, or have the database converted to UTF-8. Nothing was saved."},
      {"canceling statement due to statement timeout",
       "The server stopped the saving because it took too long, most likely because another user's work holds "
       "the same data.\r\nNothing was saved. Please try again in a moment."},
      {"in a read-only transaction",
       "This login may only read: the server refuses it every change.\r\n"
       "Please log in with a login that may change data. Nothing was saved."},
  };
  for (const auto& refusal : refusals) {
    if (description.find(refusal.words) != std::string::npos) return refusal.text;
  }
  return {};
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The maintenance report: `extra`, the heading, the error's own words when
// the main text does not give them, and number, line, label and version.
std::string ReportDetails(int32_t number, const std::string& description, const std::string& native, int32_t line,
                          const std::string& label, const std::optional<std::string>& extra, bool withDescription) {
  std::string details = extra.value_or("");
  details += "<b><u>Reporting system for maintenance purposes:</u></b><br><br>";
  if (withDescription) details += description + "<br><br>";
  // A server that speaks another language: its own words.
  if (!native.empty()) details += "The server's own words: " + native + "<br><br>";
  details += "Error " + std::to_string(number);
  if (line > 0) details += ", Line: " + std::to_string(line);
  details += ", Procedure: \"" + label + "\".";
  details += std::string(", v") + kProgramVersion;
  return details;
}

ErrorReportText Report(int32_t number, const std::string& description, const std::string& native, int32_t line,
                       const std::string& label, const std::optional<std::string>& extra, std::optional<int32_t> code) {
  ErrorReportText report;
  const auto fixed = FixedTexts().find(number);
  report.prompt = fixed == FixedTexts().end() ? rt::Replace(description, "Microsoft Jet", "Quorvelle") : fixed->second;
  if (EndsWith(label, "rtf") && code == kInvalidFileCode) report.prompt = "File can not be opened. Invalid file!";
  std::string refusedRight = RefusedRightText(number, description);
  if (refusedRight.empty()) refusedRight = RefusedChangeText(description);
  if (!refusedRight.empty()) report.prompt = refusedRight;
  // A text that sends the user to 'Details', or that tells the error in
  // other words, finds the error's own words there.
  report.details = ReportDetails(number, description, native, line, label, extra,
                                 report.prompt == kSeeDetails || !refusedRight.empty());
  return report;
}

}  // namespace

ErrorReportText MakeErrorReport(int32_t number, const std::string& description, int32_t line, const std::string& label,
                                const std::optional<std::string>& extra, std::optional<int32_t> code) {
  return Report(number, description, "", line, label, extra, code);
}

ErrorReportText MakeErrorReport(const rt::Error& error, const std::string& label,
                                const std::optional<std::string>& extra, std::optional<int32_t> code) {
  return Report(error.Number(), error.Description(), error.NativeDescription(), error.Line(), label, extra, code);
}

void ErrorReport(const std::string& label, const std::optional<std::string>& extra, std::optional<int32_t> code) {
  const rt::Error error = rt::Err().Current();
  ErrorReportText report = MakeErrorReport(error, label, extra, code);
  auto show = [&report] {
    com::StdPicturePtr icon;
    rt::ResumeNext([&icon] { icon = frmMDI::Default()->ImagePicture("MsgError"); });
    ShowMsgEx(report.prompt, vbCritical, "App.title", "", 0, 0, report.details, false, icon);
  };
  if (!SessionConnectionLost()) {
    show();
    return;
  }
  // The server went away: said plainly, once for the whole action; the
  // server's reason is in the details. A server that is back but refuses
  // the login is told as such: only a new login helps.
  report.prompt = ConnectionLossText(error.Number());
  report.details =
      ReportDetails(error.Number(), error.Description(), error.NativeDescription(), error.Line(), label, extra, true);
  ReportConnectionLoss(error.Number(), show);
}

}  // namespace qvadmin
