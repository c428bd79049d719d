// The update check: the server's version file against the local one.
#include <filesystem>
#include <system_error>

#include "FileHandling.h"
#include "Global.h"
#include "UpdateAssistant.h"
#include "core/TextHelpers.h"
#include "forms/Constants.h"
#include "forms/MsgBox.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"

namespace verscout {

namespace {

// Why a text is no version file, in a few words for the status list and
// the log.
Reason VersionFileProblem(const std::string& text) {
  if (text.empty()) return {"the server's version file is empty", "die Versionsdatei des Servers ist leer"};
  // Two-byte text: its byte order mark, or the zero bytes of its Latin letters.
  if (text.starts_with("\xC3\xBF\xC3\xBE") || text.starts_with("\xC3\xBE\xC3\xBF") ||
      text.find('\0') != std::string::npos) {
    return {"the server's version file is UTF-16 text, not the expected single-byte text",
            "die Versionsdatei des Servers ist UTF-16-Text, nicht der erwartete Text aus einzelnen Bytes"};
  }
  if (rt::InStr(1, text, "<html", rt::CompareMethod::Text) > 0 ||
      rt::InStr(1, text, "<!doctype", rt::CompareMethod::Text) > 0) {
    return {"the server answered with a web page instead of the version file (a network's login page?)",
            "der Server antwortet mit einer Webseite statt der Versionsdatei (die Anmeldeseite eines Netzes?)"};
  }
  return {"the server's version file holds no version (its third field) or no \"|QV\"",
          "die Versionsdatei des Servers enthält keine Version (ihr drittes Feld) oder kein \"|QV\""};
}

}  // namespace

void UpdateAssistant::UpdateSuche() {
  if (m_closing || IsBusy()) return;
  const std::shared_ptr<UpdateAssistant> self = shared_from_this();
  FlagScope checking(m_checking);
  if (!IsSilent) {
    SetHourglass(true);
    m_window.SetStatusColor(0x404040);
    m_window.SetStatusText(
        Text("Please wait, searching for updates...", "Bitte warten, es wird nach Updates gesucht..."));
    m_window.AddStatusLine("UpdateCheck...");
  }
  rt::ResumeNext([] { WriteRegValue("LastUpdateCheck", TodayDayNumber(), true); });

  const FetchResult fetched = Fetch("ver.txt");
  if (m_closing) return;
  if (fetched != FetchResult::Fetched) {
    const std::string reason = m_lastFailure;
    const std::string reasonShown = m_lastFailureShown;
    const std::string proxyProblem = m_lastProxyProblem;
    if (IsSilent) {
      if (fetched == FetchResult::NotWritten) {
        EndFailedCheck("the server's version file cannot be written into the temporary folder", RunEnd::FolderUnusable);
      } else {
        EndFailedCheck("the server's version file did not arrive" + (reason.empty() ? "" : " (" + reason + ")"),
                       RunEnd::NoConnection);
      }
      return;
    }
    // A version file that arrived cut short or too long says nothing about
    // the file on the server: the connection failed, so no probe.
    const bool probe = fetched == FetchResult::Missing && FetchServerFile("_FlagIsConnect");
    if (m_closing) return;
    m_window.Beep();
    m_window.SetStatusColor(0x80);
    // Why the version file did not come, below the server's error lines.
    if (!reasonShown.empty()) m_window.AddStatusLine(reasonShown);
    if (probe) {
      m_window.SetStatusText(Text("Maintenance work, please try again later.",
                                  "Wartungsarbeiten, bitte versuchen Sie es später noch einmal."));
      m_window.Navigate(PageURL + "WartungMsg.htm");
      SetHourglass(false);
      m_window.ShowFileAnimation(false);
      m_window.ShowBrowser(true);
    } else {
      // The status line of a file that could not be written stays; the
      // others say the connection failed.
      m_window.SetStatusListColor(0xC0);
      if (!proxyProblem.empty()) {
        m_window.SetStatusText(proxyProblem);
      } else if (fetched != FetchResult::NotWritten) {
        m_window.SetStatusText(Text("Please check your Internet connection and try again.",
                                    "Überprüfen Sie Ihre Internetverbindung und versuchen Sie es noch einmal."));
      }
      SetHourglass(false);
      m_window.ShowFileAnimation(false);
      // The status view comes back when another page was chosen meanwhile.
      m_window.ShowBrowser(false);
      m_window.EnableLink(2);
    }
    return;
  }

  m_window.AddStatusLine("Logout...");
  SetHourglass(false);
  m_window.ShowFileAnimation(false);
  const bool update = IsUpdate();
  if (!m_versionProblem.Empty()) {
    // A file that is no version file (a network's login page, another
    // encoding, nothing) says nothing about updates: the check failed.
    if (IsSilent) {
      EndFailedCheck(m_versionProblem.english, RunEnd::NoVersionFile);
      return;
    }
    Log("UpdateCheck failed: " + m_versionProblem.english);
    m_window.Beep();
    m_window.SetStatusColor(0x80);
    m_window.SetStatusListColor(0xC0);
    m_window.SetStatusText(Text("The update check failed: the server's version file is not valid.",
                                "Die Suche nach Updates ist fehlgeschlagen: Die Versionsdatei des Servers ist "
                                "ungültig."));
    m_window.AddStatusLine(m_versionProblem.Shown());
    m_window.ShowBrowser(false);
    m_window.EnableLink(2);
    return;
  }
  if (update) {
    if (IsSilent) {
      ShowResultAndEnd(true);
    } else {
      m_window.Navigate(PageURL + "UpdateYes.htm");
      m_window.ShowBrowser(true);
    }
  } else {
    m_window.Navigate(PageURL + "UpdateNo.htm");
    if (IsSilent) {
      ShowResultAndEnd(false);
    } else {
      m_window.ShowBrowser(true);
    }
  }
}

void UpdateAssistant::EndFailedCheck(const std::string& reason, RunEnd end) {
  EndRunAs(end);
  Log("UpdateCheck failed: " + reason);
  Log("Result: The update check failed!");
  Close();
}

bool UpdateAssistant::FetchServerFile(const std::string& name) { return Fetch(name) == FetchResult::Fetched; }

UpdateAssistant::FetchResult UpdateAssistant::Fetch(const std::string& name) {
  FetchResult result = FetchResult::Missing;
  rt::ResumeNext([&] {
    m_window.SetStatusTop(2280);
    m_window.MoveStatusList(4080, 3000, 4965, 1515);
    m_window.ShowProgressBar(false);
    const std::string path = TempFolder + name;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    const std::string text = Transfer(DataURL + name, 1024);
    if (!m_download) return;
    // A body of another length than announced is no file.
    if (m_download->LastTransferBroken()) {
      result = FetchResult::Broken;
    } else if (!text.empty() && m_download->LastBodyComplete()) {
      if (rt::ResumeNext([&] { WriteWholeFile(path, text); })) {
        result = FetchResult::Fetched;
      } else {
        ReportFileFailure(FileStep::Write);
        result = FetchResult::NotWritten;
      }
    }
  });
  rt::Err().Clear();
  return result;
}

bool UpdateAssistant::IsUpdate() {
  const std::string text = ReadTextFile(TempFolder + "ver.txt");
  UpdateState = 0;
  m_versionProblem = {};
  const double serverVersion = Val(qvadmin::GetToken(text, 3, "|"));
  const bool valid = serverVersion >= 1 && text.find("|QV") != std::string::npos;
  if (valid && serverVersion != LocalVersion) {
    UpdateFiles = {"QVUpdate.exe"};
    Log("IsUpdate: AppUpdate from " + std::to_string(LocalVersion) + " to " + rt::FormatNumber(serverVersion));
    UpdateState = 1;
  } else if (valid) {
    Log("IsUpdate: no update, version " + std::to_string(LocalVersion) + " here and on the server");
  }
  if (!valid) {
    Log("Error at Remote-ver: online-ver 0");
    m_versionProblem = VersionFileProblem(text);
  }
  return UpdateState > 0;
}

void UpdateAssistant::ShowResultAndEnd(bool bUpdate) {
  // The silent modes show nothing: the log says what was found.
  if (IsSilent) Log(std::string("Result: ") + (bUpdate ? "A new update is available!" : "No Update available!"));
  ShowMsgEx(bUpdate ? Text("A new update is available!", "Neues Update verfügbar!")
                    : Text("No Update available!", "Kein Neues Update!"),
            forms::vbInformation | forms::vbSystemModal, Text("Result!", "Resultat!"));
  Close();
}

}  // namespace verscout
