// The main of a real-window test binary: its tests run on a private X
// server of their own, started before the first test and stopped after
// the last, so parallel binaries never share a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "win/testing/X11Testing.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // QV_TEST_DPI: the resolution the server announces (Xft.dpi), for the
  // tests that hold at every resolution the fonts follow.
  const char* dpi = std::getenv("QV_TEST_DPI");
  win::x11test::PrivateServer server(1280, 1024, dpi && *dpi ? std::atoi(dpi) : 96);
  if (!server.Started()) {
    std::fprintf(stderr, "No private X server: %s\n", server.Error().c_str());
    return 1;
  }
  return RUN_ALL_TESTS();
}
