#include <gtest/gtest.h>

#include "forms/lists/ScrollMapping.h"

namespace forms {
namespace {

// Up to the bar's range a step of the bar is a step of the list; beyond
// it the bar's ends are the list's ends and no other position reaches them.
TEST(ScrollMapping, TheBarsEndsAreTheListsEndsWhateverItsSize) {
  struct Case {
    int last;
    int position;
    int16_t bar;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{100, 37, 37}, Case{32767, 32767, 32767}, Case{65000, 0, 0},
                        Case{65000, 65000, 32767}, Case{65000, 64999, 32766}, Case{65000, 1, 1},
                        Case{65000, 32500, 16384}, Case{2000000, 1999999, 32766}, Case{2000000, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.last) + " / " + std::to_string(c.position));
    EXPECT_EQ(ScrollBarMax(c.last), std::min(c.last, kScrollBarLimit));
    EXPECT_EQ(ScrollBarValue(c.position, c.last), c.bar);
    if (c.last <= kScrollBarLimit || c.bar == 0 || c.bar == kScrollBarLimit) {
      EXPECT_EQ(ScrollPosition(c.bar, c.last), c.position);
    }
  }
}

TEST(ScrollMapping, EveryBarValueStandsForAPositionThatShowsAsItself) {
  for (int last : {40000, 65003, 1000000}) {
    SCOPED_TRACE(last);
    for (int value = 0; value <= kScrollBarLimit; value += 97) {
      const int position = ScrollPosition(value, last);
      EXPECT_EQ(ScrollBarValue(position, last), value);
    }
    EXPECT_EQ(ScrollPosition(kScrollBarLimit, last), last);
    EXPECT_LT(ScrollPosition(kScrollBarLimit - 1, last), last);
  }
}

}  // namespace
}  // namespace forms
