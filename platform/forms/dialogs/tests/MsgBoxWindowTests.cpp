// The message box dialog, played as a user would through the routed
// mouse and keys: which button each key, click and the close box gives,
// how the box sizes and places itself, and its pictures with the pinned
// fonts (msgbox-plain-*.png in the build folder) with every text fitting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "forms/Clipboard.h"
#include "forms/Image.h"
#include "forms/MsgBox.h"
#include "forms/Responder.h"
#include "forms/TextFit.h"
#include "forms/dialogs/MsgBoxWindow.h"
#include "gdi/FontBackend.h"
#include "gdi/Twips.h"
#include "runtime/testing/TestRenders.h"
#include "tests/PlayUser.h"
#include "tests/ScopedLocale.h"
#include "win/Menu.h"
#include "win/Metrics.h"
#include "win/Window.h"

namespace forms {
namespace {

// A control's edges in screen pixels; right and bottom are the far edges, so right minus left is
// the width in pixels.
struct PixelRect {
  int left, top, right, bottom;
};

// Each far edge is converted from the twip sum (left plus width) rather than by adding a converted
// width, so rounding happens once per edge and two controls that touch in twips also touch in
// pixels.
PixelRect RectOf(const com::Control& c) {
  return {gdi::TwipsToPixelsX(c.Left()), gdi::TwipsToPixelsY(c.Top()), gdi::TwipsToPixelsX(c.Left() + c.Width()),
          gdi::TwipsToPixelsY(c.Top() + c.Height())};
}

class MsgBoxDialog : public ::testing::Test {
 protected:
  // Metrics that do not depend on the installed fonts, while the test runs.
  gdi::ScopedFixedMetrics fixedMetrics;

  // Clearing the responders keeps one left over from a failed test from answering the next test's
  // box; unloading every form is what lets the key test expect Form::Forms() to be empty after
  // each answer.
  void TearDown() override {
    Responders::Clear();
    for (const auto& f : Form::Forms()) f->Unload();
  }
  // Shows the box modally; `act` plays the user once it shows.
  int32_t Answer(int32_t buttons, const std::function<void(MsgBoxWindow&)>& act) {
    // The responder is pushed before the box is shown so the modal show finds it; the 0 it returns
    // is not the answer, because the tests expect the result of whichever button `act` presses.
    Responders::Push([act](const ModalRequest& request) {
      // request.form is the form being shown modally; the cast gives null for any other kind of
      // form, and the check keeps `act` from running on null after the failure is recorded.
      auto* box = dynamic_cast<MsgBoxWindow*>(request.form);
      EXPECT_NE(box, nullptr);
      if (box) act(*box);
      return 0;
    });
    // The clipboard test's expected text depends on this exact prompt and title.
    return ShowMsgBoxWindow("Do you want to save the changes?", buttons, "QVAdmin");
  }
  // Builds and loads a box without showing it modally, so its layout can be inspected with no
  // responder; TearDown unloads any box still loaded.
  static std::shared_ptr<MsgBoxWindow> Loaded(const std::string& prompt, int32_t buttons,
                                              const std::string& title = "QVAdmin") {
    auto box = std::make_shared<MsgBoxWindow>(prompt, buttons, title);
    box->Load();
    return box;
  }
  // The manual clock only moves when a test moves it; scopedClock is declared after it, so it is
  // built after the clock and destroyed before it.
  rt::ManualClock clock;
  rt::ScopedClock scopedClock{clock};
};

TEST_F(MsgBoxDialog, KeysClicksAndTheCloseBoxGiveTheirButton) {
  const auto key = [](uint32_t vk, unsigned modifiers = test::kNone) {
    return [=](MsgBoxWindow&) { test::Key(vk, modifiers); };
  };
  // Sends the same message the frame's close button sends.
  const auto closeBox = [](MsgBoxWindow& box) { win::SendMessageA(box.hWnd(), win::WM_CLOSE, 0, 0); };
  struct Case {
    const char* what;
    int32_t buttons;
    std::function<void(MsgBoxWindow&)> act;
    int32_t expected;
  };
  // Each case shows a new box; when Enter meets a default that is past the last button, the result
  // falls back to the first button, so Yes/No with vbDefaultButton3 gives vbYes.
  const Case cases[] = {
      {"Escape, OK only", vbOKOnly, key(win::VK_ESCAPE), vbOK},
      {"Escape", vbRetryCancel, key(win::VK_ESCAPE), vbCancel},
      {"close box", vbYesNoCancel, closeBox, vbCancel},
      {"Enter, first default", vbOKCancel, key(win::VK_RETURN), vbOK},
      {"Enter, second default", vbOKCancel + vbDefaultButton2, key(win::VK_RETURN), vbCancel},
      {"Enter, third default", vbYesNoCancel + vbDefaultButton3, key(win::VK_RETURN), vbCancel},
      {"Enter, a default the box lacks", vbYesNo + vbDefaultButton3, key(win::VK_RETURN), vbYes},
      {"Tab from the default, Space", vbAbortRetryIgnore + vbDefaultButton2,
       [](MsgBoxWindow&) {
         // Focus starts on the default, Retry (button two); Tab moves it to Ignore, and Space
         // presses the focused button.
         test::Key(win::VK_TAB);
         test::Type(" ");
       },
       vbIgnore},
      {"access key", vbYesNo, [](MsgBoxWindow&) { test::Type("n"); }, vbNo},
      {"access key with Alt", vbAbortRetryIgnore, key('I', test::kAlt), vbIgnore},
      {"click", vbYesNoCancel, [](MsgBoxWindow& box) { test::Click(*box.Button(vbNo)); }, vbNo},
      {"no escape: Escape and the close box do nothing", vbYesNo,
       [&](MsgBoxWindow& box) {
         // Yes/No has no Cancel result, so the close box is not offered and both Escape and
         // WM_CLOSE are ignored; the box stays up until Enter presses the default, Yes.
         EXPECT_FALSE(win::OffersClose(box.hWnd()));
         test::Key(win::VK_ESCAPE);
         closeBox(box);
         EXPECT_TRUE(box.Visible());
         test::Key(win::VK_RETURN);
       },
       vbYes},
  };
  // The empty form list after each answer shows that the box unloads itself once it is answered.
  for (const Case& c : cases) {
    EXPECT_EQ(Answer(c.buttons, c.act), c.expected) << c.what;
    EXPECT_TRUE(Form::Forms().empty()) << c.what;
  }
}

TEST_F(MsgBoxDialog, TakesTheStyleButtonsCaptionsAndTitle) {
  // Button set, icon, default button and modality are added together into a single flags value.
  auto box = Loaded("Keep the archive?", vbYesNoCancel + vbQuestion + vbDefaultButton2 + vbSystemModal, "Archive");
  EXPECT_EQ(box->Caption(), "Archive");
  // Results are listed left to right in the order the buttons appear.
  EXPECT_EQ(box->Results(), (std::vector<int32_t>{vbYes, vbNo, vbCancel}));
  EXPECT_EQ(box->Button(vbYes)->Caption(), "&Yes");
  EXPECT_TRUE(box->Button(vbNo)->Default());
  EXPECT_TRUE(box->Button(vbCancel)->Cancel());
  EXPECT_TRUE(box->HasControl("imgIcon"));
  EXPECT_TRUE(win::OffersClose(box->hWnd()));
  // A system-modal box stays above other windows.
  EXPECT_NE(win::GetWindowLongA(box->hWnd(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0);
  // Without an icon flag the box has no imgIcon control; vbMsgBoxRight right-justifies the prompt.
  auto plain = Loaded("Plain", vbOKOnly + vbMsgBoxRight);
  EXPECT_FALSE(plain->HasControl("imgIcon"));
  EXPECT_EQ(plain->Prompt()->Alignment(), vbRightJustify);

  // The locale stays switched until the end of the test, so only boxes loaded from here on get
  // German captions.
  test::ScopedLocale german("de_DE.UTF-8");
  auto germanBox = Loaded("Erneut versuchen?", vbAbortRetryIgnore);
  EXPECT_EQ(germanBox->Button(vbAbort)->Caption(), "&Abbrechen");
  EXPECT_EQ(germanBox->Button(vbRetry)->Caption(), "&Wiederholen");
  EXPECT_EQ(germanBox->Button(vbIgnore)->Caption(), "&Ignorieren");
}

// Ctrl+C (and Ctrl+Insert) put the box's text on the clipboard as the
// platform's message box does, and leave the box open; a caption's "&&"
// stays one ampersand.
TEST_F(MsgBoxDialog, CtrlCCopiesTheTitleTheTextAndTheButtons) {
  // Separator lines around the title, the prompt and the button row; each button caption loses its
  // access-key ampersand and is followed by three spaces, and every line ends in CRLF.
  const std::string expected =
      "---------------------------\r\n"
      "QVAdmin\r\n"
      "---------------------------\r\n"
      "Do you want to save the changes?\r\n"
      "---------------------------\r\n"
      "Yes   No   Cancel   \r\n"
      "---------------------------\r\n";
  // The clipboard is cleared first, so the check after each pass sees only that pass's copy.
  for (const unsigned key : {unsigned{'C'}, unsigned{win::VK_INSERT}}) {
    Clipboard::Clear();
    EXPECT_EQ(Answer(vbYesNoCancel + vbQuestion,
                     [&](MsgBoxWindow& box) {
                       test::Key(key, test::kCtrl);
                       EXPECT_TRUE(box.Visible());
                       // Escape still gives vbCancel after the copy, which shows that copying did
                       // not close the box.
                       test::Key(win::VK_ESCAPE);
                     }),
              vbCancel);
    EXPECT_EQ(Clipboard::GetText(), expected);
  }
  // The title's "R&&D" is copied unchanged, and each string in the second list gets its own
  // section between separator lines.
  EXPECT_EQ(MsgBoxClipboardText("R&&D", {"one", "two"}, {"&Save && close"}),
            "---------------------------\r\nR&&D\r\n---------------------------\r\none\r\n"
            "---------------------------\r\ntwo\r\n---------------------------\r\nSave & close   \r\n"
            "---------------------------\r\n");
  // Clears the clipboard so the copied text does not carry into other tests.
  Clipboard::Clear();
}

// A box with the caller's own buttons: their captions and results, left
// to right, the escape result for Escape and the close box, access keys;
// the responder is shown the buttons and may only answer with one of them.
TEST_F(MsgBoxDialog, TheCallersOwnButtonsGiveTheirResults) {
  // The result 100 is not a standard button; "Abbrechen" has no ampersand and so no access key,
  // and vbCancel is passed below as the escape result.
  const std::vector<MsgBoxChoice> choices{{vbYes, "&Ja"}, {100, "Ja, &alle"}, {vbNo, "&Nein"}, {vbCancel, "Abbrechen"}};
  const auto ask = [&](const std::function<void(MsgBoxWindow&)>& act) {
    Responders::Push([act](const ModalRequest& request) {
      if (auto* box = dynamic_cast<MsgBoxWindow*>(request.form)) act(*box);
      return 0;
    });
    return ShowMsgBoxWindow("Möchten Sie die Datei 'a.txt' ersetzen?", vbQuestion, "Verscout", choices, vbCancel);
  };
  EXPECT_EQ(ask([](MsgBoxWindow& box) {
              EXPECT_EQ(box.Results(), (std::vector<int32_t>{vbYes, 100, vbNo, vbCancel}));
              EXPECT_EQ(box.Button(100)->Caption(), "Ja, &alle");
              // With no default given, the first button is the default.
              EXPECT_TRUE(box.Button(vbYes)->Default());
              EXPECT_TRUE(box.Button(vbCancel)->Cancel());
              for (const TextMisfit& misfit : FindTextMisfits(box)) ADD_FAILURE() << misfit.Describe();
              // "a" is the access key of "Ja, &alle", whose result is 100.
              test::Type("a");
            }),
            100);
  EXPECT_EQ(ask([](MsgBoxWindow&) { test::Key(win::VK_ESCAPE); }), vbCancel);
  EXPECT_EQ(ask([](MsgBoxWindow& box) { test::Click(*box.Button(vbNo)); }), vbNo);

  std::vector<MsgBoxChoice> shown;
  // With MsgBoxChoose the responder's return value is the answer itself, and the responder is
  // handed the caller's choices.
  Responders::Push([&](const ModalRequest& request) {
    shown = request.choices;
    return 100;
  });
  EXPECT_EQ(MsgBoxChoose("Replace?", vbQuestion, "Verscout", choices, vbCancel), 100);
  EXPECT_EQ(shown.size(), 4u);
  // vbOK is none of the choices, so the call fails; rt::ResumeNext reports that as false, and the
  // error is cleared so it does not reach later code.
  Responders::Push([](const ModalRequest&) { return vbOK; });
  EXPECT_FALSE(rt::ResumeNext([&] { MsgBoxChoose("Replace?", vbQuestion, "Verscout", choices, vbCancel); }));
  rt::Err().Clear();
}

TEST_F(MsgBoxDialog, SizesItselfToItsText) {
  // Width of the client area in pixels.
  const auto width = [](const Form& f) { return gdi::TwipsToPixelsX(f.ScaleWidth()); };
  auto small = Loaded("Done.", vbOKOnly + vbInformation);
  // A short text beside the icon stands at its middle.
  const PixelRect icon = RectOf(*small->Control("imgIcon"));
  const PixelRect text = RectOf(*small->Prompt());
  // Equal sums of top and bottom mean the two centres are level, and comparing sums avoids
  // dividing by two.
  EXPECT_EQ(text.top + text.bottom, icon.top + icon.bottom);
  EXPECT_GT(text.left, icon.right);

  // A long text wraps at the maximum width; its line breaks stay.
  const std::string sentence = "The user could not be saved because the connection to the server was lost. ";
  auto wide = Loaded(sentence + sentence + sentence, vbOKOnly + vbCritical);
  // Three sentences wrap instead of stretching the box, so its width stays under 600 pixels.
  EXPECT_LT(width(*wide), 600);
  EXPECT_GT(wide->Prompt()->PixelHeight(), 2 * small->Prompt()->PixelHeight());
  // "\r\n" and a lone "\r" each break a line, and "\r\r" leaves an empty line between them: One,
  // Two, blank, Four gives four line heights.
  auto lines = Loaded("One\r\nTwo\r\rFour", vbOKOnly);
  EXPECT_EQ(lines->Prompt()->PixelHeight(), 4 * small->Prompt()->PixelHeight());
  // A word longer than the maximum widens the box; a text too tall for the
  // screen is cut off, the buttons staying on the screen.
  auto path = Loaded("Cannot read /srv/quorvelle/" + std::string(90, 'x') + "/QVClient.cfg", vbOKOnly);
  EXPECT_TRUE(FindTextMisfits(*path).empty());
  EXPECT_GT(width(*path), 600);
  std::string manyLines;
  for (int i = 0; i < 300; ++i) manyLines += "Line " + std::to_string(i) + "\r\n";
  auto tall = Loaded(manyLines, vbOKCancel);
  win::MONITORINFO monitor;
  // An empty rectangle with MONITOR_DEFAULTTOPRIMARY picks the primary monitor, whose work area
  // bounds the box.
  const win::RECT nowhere{};
  win::GetMonitorInfoA(win::MonitorFromRect(&nowhere, win::MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_LE(gdi::TwipsToPixelsY(tall->Top() + tall->Height()), monitor.rcWork.bottom);
  EXPECT_GE(gdi::TwipsToPixelsY(tall->Top()), monitor.rcWork.top);
  // The text is cut off above the buttons instead of pushing them off the screen.
  EXPECT_GE(RectOf(*tall->Button(vbOK)).top, RectOf(*tall->Prompt()).bottom);
  // A long title widens the box.
  auto titled = Loaded("Done.", vbOKOnly, "Update assistant: the installation has finished");
  EXPECT_GT(width(*titled), width(*small) + 100);

  // The buttons: one row, of one width, centred below the text.
  auto three = Loaded(sentence, vbAbortRetryIgnore + vbExclamation);
  const PixelRect prompt = RectOf(*three->Prompt());
  int previousRight = 0;
  int left = 0;
  for (int32_t result : three->Results()) {
    const PixelRect b = RectOf(*three->Button(result));
    // At least 12 pixels separate the text from the buttons.
    EXPECT_GE(b.top, prompt.bottom + 12);
    EXPECT_GT(b.left, previousRight);
    // Every button is as wide as the Abort button.
    EXPECT_EQ(b.right - b.left, RectOf(*three->Button(vbAbort)).right - RectOf(*three->Button(vbAbort)).left);
    if (previousRight == 0) left = b.left;
    previousRight = b.right;
  }
  // The left margin of the first button and the right margin of the last differ by at most one
  // pixel, so the row is centred.
  EXPECT_LE(std::abs(left - (width(*three) - previousRight)), 1);
}

TEST_F(MsgBoxDialog, CentresOnTheActiveFormOrTheScreen) {
  const auto centre = [](const Form& f) {
    return std::pair{gdi::TwipsToPixelsX(f.Left() + f.Width() / 2), gdi::TwipsToPixelsY(f.Top() + f.Height() / 2)};
  };
  auto alone = Loaded("Done.", vbOKOnly);
  win::MONITORINFO monitor;
  const win::RECT nowhere{};
  win::GetMonitorInfoA(win::MonitorFromRect(&nowhere, win::MONITOR_DEFAULTTOPRIMARY), &monitor);
  const win::RECT work = monitor.rcWork;
  // With no other form shown, the box centres on the work area to within a pixel.
  EXPECT_LE(std::abs(centre(*alone).first - (work.left + work.right) / 2), 1);
  EXPECT_LE(std::abs(centre(*alone).second - (work.top + work.bottom) / 2), 1);
  alone->Unload();

  auto owner = std::make_shared<Form>("frmOwner");
  owner->Load();
  // Move takes twips: left, top, width and height.
  owner->Move(3000, 2400, 6000, 4500);
  owner->Show();
  // Each Loaded call builds a new box, and each one centres on the shown owner.
  EXPECT_LE(std::abs(centre(*Loaded("Done.", vbOKOnly)).first - centre(*owner).first), 1);
  EXPECT_LE(std::abs(centre(*Loaded("Done.", vbOKOnly)).second - centre(*owner).second), 1);
  // Near the screen's corner the box stays on the screen.
  owner->Move(-3000, -2400);
  auto box = Loaded("Done.", vbOKOnly);
  EXPECT_EQ(gdi::TwipsToPixelsX(box->Left()), work.left);
  EXPECT_EQ(gdi::TwipsToPixelsY(box->Top()), work.top);
}

// The pictures, with the real fonts: every button set with each icon in
// turn, a long wrapped prompt with line breaks, in English and German.
TEST_F(MsgBoxDialog, RendersEveryButtonSetAndIconWithItsTextFitting) {
  // Real font metrics replace the fixture's fixed ones for this test.
  gdi::UsePangoMetrics();
  // Five icon choices, with 0 for no icon.
  const int32_t icons[] = {vbCritical, vbQuestion, vbExclamation, vbInformation, 0};
  struct Language {
    const char* locale;
    const char* name;
    std::string shortText;
    std::string longText;
  };
  const Language languages[] = {
      {"C.UTF-8", "en", "Do you want to save the changes to the user \"Administrator\"?",
       "The connection to the database server \"QVSERVER\\QVault\" was lost while the user list was being saved.\r\n"
       "\r\nCheck the network connection and the server, then try again. Changes that were not saved are kept in "
       "the form until you close it."},
      {"de_DE.UTF-8", "de", "Möchten Sie die Änderungen am Benutzer \"Administrator\" speichern?",
       "Die Verbindung zum Datenbankserver \"QVSERVER\\QVault\" ist beim Speichern der Benutzerliste "
       "unterbrochen worden.\r\n\r\nÜberprüfen Sie die Netzwerkverbindung und den Server und versuchen Sie es "
       "erneut. Nicht gespeicherte Änderungen bleiben im Formular, bis Sie es schließen."},
  };
  const std::string prefix = rt::TestRenderPath("msgbox-plain-");
  for (const Language& language : languages) {
    test::ScopedLocale locale(language.locale);
    // Goes through each standard button set, from vbOKOnly (0) to vbRetryCancel (5).
    for (int32_t set = vbOKOnly; set <= vbRetryCancel; ++set) {
      for (bool longText : {false, true}) {
        // Long text shifts the icon index by two so each set is pictured with two different icons;
        // vbOKCancel takes icons[1], vbQuestion, for short text and icons[3], vbInformation, for
        // long text.
        const int32_t buttons = set + icons[(set + (longText ? 2 : 0)) % 5];
        auto box = Loaded(longText ? language.longText : language.shortText, buttons);
        // For example, English, vbOKCancel (1) plus vbQuestion (32), short text, gives "en-33".
        const std::string name = std::string(language.name) + "-" + std::to_string(buttons) + (longText ? "-long" : "");
        for (const TextMisfit& misfit : FindTextMisfits(*box)) ADD_FAILURE() << name << ": " << misfit.Describe();
        EXPECT_TRUE(box->RenderToPng(prefix + name + ".png")) << name;
        // Each box is unloaded before the next one is built.
        box->Unload();
      }
    }
  }
}

}  // namespace
}  // namespace forms
