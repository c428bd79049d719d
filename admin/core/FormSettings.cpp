/*
 * Reads and writes per-form settings in RegSet under a section made from the form's name minus its
 * first three characters. Every access runs inside rt::ResumeNext and clears the error afterwards,
 * so a missing store or short name yields a fallback instead of an error. RestoreFormPlacement
 * first applies a stored window state, then, for a normal window, the stored position and size.
 */
#include "core/FormSettings.h"

#include "core/RegistrySettings.h"
#include "forms/Form.h"
#include "forms/WorkArea.h"
#include "runtime/Error.h"

namespace qvadmin {
namespace {

constexpr int32_t kNoState = -1;
constexpr int32_t kNoLeft = -123;

// The form's section: its name without the first three characters.
std::string Section(const forms::Form& form) {
  const std::string& name = form.Name();
  // Raises for names shorter than three characters; the callers' ResumeNext swallows it.
  if (name.size() < 3) rt::Raise(6);  // overflow, as the original's arithmetic gives
  return name.substr(3);
}

kvctl2::cRegSettings& Settings() {
  if (!RegSet) rt::Raise(91);
  return *RegSet;
}

}  // namespace

rt::Variant GetFormSetting(const forms::Form& form, const std::string& Key, const rt::Variant& Default) {
  // A failed read returns "", not Default.
  rt::Variant result = "";
  rt::ResumeNext([&] { result = Settings().GetSetting(Section(form), Key, Default); });
  rt::Err().Clear();
  return result;
}

void SaveFormSetting(const forms::Form& form, const std::string& Key, const rt::Variant& Value) {
  bool written = true;
  rt::ResumeNext([&] { written = Settings().SetSetting(Section(form), Key, Value, false); });
  rt::Err().Clear();
  // Only an explicit false from SetSetting reports; a raised error leaves `written` true.
  if (!written) TellSettingsProblems();
}

int32_t RestoreFormPlacement(forms::Form& form, bool KeepVisible, bool Resize) {
  int32_t state = kNoState;
  bool done = false;
  rt::ResumeNext([&] {
    // The state lives in the root section, keyed by the form's section name.
    state = Settings().GetSetting("", Section(form), kNoState).ToLong();
    if (state != kNoState) {
      form.SetWindowState(static_cast<int16_t>(state));
      // State 0 (normal) goes on to the stored position.
      done = state != 0;  // a minimised or maximised form keeps its place
    }
  });
  if (!done) {
    // The place the form had before, for a stored one that lies on no
    // monitor any more.
    const int32_t leftBefore = form.Left(), topBefore = form.Top();
    rt::ResumeNext([&] {
      const int32_t left = Settings().GetSetting(Section(form), "L", kNoLeft).ToLong();
      if (left == kNoLeft) return;
      form.SetLeft(left);
      form.SetTop(Settings().GetSetting(Section(form), "T", form.Top()).ToLong());
      if (Resize) {
        form.SetWidth(Settings().GetSetting(Section(form), "W", form.Width()).ToLong());
        form.SetHeight(Settings().GetSetting(Section(form), "H", form.Height()).ToLong());
      }
    });
    // A stored place that lies on no monitor falls back to the pre-restore place before being kept
    // inside the work area.
    if (KeepVisible) {
      rt::ResumeNext([&] {
        if (!forms::LiesOnAMonitor(form)) form.Move(leftBefore, topBefore);
        forms::KeepInWorkArea(form, false);
      });
    }
  }
  rt::Err().Clear();
  // Returns kNoStoredWindowState when no state was stored or its read failed.
  return state == kNoState ? kNoStoredWindowState : state;
}

}  // namespace qvadmin
