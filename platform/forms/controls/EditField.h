// The editing part of an edit box and of a combo box: the text with its
// caret and selection (EditBuffer), how it shows (EditView), and what the
// user's keys and mouse do to it. The control passes its events on and
// repaints (raising Change) when the text changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "com/StdFont.h"
#include "forms/controls/EditBuffer.h"
#include "forms/controls/EditView.h"

namespace forms {

class EditField {
 public:
  EditBuffer& Buffer() { return m_buffer; }
  const EditBuffer& Buffer() const { return m_buffer; }
  EditView& View() { return m_view; }
  bool Locked() const { return m_locked; }
  void SetLocked(bool locked) { m_locked = locked; }

  // The editing keys of a key-down: the arrows, Home and End (by word with
  // Ctrl, extending with Shift), Delete, Shift+Del, Ctrl+Ins, Shift+Ins.
  // Returns whether the key was one of them; `changed` whether the text
  // changed.
  bool KeyDown(uint32_t key, int16_t shift, bool& changed);
  // A key press: Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Backspace, or a
  // character (through TypedText, with the character the window received
  // last). Ctrl+Z takes the user's last change back (a run of typing is
  // one change) and, pressed again, brings it back; a text that code set
  // since then is not undone.
  bool KeyPress(int16_t keyAscii, bool& changed);
  // The character of the window's WM_CHAR, before the form turns it into
  // a key code.
  void Typed(char32_t codePoint) { m_typed = codePoint; }

  // The mouse, x in pixels from the text's left edge: a press places the
  // caret (Shift: extends), a drag extends, a double click takes a word.
  void Press(int x, const com::StdFontPtr& font, bool extend);
  void Drag(int x, const com::StdFontPtr& font);
  void DoubleClick(int x, const com::StdFontPtr& font);
  // A middle click at x: the primary selection (the text selected last,
  // here or in another program) goes in there, unless Locked. Returns
  // whether the text changed.
  bool PasteSelection(int x, const com::StdFontPtr& font);
  // Offers the selected text as the primary selection, so that a middle
  // click pastes it here or in another program; a password field offers
  // nothing. The control calls it after each change of the selection.
  void OfferSelection();
  // The focus arrives: tabbed in (`byNavigation`, Form::NavigatingFocus)
  // everything is selected; given back (after a message box, by a click,
  // by code) the caret stays where it is.
  void FocusArrives(bool byNavigation);

 private:
  // The text before the user's last change (caret and selection with it)
  // and the text that change left.
  struct Change {
    std::string before;
    size_t caret = 0;
    size_t anchor = 0;
    std::string after;
  };
  // Runs an editing step of the user; when it changed the text, it is
  // the change that Ctrl+Z takes back (typing goes on the run before it).
  template <class Step>
  bool Edit(bool typing, Step step);
  bool Undo();

  EditBuffer m_buffer;
  EditView m_view;
  bool m_locked = false;
  char32_t m_typed = 0;
  std::optional<Change> m_lastChange;
  bool m_typingRun = false;
  // The text offered last as the primary selection; empty since the
  // selection was empty.
  std::string m_offered;
};

}  // namespace forms
