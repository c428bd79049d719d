/*
 * Tests the property bag's rule that values equal to their default are not stored, its text form
 * and parser errors, empty pictures versus Nothing, pictures saved by file path, and font cloning
 * and change events. Each test fills a com::PropertyBag through WriteProperty(name, value,
 * default), then reads values back either directly or after a ToText and FromText round trip.
 * Names are matched without regard to case, as the lower-case lookups show. The picture test
 * writes a PNG into a temporary folder, so a picture loaded from that file is written by its path
 * relative to the folder passed to ToText and resolved against the folder passed to FromText.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "com/PropertyBag.h"
#include "com/StdFont.h"
#include "com/StdPicture.h"
#include "gdi/Bitmaps.h"
#include "runtime/Error.h"
#include "runtime/testing/TemporaryFolder.h"

namespace {

// WriteProperty stores nothing when the value equals its default. Only the third write differs
// from its default (false against true), so it alone is stored. The lower-case "grayscale" lookup
// still finds it.
TEST(PropertyBag, AValueEqualToItsDefaultIsNotStored) {
  com::PropertyBag bag;
  bag.WriteProperty("strOk", "OK", "OK");
  // An int literal compared with an int16_t default of the same number still counts as equal, so
  // the comparison is by value across integer types.
  bag.WriteProperty("spHleft", 165, int16_t{165});
  bag.WriteProperty("GrayScale", false, true);
  EXPECT_FALSE(bag.Contains("strOk"));
  EXPECT_FALSE(bag.Contains("spHleft"));
  EXPECT_TRUE(bag.Contains("grayscale"));
  // For an absent name, ReadProperty returns the fallback it was given.
  EXPECT_EQ(bag.ReadProperty("strOk", "fallback").ToString(), "fallback");
  // The stored false comes back, not the true fallback.
  EXPECT_FALSE(bag.ReadProperty("GrayScale", true).ToBool());
  // Writing the default later removes a stored value.
  bag.WriteProperty("GrayScale", true, true);
  EXPECT_FALSE(bag.Contains("GrayScale"));
  // A string is not its number.
  bag.WriteProperty("Code", "0", 0);
  EXPECT_TRUE(bag.Contains("Code"));
}

// Each kind of value the text form carries must come back with the same value and the same type:
// quotes, CR LF and backslashes inside a string, a negative long, fractional and whole doubles, a
// boolean, a colour with the top bit set, a font object and an empty picture.
TEST(PropertyBag, TextRoundTripKeepsEveryKindOfValue) {
  com::PropertyBag bag;
  bag.WriteProperty("Text", "Line \"one\"\r\nBack\\slash", "");
  bag.WriteProperty("Width", int32_t{-1200}, 0);
  bag.WriteProperty("Size", 8.25, 0.0);
  // 3.0 must read back as a Double, not an integer, so the text form keeps whole doubles apart
  // from longs.
  bag.WriteProperty("Whole", 3.0, 0.0);
  bag.WriteProperty("Flag", true, false);
  // The top bit makes this value negative as an int32_t. The read-back is compared as uint32_t, so
  // the bit pattern is checked rather than the sign.
  bag.WriteProperty("Colour", static_cast<int32_t>(0x8000000F), 0);
  auto font = com::StdFont::Create("Tahoma", 9, true);
  font->SetUnderline(true);
  // Object values use Nothing as their default, so any object is stored.
  bag.WriteProperty("Font", com::ToVariant(font), com::Nothing());
  bag.WriteProperty("Empty", com::ToVariant(com::StdPicture::CreateEmpty()), com::Nothing());

  const std::string text = bag.ToText();
  com::PropertyBag back = com::PropertyBag::FromText(text);
  EXPECT_EQ(back.Names(), bag.Names());
  EXPECT_EQ(back.ReadProperty("Text").ToString(), "Line \"one\"\r\nBack\\slash");
  EXPECT_EQ(back.ReadProperty("Width").ToLong(), -1200);
  EXPECT_DOUBLE_EQ(back.ReadProperty("Size").ToDouble(), 8.25);
  EXPECT_EQ(back.ReadProperty("Whole").Type(), rt::VarType::Double);
  EXPECT_TRUE(back.ReadProperty("Flag").ToBool());
  EXPECT_EQ(static_cast<uint32_t>(back.ReadProperty("Colour").ToLong()), 0x8000000Fu);
  auto font2 = com::AsObject<com::StdFont>(back.ReadProperty("Font"));
  ASSERT_TRUE(font2);
  EXPECT_TRUE(font2->SameAs(*font));
  auto empty = com::AsObject<com::StdPicture>(back.ReadProperty("Empty"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->IsEmpty());
  // Writing the parsed bag out again gives the same text, so ToText output is stable through
  // FromText.
  EXPECT_EQ(back.ToText(), text);
}

// FromText accepts hand-written input: lines starting with an apostrophe, leading spaces, spaces
// around '=', CR LF or LF endings, blank lines, &H hex numbers and the bare word Nothing.
TEST(PropertyBag, HandWrittenTextAndErrors) {
  com::PropertyBag bag =
      com::PropertyBag::FromText("' a comment\n  BackColor = &H8000000F\r\n\nCaption=\"x\"\nPic = Nothing\n");
  EXPECT_EQ(static_cast<uint32_t>(bag.ReadProperty("BackColor").ToLong()), 0x8000000Fu);
  EXPECT_EQ(bag.ReadProperty("caption").ToString(), "x");
  EXPECT_TRUE(com::IsNothing(bag.ReadProperty("Pic")));
  // Each malformed line must raise errInvalidPropertyValue: a line with no '=', an unterminated
  // string, trailing characters after a number, and Font or Picture values the parser rejects.
  for (const char* bad : {"NoEquals", "X = \"open", "X = 12abc", "X = Font(\"A\")", "X = Picture(zz)"}) {
    try {
      com::PropertyBag::FromText(bad);
      // This line is reached only if FromText did not throw.
      ADD_FAILURE() << bad;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.Number(), com::errInvalidPropertyValue) << bad;
    }
  }
}

// An empty picture is a real object with type None and handle 0, and the bag does not treat it as
// equal to Nothing. LoadPicture with an empty path returns such an empty picture.
TEST(StdPicture, EmptyPictureDiffersFromNothingAndPicturesRoundTrip) {
  auto empty = com::StdPicture::CreateEmpty();
  EXPECT_EQ(empty->Type(), com::vbPicTypeNone);
  EXPECT_EQ(empty->Handle(), 0);
  EXPECT_FALSE(com::SamePropertyValue(com::ToVariant(empty), com::Nothing()));
  EXPECT_TRUE(com::LoadPicture("")->IsEmpty());

  auto picture = com::StdPicture::FromBitmap(gdi::OwnedBitmap(gdi::CreateFilledBitmap(32, 16, gdi::RGB(255, 0, 0))));
  EXPECT_EQ(picture->Type(), com::vbPicTypeBitmap);
  EXPECT_NE(picture->Handle(), 0);
  EXPECT_EQ(picture->Width(), 847);  // 32 px in HIMETRIC
  EXPECT_EQ(picture->Height(), 423);

  // A picture from memory is kept inline, one from a file by its path.
  com::PropertyBag bag;
  // ToText with no folder argument keeps a picture made in memory inline, and the inline data
  // rebuilds a picture 32 pixels wide.
  bag.WriteProperty("Inline", com::ToVariant(picture), com::Nothing());
  auto inlined = com::AsObject<com::StdPicture>(com::PropertyBag::FromText(bag.ToText()).ReadProperty("Inline"));
  ASSERT_TRUE(inlined);
  EXPECT_EQ(inlined->PixelWidth(), 32);

  const rt::TemporaryFolder made("qv_com_pictures-");
  const std::filesystem::path folder = made.Folder();
  ASSERT_TRUE(gdi::SaveBitmapToPng(picture->Bitmap(), (folder / "red.png").string()));
  auto loaded = com::LoadPicture((folder / "red.png").string());
  com::PropertyBag fileBag;
  fileBag.WriteProperty("Icon", com::ToVariant(loaded), com::Nothing());
  // Passing the folder makes ToText write the file's path relative to that folder, which here is
  // just the file name.
  const std::string text = fileBag.ToText(folder.string());
  EXPECT_EQ(text, "Icon = Picture(\"red.png\")\n");
  // FromText resolves the relative name against the same folder and loads the file again.
  auto again = com::AsObject<com::StdPicture>(com::PropertyBag::FromText(text, folder.string()).ReadProperty("Icon"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->PixelHeight(), 16);

  // Loading a missing file throws an rt::Error instead of returning an empty picture.
  try {
    com::LoadPicture("/nonexistent/x.png");
    ADD_FAILURE();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.Number(), 53);
  }
}

// Clone gives a separate font, so later changes to the original do not reach the copy. Each
// change, whether made through a setter or through Let by name, raises kFontChangedEvent once,
// with the property name as its first argument.
TEST(StdFont, CloneIsIndependentAndChangesAreAnnounced) {
  auto font = com::StdFont::Create("Tahoma", 8);
  std::vector<std::string> changes;
  font->Events().Connect(com::kFontChangedEvent, [&](com::Args& a) { changes.push_back(a[0].ToString()); });
  auto copy = font->Clone();
  font->SetBold(true);
  font->Let("Size", 10.0);
  EXPECT_EQ(changes, (std::vector<std::string>{"Bold", "Size"}));
  EXPECT_FALSE(copy->Bold());
  EXPECT_DOUBLE_EQ(copy->Size(), 8);
  // Setting Bold shows through the Weight property as 700.
  EXPECT_EQ(font->Get("Weight").ToLong(), 700);
}

}  // namespace
