/*
 * Converts between a list position in 0..last and a 16-bit scroll bar value. Up to kScrollBarLimit
 * the two are equal. Beyond it they are scaled by kScrollBarLimit/last, with both ends pinned
 * exactly.
 */
#include "forms/lists/ScrollMapping.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

bool Mapped(int last) { return last > kScrollBarLimit; }

}  // namespace

int16_t ScrollBarMax(int last) { return static_cast<int16_t>(std::clamp(last, 0, kScrollBarLimit)); }

int16_t ScrollBarValue(int position, int last) {
  position = std::clamp(position, 0, std::max(0, last));
  if (!Mapped(last)) return static_cast<int16_t>(position);
  if (position == 0) return 0;
  if (position == last) return kScrollBarLimit;
  const double value = static_cast<double>(position) * kScrollBarLimit / last;
  // Clamping to 1..32766 keeps an inner position off the bar's ends. For example, last 65534 and
  // position 32767 give 16383.5, which rounds to 16384.
  return static_cast<int16_t>(std::clamp(static_cast<int>(std::lround(value)), 1, kScrollBarLimit - 1));
}

int ScrollPosition(int value, int last) {
  value = std::clamp(value, 0, static_cast<int>(ScrollBarMax(last)));
  if (!Mapped(last)) return value;
  if (value == kScrollBarLimit) return last;
  const double position = static_cast<double>(value) * last / kScrollBarLimit;
  return std::clamp(static_cast<int>(std::lround(position)), 0, last - 1);
}

}  // namespace forms
