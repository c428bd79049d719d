// The predicates with which a window's SetPropA and SetWindowLongA calls can
// be made to fail. Only tests install them (win/testing/TestHooks.h); the
// layer consults them before it changes anything.
#pragma once

#include <functional>
#include <string_view>

#include "win/Types.h"

namespace win {

// Answers true when SetPropA is to fail (return FALSE, store nothing).
using SetPropFailurePredicate = std::function<bool(HWND hWnd, std::string_view name, LONG_PTR value)>;

// Answers true when SetWindowLongA is to fail (return 0, change nothing).
using SetWindowLongFailurePredicate = std::function<bool(HWND hWnd, int index, LONG_PTR value)>;

}  // namespace win
