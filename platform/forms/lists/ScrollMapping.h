// How a list's scroll position (a line or a pixel, from 0 to a highest
// position of any size) shows on a scroll bar, whose range is 16-bit
// (0..32767): up to that size one bar step is one position; beyond it the
// bar's range is mapped onto the positions, so that its ends are the
// first and the last position and every position in between stays
// between its ends (a step from any position but the last can still move
// the bar).
#pragma once

#include <cstdint>

namespace forms {

inline constexpr int kScrollBarLimit = 32767;

// The bar's Max for positions 0..`last`.
int16_t ScrollBarMax(int last);
// The bar's value that shows `position` of 0..`last`.
int16_t ScrollBarValue(int position, int last);
// The position that the bar's `value` stands for.
int ScrollPosition(int value, int last);

}  // namespace forms
