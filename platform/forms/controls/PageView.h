// The set-up of a page view: a control of the program's own that lays
// HTML out (its class is named by the program), shown where a browser
// would show a page: the web browser's document and the help window.
#pragma once

#include "com/Control.h"

namespace forms {

// Sets what a browser's page does, for each member the view has: a margin
// between the view's edge and the page's text; the page takes
// the mouse, its links are drawn as links and followed on a click (set
// before the first page is shown), a page longer than the view gets a
// vertical scroll bar and follows the wheel and the keys, and a page that
// names no colour of its own shows on white.
void PreparePageView(com::Control& view);

}  // namespace forms
