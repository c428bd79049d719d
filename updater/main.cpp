// Entry routine of Verscout: the program's folder and name, the start with
// the command line's switch, the update window, and the message loop for
// as long as a form is loaded.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Global.h"
#include "forms/App.h"
#include "forms/Form.h"
#include "mMain.h"
#include "runtime/DataFolder.h"
#include "runtime/Error.h"
#include "win/DisplayBackend.h"
#include "win/MessageQueue.h"
#include "win/Modules.h"

int main(int argc, char** argv) {
  const std::filesystem::path program = win::GetModuleFileNameA();
  forms::App().Path = program.parent_path().string();
  forms::App().EXEName = program.stem().string();
  // Without its window's design and fonts the assistant can show nothing.
  if (const std::string problem = rt::DataFolderProblem({"verscout", "kvctl2", "fonts"}); !problem.empty()) {
    std::fprintf(stderr, "Verscout: %s\n", problem.c_str());
    return 1;
  }
  const std::string commandLine = verscout::CommandLineOf(argc, argv);
  // The window modes are worked in the window only: without a display
  // nobody could close it, and the run would hold the assistant's lock
  // for ever. This is told before anything of a run is touched.
  if (const std::string problem = verscout::ShowsWindow(commandLine) ? win::DisplayProblem() : ""; !problem.empty()) {
    std::fprintf(stderr, "Verscout: %s; the update assistant needs a display to show its window.\n", problem.c_str());
    return 1;
  }
  try {
    // A start refused (its message told) is a failed run.
    if (!verscout::Main(commandLine)) {
      verscout::EndRunAs(verscout::RunEnd::CannotRun);
      return static_cast<int>(verscout::RunResult);
    }
    verscout::ShowUpdateWindow();
    // The process lives as long as a form is loaded.
    win::MSG msg;
    while (!forms::Form::Forms().empty() && win::GetMessageA(&msg, win::kNoWindow, 0, 0)) win::DispatchMessageA(&msg);
    // What the run did: a silent check that failed, a log that could not
    // be written, another assistant running, ends as a failure.
    return static_cast<int>(verscout::RunResult);
  } catch (const rt::Error& e) {
    std::fprintf(stderr, "Verscout: %s\n", e.Description().c_str());
    return 1;
  }
}
