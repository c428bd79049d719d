/*
 * Appends time-stamped lines to a log file and keeps it below a size limit by moving on through
 * numbered files. IUPrint filters by level and builds the line, then WriteToLog measures it
 * against the file. When the limit would be passed, WriteToLog closes the file, moves the name on
 * (NextLogFile), empties the next file and reopens it (BeginLogging). BeginLogging settles the
 * name and opens the file under a non-blocking exclusive flock. When the user may not write the
 * file, HoldLockOnly holds only its lock, so another run sees a writer. The open descriptor
 * (m_file), the lock-only descriptor and the file number are the state these steps share.
 */
#include "clsLogger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "Global.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "runtime/SystemReason.h"
#include "shell/PlainFile.h"

namespace verscout {

namespace {

// Raised by WriteToLog when the log's name no longer exists.
constexpr int32_t errFileNotFound = 53;

// Zero-pads to at least three digits: 7 gives "007" and 12 gives "012"; 1234 keeps all four
// digits.
std::string Numbered(int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

}  // namespace

clsLogger::~clsLogger() { StopLogging(); }

void clsLogger::LogLevel(int32_t value) {
  if (value < 0 || value > 255) rt::Raise(rt::errOverflow);
  m_logLevel = static_cast<uint8_t>(value);
}

// Only the last path component counts: for "/tmp/a.b/log" the search starts after the last slash
// and finds no dot, so the result is false.
bool clsLogger::NameHasDot() const {
  const size_t slash = m_logFile.find_last_of('/');
  return m_logFile.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

// lstat is used, so a link is found but never followed. The newest mtime wins, comparing seconds
// and then nanoseconds. Equal times keep the lower number because the comparison is strict. The
// result is 0 when no file exists or the iteration count is 0 or below.
int32_t clsLogger::LatestNumberedFile() const {
  int32_t latest = 0;
  struct timespec latestTime {};
  for (int32_t n = 1; n <= m_maxFileIterations; ++n) {
    struct stat info {};
    if (::lstat((m_logFile + "." + Numbered(n)).c_str(), &info) != 0) continue;
    const struct timespec& t = info.st_mtim;
    if (latest == 0 || t.tv_sec > latestTime.tv_sec || (t.tv_sec == latestTime.tv_sec && t.tv_nsec > latestTime.tv_nsec)) {
      latest = n;
      latestTime = t;
    }
  }
  return latest;
}

bool clsLogger::IUPrint(uint8_t Level, const std::string& msg, const std::vector<rt::Variant>& Variables) {
  // With LogLevel 2, lines of level 0 to 2 are written and level 3 is dropped; the return value is
  // false either way.
  if (m_logLevel < Level) return false;
  std::string line = m_currentProcedure + ";" + msg + ";";
  for (const rt::Variant& value : Variables) line += value.ToString() + ";";
  // The line becomes the stamp, two spaces, "procedure;msg;value1;value2;" and CR LF.
  line = rt::FormatDate(rt::Now(), "yyyymmdd hhnnss") + "  " + line + "\r\n";
  WriteToLog(line);
  return false;
}

bool clsLogger::WriteToLog(const std::string& line) {
  // The size check below uses the converted bytes, which are what is actually written.
  const std::string bytes = rt::ToAnsi(line);
  struct stat info {};
  if (::lstat(m_logFile.c_str(), &info) != 0) rt::Raise(errFileNotFound);
  // The length of the file written, not of what the name may hold now.
  if (m_file >= 0) ::fstat(m_file, &info);
  const auto length = static_cast<int64_t>(info.st_size);
  if (m_maxFileSize > 0 && static_cast<int64_t>(bytes.size()) - 1 + length > m_maxFileSize) {
    // The file is closed before the name moves on, so no descriptor is left on the old file.
    StopLogging();
    NextLogFile();
    std::error_code ignored;
    // Removing the next file makes it start empty when the numbers wrap around.
    std::filesystem::remove(m_logFile, ignored);
    BeginLogging();
  }
  // If the reopen failed, every later line is dropped until BeginLogging succeeds.
  if (m_file < 0) return false;
  std::string_view rest = bytes;
  // Partial writes continue from where they stopped. EINTR retries the write. A write of 0 bytes
  // is reported as ENOSPC.
  while (!rest.empty()) {
    const ssize_t written = ::write(m_file, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      TellLostLines(written < 0 ? errno : ENOSPC);
      return false;
    }
    rest.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

void clsLogger::TellLostLines(int error) {
  // Once: a full disk would otherwise repeat it at every line.
  if (m_lossTold) return;
  // Nothing shown resets this flag, so the notice appears at most once per logger.
  m_lossTold = true;
  std::fprintf(stderr, "Verscout: %s%s: %s (%s)\n", Text("Log file ", "Protokolldatei "), m_logFile.c_str(),
               Text("lines of the log are lost", "Zeilen des Protokolls gehen verloren"),
               rt::SystemReason(error, IsEnglish).c_str());
}

// Without an extension, the name gets a numbered suffix when file iterations are set, or ".log"
// when they are 0. A name that already has an extension is kept as it is.
bool clsLogger::BeginLogging() {
  if (m_logFile.empty()) return false;
  if (!NameHasDot()) {
    if (m_maxFileIterations != 0) {
      // A new run goes on with the file written last, not always with the first.
      if (m_fileIteration == 0 && m_maxFileIterations > 0) {
        const int32_t latest = LatestNumberedFile();
        // Setting the iteration one below the newest file means NextLogFile's step lands on that
        // file. Example: the newest is 3, the iteration becomes 2, NextLogFile makes it 3, and
        // name.003 is appended to.
        if (latest > 0) m_fileIteration = latest - 1;
      }
      NextLogFile();
    } else {
      m_logFile += ".log";
    }
  }
  // Closes any earlier descriptor or lock-only handle before the new one is opened.
  StopLogging();
  m_heldByAnother = false;
  m_openError = 0;
  bool created = false;
  const int file = shell::OpenPlainFile(m_logFile, shell::PlainOpen::Append, created, m_openError);
  if (file < 0) {
    // Only a refusal of permission falls back to holding the lock; other open errors stay in
    // OpenError.
    if (m_openError == EACCES || m_openError == EPERM) HoldLockOnly();
    return false;
  }
  // One writer at a time: a second opening for writing fails.
  if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    // Any other flock error leaves HeldByAnother false.
    m_heldByAnother = errno == EWOULDBLOCK;
    ::close(file);
    return false;
  }
  // A file that already existed is positioned at its end, so new lines follow the old ones.
  if (!created && ::lseek(file, 0, SEEK_END) < 0) {
    ::close(file);
    return false;
  }
  m_file = file;
  return true;
}

// The file is opened for reading only, to carry the lock. The descriptor stays in m_lockOnly until
// StopLogging closes it.
void clsLogger::HoldLockOnly() {
  bool created = false;
  int error = 0;
  const int file = shell::OpenPlainFile(m_logFile, shell::PlainOpen::Read, created, error);
  if (file < 0) return;
  if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
    m_heldByAnother = errno == EWOULDBLOCK;
    ::close(file);
    return;
  }
  m_lockOnly = file;
}

bool clsLogger::StopLogging() {
  if (m_file >= 0) {
    ::fsync(m_file);
    ::close(m_file);
    m_file = -1;
  }
  if (m_lockOnly >= 0) {
    ::close(m_lockOnly);
    m_lockOnly = -1;
  }
  return false;
}

bool clsLogger::NextLogFile() {
  if (m_maxFileIterations > 0) {
    // Counts 1 through MaxFileIterations and wraps: with 3 files, the sequence is 1, 2, 3, 1.
    m_fileIteration = m_fileIteration == m_maxFileIterations ? 1 : m_fileIteration + 1;
  } else {
    std::error_code ignored;
    // Without numbered files, the current file is removed and the name stays the same, so
    // WriteToLog's reopen starts it empty.
    std::filesystem::remove(m_logFile, ignored);
    return true;
  }
  if (!NameHasDot()) {
    m_logFile += "." + Numbered(m_fileIteration);
  } else {
    const size_t slash = m_logFile.find_last_of('/');
    const size_t dot = m_logFile.find('.', slash == std::string::npos ? 0 : slash + 1);
    // Everything after the first dot of the last component is replaced: "upd.001" becomes
    // "upd.002", and "upd.x.y" becomes "upd.002".
    m_logFile = m_logFile.substr(0, dot + 1) + Numbered(m_fileIteration);
  }
  return true;
}

}  // namespace verscout
