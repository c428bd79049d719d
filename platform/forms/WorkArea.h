// Where a form may lie on the screen: the work area (the desktop without
// its panels) of the monitor that most of the form lies on, or the nearest
// one, and keeping a form inside it, frame and all.
#pragma once

#include "win/Types.h"

namespace forms {

class Form;

// The work area, in twips, of the monitor that most of the form lies on
// (the nearest one when it lies on none).
win::RECT WorkAreaOf(const Form& form);
// Whether any part of the form lies on a monitor.
bool LiesOnAMonitor(const Form& form);
// Moves the form inside the work area of its monitor where an edge lies
// outside it, with the window manager's frame where that is wider than
// the form's own; with `shrink` a form larger than that work area is made
// as large as it first.
void KeepInWorkArea(Form& form, bool shrink);

}  // namespace forms
