// The update as the user starts it in Verscout's window, against nginx from
// the system's packages, side by side with curl into a file plus cp of it
// into another folder, alternating for a few rounds. The program runs on a
// private X server; the measurement clicks "Jetzt aktualisieren" and stops
// when QVUpdate.exe is whole in the update folder. nginx runs on a free
// port of 127.0.0.1 with a configuration of this program's own and is
// stopped at the end; its log tells how often the update file was asked
// for. Prints the median of each and their ratio.
//   qvwindowbench [megabytes] [rounds]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "DesignPlaces.h"
#include "runtime/testing/TemporaryFolder.h"
#include "services/cRegSettings.h"
#include "win/testing/X11Testing.h"
#include "win/tests/x11/ProgramOnDisplay.h"

// Handed to posix_spawnp, so nginx, curl and cp inherit this process's environment, including the
// QV_REGISTRY_DIR that main sets.
extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace x11 = win::x11test;
using Clock = std::chrono::steady_clock;

// Serves as the place under the nginx root where main writes the update file, as the URL path curl
// asks for, and as the path counted in the access log, so all three stay in step.
constexpr const char* kUpdateUrlPath = "/v4/data/QVUpdate.exe";

// Sorts a copy and takes index size/2: the middle of an odd count, the upper of the two middle
// values of an even count (for 4 values, index 2).
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Parent folders are created first, so callers can write to nested paths such as
// www/v4/data/ver.txt directly; an existing file is overwritten.
void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file of `size` bytes that differ from block to block.
void WriteUpdateFile(const std::string& path, size_t size) {
  // Fills a 1 MiB block afresh for each step with byte (offset + offset/251) & 0xFF; the last
  // write is cut to size - at, so 200,000,000 bytes are 190 whole blocks plus 770,560 bytes.
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (size_t at = 0; at < size; at += block.size()) {
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((at + i + (at + i) / 251) & 0xFF);
    out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - at)));
  }
}

// sin_port stays zero from the value-initialisation, so bind lets the kernel pick an unused
// loopback port; getsockname reads it back and the socket is closed so that nginx can listen on
// that port.
uint16_t FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(s);
  return ntohs(address.sin_port);
}

// True once a connect succeeds, that is, once something listens on the port; the Nginx constructor
// polls this to tell when the server is ready.
bool Answers(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// The arguments are copied because posix_spawnp wants non-const char pointers; argv ends with
// nullptr, bare names like "curl" are searched on PATH, and -1 means the spawn failed.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Success needs all three: a spawned process, a reaped one, and a normal exit with status 0; death
// by a signal counts as failure.
bool Run(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// nginx in the foreground as one process, serving `root` on 127.0.0.1:port.
class Nginx {
 public:
  // m_folder and m_port are set in the initialiser list, so AccessLog() and the port are ready
  // when the configuration is built; daemon off and master_process off keep nginx as the single
  // process m_pid, which the destructor's SIGTERM then reaches.
  Nginx(const std::string& folder, const std::string& root) : m_folder(folder), m_port(FreePort()) {
    fs::create_directories(folder + "/temp");
    const std::string temp = folder + "/temp";
    WriteFile(folder + "/nginx.conf",
              "daemon off;\nmaster_process off;\nworker_processes 1;\npid " + folder + "/nginx.pid;\nerror_log " +
                  folder + "/error.log;\nevents { worker_connections 64; }\nhttp {\n  access_log " + AccessLog() +
                  ";\n  default_type application/octet-stream;\n  sendfile on;\n  client_body_temp_path " + temp +
                  ";\n  proxy_temp_path " + temp + ";\n  fastcgi_temp_path " + temp + ";\n  uwsgi_temp_path " + temp +
                  ";\n  scgi_temp_path " + temp + ";\n  server {\n    listen 127.0.0.1:" + std::to_string(m_port) +
                  ";\n    root " + root + ";\n  }\n}\n");
    // The prefix, error log and configuration are all given on the command line, so nginx reads
    // and writes only inside `folder`.
    m_pid = Spawn({"/usr/sbin/nginx", "-p", folder, "-e", folder + "/error.log", "-c", folder + "/nginx.conf"});
    // Started stays false unless the spawn worked and the port accepted a connection within
    // WaitUntil's limit of 10000.
    m_started = m_pid > 0 && x11::WaitUntil(10000, [this] { return Answers(m_port); });
  }
  // waitpid after SIGTERM reaps nginx; since main keeps this object in an inner block, nginx is
  // gone before the world folder is removed.
  ~Nginx() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  bool Started() const { return m_started; }
  uint16_t Port() const { return m_port; }
  std::string AccessLog() const { return m_folder + "/access.log"; }
  // Requests of the log for `path` since `from` bytes of it: "HEAD 1, GET 2".
  std::string RequestsFor(const std::string& path, size_t from) const {
    // Reading starts at byte `from`, so only lines logged since that LogSize() count; the trailing
    // space in the pattern keeps a longer path that begins with `path` from matching.
    std::ifstream in(AccessLog());
    in.seekg(static_cast<std::streamoff>(from));
    int heads = 0, gets = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"HEAD " + path + " ") != std::string::npos) ++heads;
      if (line.find("\"GET " + path + " ") != std::string::npos) ++gets;
    }
    return "HEAD " + std::to_string(heads) + ", GET " + std::to_string(gets);
  }
  // 0 while the log does not exist yet, so the first round counts from the log's start.
  size_t LogSize() const {
    std::error_code ignored;
    const auto size = fs::file_size(AccessLog(), ignored);
    return ignored ? 0 : static_cast<size_t>(size);
  }

 private:
  std::string m_folder;
  uint16_t m_port;
  pid_t m_pid = -1;
  bool m_started = false;
};

// 0 when stat fails, for example before the program has created the file, which the poll in
// TimeWindow reads as not yet whole.
size_t FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

// Shared by main and both timings; port is set only after nginx has started, and UpdateFolder()
// matches the AktUpdDir setting main writes.
struct World {
  std::string folder;
  std::string program;
  uint16_t port = 0;
  std::string UpdateFolder() const { return folder + "/srv/upd"; }
};

// One update in the window: seconds from the click on "Jetzt aktualisieren"
// until QVUpdate.exe is whole in the update folder; negative on failure.
double TimeWindow(const World& world, size_t size) {
  // Removes the last round's result; otherwise the size poll would find the old whole file at once
  // and stop the clock.
  fs::remove(world.UpdateFolder() + "/QVUpdate.exe");
  fs::remove(world.UpdateFolder() + "/ver.txt");
  // QV_INET_CONNECT_TO sends the program's requests for update.quorvelle.de:80 to nginx's port,
  // and QV_REGISTRY_DIR points it at the settings main wrote.
  x11::ProgramOnDisplay program(world.program, {"UpdPro"}, x11::DisplayName(),
                                {"TMPDIR=" + world.folder + "/tmp", "QV_REGISTRY_DIR=" + world.folder + "/reg",
                                 "QV_INET_CONNECT_TO=update.quorvelle.de:80:127.0.0.1:" + std::to_string(world.port)});
  unsigned long window = 0;
  // The assignment inside the lambda keeps the window id once it is found.
  if (!x11::WaitUntil(20000, [&] { return (window = x11::ShownWindowOfProcess(program.Pid())) != 0; })) {
    std::fprintf(stderr, "the window never showed\n");
    return -1;
  }
  const verscout::ShownWindow shown{x11::ScreenOriginOf(window)};
  const auto centre = [&shown](win::RECT r) { return shown.Centre(r); };
  const win::RECT whole = shown.Whole();
  const win::RECT button = shown.OnScreen(verscout::DesignPlace("cmdDoUpdate"));
  verscout::WaitForStillScreen(whole);
  // The button's pixels are taken before the click on hovAktion, so any later change in them shows
  // that the button has appeared; waiting for a still screen first keeps drawing that is still
  // under way from passing for that change.
  const std::vector<uint32_t> withoutButton = x11::ScreenPixels(button);
  x11::ClickAtScreen(centre(verscout::DesignPlace("hovAktion", 2)));
  if (!x11::WaitUntil(20000, [&] { return x11::ScreenPixels(button) != withoutButton; })) {
    std::fprintf(stderr, "\"Jetzt aktualisieren\" never appeared\n");
    return -1;
  }
  verscout::WaitForStillScreen(whole);
  const std::string update = world.UpdateFolder() + "/QVUpdate.exe";
  x11::ClickAtScreen(centre(verscout::DesignPlace("cmdDoUpdate")));
  // The clock starts right after the click, so starting the program and the check are not timed.
  const Clock::time_point start = Clock::now();
  bool whole_ = false;
  // Polls every 2 ms for at most 120 s; only the exact size counts, so a partly written file keeps
  // the loop going.
  while (Seconds(start) < 120) {
    if (FileSize(update) == size) {
      whole_ = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const double seconds = Seconds(start);
  // "Schließen", once it takes clicks again after the copy.
  x11::WaitUntil(20000, [&] {
    x11::ClickAtScreen(centre(verscout::DesignPlace("cmdClose")));
    return program.WaitForEnd(1000).has_value();
  });
  if (!whole_) std::fprintf(stderr, "the update folder never got the whole update\n");
  return whole_ ? seconds : -1;
}

// curl into a file in a temporary folder, then cp of it into another.
double TimeCurlAndCopy(const World& world) {
  const std::string fetched = world.folder + "/curl/QVUpdate.exe";
  const std::string copied = world.folder + "/curl-upd/QVUpdate.exe";
  fs::remove(fetched);
  fs::remove(copied);
  const std::string url = "http://127.0.0.1:" + std::to_string(world.port) + kUpdateUrlPath;
  const Clock::time_point start = Clock::now();
  // cp runs only if curl succeeded; -f makes curl fail on an HTTP error status, and the time
  // includes starting both processes.
  const bool ok = Run({"curl", "-s", "-f", "-o", fetched, url}) && Run({"cp", fetched, copied});
  const double seconds = Seconds(start);
  if (!ok) std::fprintf(stderr, "curl or cp failed\n");
  return ok ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  // Decimal megabytes: 200 gives 200,000,000 bytes, the size the window's file must reach.
  const size_t size = megabytes * 1000 * 1000;

  const rt::TemporaryFolder made("qvwindowbench-");
  World world;
  world.folder = made.Path();
  // Verscout is expected beside this program.
  world.program = fs::read_symlink("/proc/self/exe").parent_path().string() + "/Verscout";
  for (const char* below : {"tmp", "reg", "srv/upd", "curl", "curl-upd"})
    fs::create_directories(world.folder + "/" + below);
  // The server's files: the version file offers version 1235, the offer
  // page, the update file.
  const std::string www = world.folder + "/www";
  WriteFile(www + "/v4/data/ver.txt", "1|Quorvelle|1235|QV|");
  WriteFile(www + "/v4/pages/UpdateYes.htm", "<HTML><BODY><H2>Version 1235</H2></BODY></HTML>");
  WriteUpdateFile(www + kUpdateUrlPath, size);
  // The administration program's update folder, in the program's settings.
  ::setenv("QV_REGISTRY_DIR", (world.folder + "/reg").c_str(), 1);
  {
    kvctl2::cRegSettings settings;
    settings.DefaultPath("SOFTWARE\\Kelvaro\\QuorvelleAdm4");
    settings.SetSetting("", "AktUpdDir", world.UpdateFolder());
  }

  int result = 0;
  {
    // Inner block: nginx and the X server end before remove_all below.
    Nginx nginx(world.folder + "/nginx", www);
    x11::PrivateServer display;
    if (!nginx.Started()) {
      std::fprintf(stderr, "nginx did not start (see %s/nginx/error.log)\n", world.folder.c_str());
      result = 1;
    } else if (!display.Started()) {
      std::fprintf(stderr, "no X server: %s\n", display.Error().c_str());
      result = 1;
    } else {
      world.port = nginx.Port();
      std::vector<double> windowTimes, curlTimes;
      std::string requests;
      // Stops after the first failed round; requests holds only the latest window run's counts.
      for (int i = 0; i < rounds && result == 0; ++i) {
        // Taken before the window run and read before curl runs, so curl's request is not counted.
        const size_t logAt = nginx.LogSize();
        windowTimes.push_back(TimeWindow(world, size));
        requests = nginx.RequestsFor(kUpdateUrlPath, logAt);
        curlTimes.push_back(TimeCurlAndCopy(world));
        if (windowTimes.back() < 0 || curlTimes.back() < 0) result = 1;
      }
      if (result == 0) {
        const double byWindow = Median(windowTimes);
        const double byCurl = Median(curlTimes);
        std::printf("update of %zu MB from nginx on 127.0.0.1, median of %d rounds\n", megabytes, rounds);
        std::printf("  Verscout's window, click to whole file in the update folder: %.3f s\n", byWindow);
        std::printf("  curl into a file, then cp of it:                              %.3f s\n", byCurl);
        std::printf("  requests for the update file in one window run: %s\n", requests.c_str());
        std::printf("  each round, window / curl + cp:");
        for (size_t i = 0; i < windowTimes.size(); ++i) std::printf(" %.2f/%.2f", windowTimes[i], curlTimes[i]);
        std::printf("\n");
        std::printf("  window to curl + cp: %.2f (goal: at most 1.30)\n", byWindow / byCurl);
      }
    }
  }
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing at the end.
  fs::remove_all(world.folder, ignored);
  return result;
}
