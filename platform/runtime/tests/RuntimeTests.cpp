/*
 * Checks the runtime's error, string, variant, date and clock functions with GoogleTest. The error
 * tests go through Raise, Err(), ResumeNext and OnErrorGoTo; the string tests pin character
 * counting, code-page case folding and the Windows-1252 mapping. The date tests change LC_ALL or
 * TZ for the whole process and put the old value back at the end, so later tests see the
 * environment as it was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "runtime/Clock.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

using namespace rt;

TEST(Error, RaiseCarriesNumberSourceAndRuntimeText) {
  try {
    // Error 5 carries the runtime's text for an invalid procedure call, although only a number and
    // a source were given.
    Raise(5, "Kvctl2.WindowProc");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), 5);
    EXPECT_EQ(e.Source(), "Kvctl2.WindowProc");
    EXPECT_EQ(e.Description(), "Invalid procedure call or argument");
  }
}

TEST(Error, ResumeNextKeepsTheErrorAndGoesOn) {
  // Cleared first so that an error left by an earlier test cannot pass for the 13 checked below.
  Err().Clear();
  int steps = 0;
  // ResumeNext gives false for a body that raised and true for one that did not, and the error
  // number stays in Err() after the clean second call.
  EXPECT_FALSE(ResumeNext([&] { Raise(13); }));
  EXPECT_TRUE(ResumeNext([&] { ++steps; }));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(Err().Number(), 13);
}

TEST(Error, HandlerSeesTheErrorAndBodyStopsAtIt) {
  int after = 0;
  int seen = 0;
  // Raise ends the body at once, so ++after never runs, and the handler receives the raised Error.
  OnErrorGoTo([&] { Raise(vbObjectError + 1, "x", "boom"); ++after; }, [&](const Error& e) { seen = e.Number(); });
  EXPECT_EQ(after, 0);
  EXPECT_EQ(seen, vbObjectError + 1);
}

TEST(Strings, TextCompareIgnoresCaseOfCodePageLetters) {
  EXPECT_EQ(StrComp("ÄBC", "äbc", CompareMethod::Text), 0);
  // Binary compare sees different bytes for the two cases of each letter.
  EXPECT_NE(StrComp("ÄBC", "äbc", CompareMethod::Binary), 0);
  EXPECT_EQ(InStr("Hallo Welt", "WELT", CompareMethod::Text), 7u);
  // The default is binary compare, where the different case means no match and therefore 0.
  EXPECT_EQ(InStr("Hallo Welt", "WELT"), 0u);
  // In text compare both B and b match, so each is replaced.
  EXPECT_EQ(Replace("a-B-b", "b", "x", CompareMethod::Text), "a-x-x");
}

TEST(Strings, CharacterFunctionsCountCharactersNotBytes) {
  // Seven UTF-8 bytes make five characters, since ö and ß take two bytes each.
  EXPECT_EQ(Len("Größe"), 5u);
  EXPECT_EQ(Mid("Größe", 3, 2), "öß");
  EXPECT_EQ(Left("Größe", 3), "Grö");
  EXPECT_EQ(Right("Größe", 2), "ße");
  // A start past the end gives an empty string, not an error.
  EXPECT_EQ(Mid("abc", 5), "");
  EXPECT_EQ(Trim("  a b  "), "a b");
}

TEST(Strings, AnsiRoundTripsEveryCode) {
  // Each code 1..255 must survive FromAnsi and then ToAnsi, the five undefined codes included.
  for (int c = 1; c < 256; ++c) {
    std::string one(1, static_cast<char>(c));
    EXPECT_EQ(ToAnsi(FromAnsi(one)), one) << c;
  }
  EXPECT_EQ(FromAnsi("\x80"), "€");
  EXPECT_EQ(Asc("€"), 0x80);
  // A character outside the code page becomes '?'.
  EXPECT_EQ(ToAnsi("日"), "?");
}

TEST(Strings, PercentEncodeKeepsOnlyPlainCharacters) {
  // Space, '/', ü and '&' are escaped, ü as its two UTF-8 bytes.
  EXPECT_EQ(PercentEncode("a-Z_0.~ b/ü&"), "a-Z_0.~%20b%2F%C3%BC%26");
  // A '/' passed in keep stays as it is.
  EXPECT_EQ(PercentEncode("/tmp/a b", "/"), "/tmp/a%20b");
}

TEST(Variant, ConversionsFollowTheRuntime) {
  EXPECT_EQ(Variant("12").ToLong(), 12);
  // Halves round to the even neighbour: 2.5 to 2, 3.5 to 4.
  EXPECT_EQ(Variant(2.5).ToLong(), 2);
  EXPECT_EQ(Variant(3.5).ToLong(), 4);
  // &H reads hexadecimal, and FFFFFFFF as a 32-bit value is -1.
  EXPECT_EQ(Variant("&HFFFFFFFF").ToLong(), -1);
  EXPECT_EQ(Variant(true).ToString(), "True");
  EXPECT_EQ(Variant().ToString(), "");
  EXPECT_THROW(Variant("abc").ToLong(), Error);
  // A number outside the Long range raises instead of wrapping.
  EXPECT_THROW(Variant("99999999999").ToLong(), Error);
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Null().IsNull());
}

TEST(Variant, TextsTheRuntimeDoesNotReadAsNumbersAreATypeMismatch) {
  // Forms that C's strtod accepts (nan, inf, hex) and trailing junk must all raise
  // errTypeMismatch.
  for (const char* text : {"nan", "NaN", "-nan", "inf", "-Infinity", "0x10", "1x"}) {
    EXPECT_FALSE(Variant(text).IsNumeric()) << text;
    try {
      Variant(text).ToLong();
      ADD_FAILURE() << text << " converted";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errTypeMismatch) << text;
    }
  }
  // Surrounding blanks and an exponent are still read.
  EXPECT_EQ(Variant(" 1e3 ").ToLong(), 1000);
  EXPECT_THROW(Variant(std::numeric_limits<double>::quiet_NaN()).ToLong(), Error);
  EXPECT_THROW(Variant(std::numeric_limits<double>::quiet_NaN()).ToInteger(), Error);
}

// The system's formats follow the user's locale; the C locale writes
// month/day/year and a 24-hour time.
TEST(Date, ShortDateAndTimeFollowTheLocale) {
  const char* saved = std::getenv("LC_ALL");
  const std::string restore = saved ? saved : "";
  // 13:05:09 on 9 February 2024 as one day number plus the fraction of a day.
  const DateValue d{DateSerial(2024, 2, 9).days + TimeSerial(13, 5, 9).days};
  // An unknown locale must give the same text as the C locale.
  for (const char* locale : {"C.UTF-8", "xx_NO_SUCH_LOCALE"}) {
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(ShortDateText(d), "02/09/24") << locale;
    EXPECT_EQ(TimeText(d), "13:05:09") << locale;
  }
  // Restores LC_ALL as it was found, or unsets it when it was not set.
  if (saved)
    setenv("LC_ALL", restore.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST(Date, DayNumbersStartAt30December1899) {
  // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
  EXPECT_EQ(DateSerial(1899, 12, 30).days, 0);
  EXPECT_EQ(DateSerial(1900, 1, 1).days, 2);
  // Month 13 rolls over into January of the following year.
  EXPECT_EQ(DateSerial(2000, 13, 1).days, DateSerial(2001, 1, 1).days);
  DateValue d{DateSerial(2024, 2, 29).days + TimeSerial(13, 5, 9).days};
  EXPECT_EQ(FormatDate(d, "dd.mm.yyyy hh:nn:ss"), "29.02.2024 13:05:09");
}

// 14:48 UTC on 2 January is the next day on Kiritimati (UTC+14), the same
// day in Berlin (UTC+1 in winter) and the day before nowhere here.
TEST(Date, UtcBecomesTheLocalTimeOfTheTimeZone) {
  const char* saved = std::getenv("TZ");
  const std::string restore = saved ? saved : "";
  const DateValue utc{DateSerial(2024, 1, 2).days + TimeSerial(14, 48, 0).days};
  const struct {
    const char* zone;
    const char* local;
  } cases[] = {{"Pacific/Kiritimati", "03.01.2024 04:48:00"},
               {"Europe/Berlin", "02.01.2024 15:48:00"},
               {"UTC", "02.01.2024 14:48:00"},
               {"America/Los_Angeles", "02.01.2024 06:48:00"}};
  for (const auto& c : cases) {
    // LocalFromUtc must follow the TZ set here for each zone in turn.
    setenv("TZ", c.zone, 1);
    EXPECT_EQ(FormatDate(LocalFromUtc(utc), "dd.mm.yyyy hh:nn:ss"), c.local) << c.zone;
  }
  if (saved)
    setenv("TZ", restore.c_str(), 1);
  else
    unsetenv("TZ");
  // tzset makes the C library reread the restored TZ, so later tests do not keep the last zone of
  // the loop.
  tzset();
}

TEST(Clock, ManualClockDrivesNow) {
  // A manual clock at 0 gives 1 January 1970; Advance takes milliseconds, so 86400000 moves it one
  // day.
  ManualClock clock(0);
  // Now() reads this clock for as long as installed is alive.
  ScopedClock installed(clock);
  EXPECT_EQ(Now().days, DateSerial(1970, 1, 1).days);
  clock.Advance(86400000);
  EXPECT_EQ(Now().days, DateSerial(1970, 1, 2).days);
}
