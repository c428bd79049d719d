// The update assistant's process-wide state and the routines every part of
// it calls: the language and mode flags, the temporary and update folders,
// the settings object and its read and write routines, the message
// routine, the hourglass, decoding of the coded texts and small file
// routines. Paths use the platform's "/" where the assistant was written
// with "\".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Variant.h"
#include "services/cMyTools.h"
#include "services/cRegSettings.h"
#include "shell/InstanceLock.h"
#include "win/Hooks.h"

namespace verscout {

class UpdateWindow;

// True when the file ProgramFolder & "/res/zupdOK" exists.
inline bool IsEnglish = false;
// ProgramFolder & "/res/z" in English, else ProgramFolder & "/res/".
inline std::string PagePrefix;
inline bool IsSilent = false;
inline bool IsAdminMode = false;
// The user's own folder below GetTempDir (PrivateTempRoot) & "QVVerscout/",
// always with the closing separator.
inline std::string TempFolder;
// "AktUpdDir" without a closing separator.
inline std::string UpdateFolder;
// Set after a successful download and copy; arms the hand-over at exit.
inline bool UpdateLoaded = false;
inline std::shared_ptr<kvctl2::cRegSettings> Settings;
inline std::shared_ptr<kvctl2::cMyTools> Tools;
// Held from the start until the temporary folder is cleared at the end:
// every run of a user shares that folder, so only one assistant of a user
// runs at a time (the lock lies in the user's own folder beside it).
inline std::unique_ptr<shell::InstanceLock> RunLock;
// The thread mouse hook of the update window, installed while it is loaded.
inline win::OwnedHook MouseHook;
// The loaded update window, nullptr when none is.
inline UpdateWindow* Window = nullptr;

// How a run ends: the exit status of the process. A run ends with 0 only
// when it did its work (a silent run: its update check); every kind of
// failure has a status of its own, so that a script or a scheduled job
// can tell them apart.
enum class RunEnd : int {
  Worked = 0,
  // The program cannot run: its files are missing, a window mode has no
  // display, the command line is none of the four switches, the settings
  // folder is not the user's own.
  CannotRun = 1,
  // No update folder: "AktUpdDir" is not set, or the settings cannot be read.
  NoUpdateFolder = 2,
  // The update folder or the temporary folder is missing or cannot be
  // written.
  FolderUnusable = 3,
  // Another update assistant runs (of this user, or with this update folder).
  AlreadyRunning = 4,
  // No log can be written.
  NoLog = 5,
  // The server's version file did not arrive (no connection, no server,
  // the proxy refused, the transfer broke off).
  NoConnection = 6,
  // What the server sent is no version file.
  NoVersionFile = 7,
};
// How this run ends; the first failure told counts.
inline RunEnd RunResult = RunEnd::Worked;
inline void EndRunAs(RunEnd end) {
  if (RunResult == RunEnd::Worked) RunResult = end;
}

// The folder of the running program, without a closing separator.
std::string ProgramFolder();

// The English or the German text, after IsEnglish.
inline const char* Text(const char* english, const char* german) { return IsEnglish ? english : german; }
// The assistant's name, the title of its own questions and notes: its
// window's header without the header's closing blanks.
inline const char* AssistantTitle() { return Text("Online Update Assistant", "Automatisches Online-Update"); }

// Settings.GetSetting("", Key, Default); empty after a message box when the
// settings cannot be read.
rt::Variant ReadRegValue(const std::string& Key, const rt::Variant& Default);
// Settings.SetSetting("", Key, Value, IsNumberValue); False after a message
// box when the settings cannot be written (the box tells why, when the
// settings file says).
bool WriteRegValue(const std::string& Key, const rt::Variant& Value, bool IsNumberValue);
// Tells, in a plain message box (PlainMsgBox), what went wrong with the
// settings files since the last call: a damaged file (the settings before
// the damage were kept, where the damaged file was put), a file that cannot
// be used, settings that could not be saved; the same goes into the log
// (LinesForLog). Nothing when all went well. True when a settings file
// could not be read at all.
bool TellSettingsProblems();
// Lines for the run's log that arose where no log is at hand (before it
// began): the window's log writes them before its next line.
inline std::vector<std::string> LinesForLog;
// The day number of today (days since 30 December 1899), for the date values.
int32_t TodayDayNumber();

// The system's plain message box of the window modes. In the silent modes,
// and without a display, nobody can answer it: its title and text go to
// the standard error output (TellOnErrorOutput), in the silent modes to the
// log too (LinesForLog), and the run goes on as if the box's first button
// was chosen.
int32_t PlainMsgBox(const std::string& prompt, int32_t buttons, const std::string& title);
// Writes a message as one line on the standard error output:
// "Verscout: " & title & ": " & the text, its lines joined by blanks.
void TellOnErrorOutput(const std::string& title, const std::string& prompt);
// The text's lines joined by single blanks.
std::string OneLine(const std::string& text);
// A message through the window's message box control; nothing and 0 in the
// silent modes. The window leaves the topmost band first.
int32_t ShowMsgEx(const std::string& Prompt, int32_t Buttons, const std::string& Title);
// Runs `ask` (a box that asks the user) with the default mouse pointer and
// the window out of the topmost band, so that the box shows above it, as
// ShowMsgEx does; the pointer is restored afterwards.
int32_t AskAboveWindow(const std::function<int32_t()>& ask);
// Hourglass (11) or default (0) mouse pointer; nothing in the silent modes.
void SetHourglass(bool bOn);

// The thread mouse hook procedure: a right-button release over the
// embedded browser's page window is swallowed, so the browser's context
// menu never opens; everything else goes on down the chain.
win::LRESULT HookProc(int code, win::WPARAM wParam, win::LPARAM lParam);
// The window class of the embedded browser's page window.
inline constexpr const char* kBrowserPageClass = "Internet Explorer_Server";

// Decodes "|"-separated decimal character codes (Windows-1252).
std::string DecodeCharCodes(const std::string& coded);
// Deletes every file in TempFolder, and the folder itself when bRemoveDir;
// only when TempFolder ends with "QVVerscout/". Errors are ignored.
void ClearTempFolder(bool bRemoveDir);
// The whole file as text (Windows-1252), "" when it cannot be opened or
// is no plain file (ReadPlainFileBytes).
std::string ReadTextFile(const std::string& path);
// True when `path` names a file whose name has at least two characters.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// The leading number of a text, as the runtime's Val reads it: blanks
// skipped, digits with an optional sign and decimal point, 0 without one.
double Val(const std::string& text);

// Common-controls initialisation, once per process; the platform's
// common controls are always of the current version.
void InitXPStyles();
bool IsComCtl6Loaded();

}  // namespace verscout
