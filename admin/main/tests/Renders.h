// Where the renders of the program's windows go: qvadmin-<name>.png in the
// build folder's renders/, to be looked at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../../core/tests/CoreTestSupport.h"
#include "forms/Form.h"
#include "forms/Responder.h"
#include "gdi/FontBackend.h"
#include "runtime/testing/TestRenders.h"

namespace qvadmin::test {

inline std::string RenderPath(const std::string& name) { return rt::TestRenderPath("qvadmin-" + name + ".png"); }

// Renders the form with its frame; false when the picture can't be written.
inline bool RenderForm(forms::Form& form, const std::string& name) { return form.RenderToPng(RenderPath(name)); }

// Tests of windows drawn with the pinned fonts, whose forms and answers
// go with each test.
class RenderedWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateRegistry();
    gdi::UsePangoMetrics();
  }
  void TearDown() override {
    for (const auto& form : forms::Form::Forms()) form->Unload();
    forms::Responders::Clear();
    gdi::UseFixedMetrics();
  }
};

}  // namespace qvadmin::test
