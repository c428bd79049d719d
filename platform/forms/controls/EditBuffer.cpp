/*
 * Holds UTF-8 text with a caret and an anchor counted in characters, converting them to byte
 * offsets by walking the string whenever text is cut out or replaced. m_length caches the
 * character count; it is refreshed after each change and lets positions be clamped without
 * rescanning. Backspace, Delete, Cut, Paste and PasteAt all end in ReplaceSelection, which also
 * applies MaxLength. The clipboard is reached only for copy and paste.
 */
#include "forms/controls/EditBuffer.h"

#include <algorithm>
#include <cctype>

#include "forms/Clipboard.h"
#include "forms/FormDisplay.h"
#include "runtime/Strings.h"

namespace forms {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; in "é" (C3 A9), A9 is one.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first line of pasted text: an edit field holds one line.
std::string_view FirstLine(std::string_view text) {
  // Cuts at the first CR or LF.
  const size_t end = text.find_first_of("\r\n");
  return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

std::string TypedText(int16_t keyAscii, char32_t codePoint) {
  // The code point is used only when it maps back to keyAscii; otherwise a handler replaced the
  // key. Codes below 256 become one ANSI character, for example 65 gives "A".
  if (codePoint != 0 && AnsiKeyCode(codePoint) == keyAscii) return rt::ChrW(codePoint);
  const auto code = static_cast<uint16_t>(keyAscii);
  return code < 256 ? rt::Chr(static_cast<uint8_t>(code)) : rt::ChrW(code);
}

// Counts lead bytes only. In "aé b", position 2 is byte 3; a position past the end gives the byte
// size.
size_t EditBuffer::ByteOffset(size_t position) const {
  size_t chars = 0;
  for (size_t i = 0; i < m_text.size(); ++i) {
    if (IsContinuation(m_text[i])) continue;
    if (chars == position) return i;
    ++chars;
  }
  return m_text.size();
}

void EditBuffer::SetText(std::string text) {
  m_text = std::move(text);
  m_length = rt::Len(m_text);
  m_caret = m_anchor = 0;
}

std::string EditBuffer::SelText() const {
  const size_t from = ByteOffset(SelStart());
  return m_text.substr(from, ByteOffset(SelStart() + SelLength()) - from);
}

void EditBuffer::Select(size_t start, size_t length) {
  // Both values are clamped: with 5 characters, Select(3, 10) gives anchor 3 and caret 5.
  m_anchor = std::min(start, m_length);
  m_caret = std::min(m_anchor + std::min(length, m_length), m_length);
}

void EditBuffer::MoveCaret(size_t position, bool extend) {
  m_caret = std::min(position, m_length);
  if (!extend) m_anchor = m_caret;
}

bool EditBuffer::ReplaceSelection(std::string_view text) {
  const size_t start = SelStart();
  const size_t removed = SelLength();
  std::string insert(text);
  if (m_maxLength > 0) {
    // Room is counted in characters. With MaxLength 10, length 8 and 2 selected, 6 remain, so 4
    // characters fit.
    const size_t room = m_maxLength > m_length - removed ? m_maxLength - (m_length - removed) : 0;
    if (rt::Len(insert) > room) {
      // Cut at a character boundary.
      size_t chars = 0;
      size_t i = 0;
      // Stops at the lead byte of the first character beyond the room, so no partial multi-byte
      // sequence is kept.
      for (; i < insert.size(); ++i) {
        if (IsContinuation(insert[i])) continue;
        if (chars == room) break;
        ++chars;
      }
      insert.resize(i);
    }
  }
  // Nothing to remove and nothing to insert leaves the caret where it was.
  if (removed == 0 && insert.empty()) return false;
  const size_t from = ByteOffset(start);
  m_text.replace(from, ByteOffset(start + removed) - from, insert);
  m_length = rt::Len(m_text);
  m_caret = m_anchor = start + rt::Len(insert);
  return true;
}

bool EditBuffer::Backspace() {
  if (SelLength() == 0) {
    if (m_caret == 0) return false;
    // An empty selection is widened over the previous character, which the replacement then
    // removes.
    m_anchor = m_caret - 1;
  }
  return ReplaceSelection({});
}

bool EditBuffer::Delete() {
  if (SelLength() == 0) {
    if (m_caret >= m_length) return false;
    m_anchor = m_caret + 1;
  }
  return ReplaceSelection({});
}

bool EditBuffer::IsWordChar(size_t position) const {
  const size_t at = ByteOffset(position);
  if (at >= m_text.size()) return false;
  const auto c = static_cast<unsigned char>(m_text[at]);
  // Any byte of 0x80 or above counts, so non-ASCII characters join words.
  return c >= 0x80 || std::isalnum(c) || c == '_';
}

void EditBuffer::MoveLeft(bool byWord, bool extend) {
  // A plain Left with a selection collapses it to its start.
  if (!extend && SelLength() > 0 && !byWord) {
    MoveCaret(SelStart(), false);
    return;
  }
  size_t p = m_caret;
  if (p > 0) --p;
  // By word, the caret first skips non-word characters and then goes back to the start of the
  // word. In "ab  cd", moving from 6 lands at 4.
  if (byWord) {
    while (p > 0 && !IsWordChar(p)) --p;
    while (p > 0 && IsWordChar(p - 1)) --p;
  }
  MoveCaret(p, extend);
}

void EditBuffer::MoveRight(bool byWord, bool extend) {
  if (!extend && SelLength() > 0 && !byWord) {
    MoveCaret(SelStart() + SelLength(), false);
    return;
  }
  // By word, the caret skips the rest of the word and the gaps after it, landing at the start of
  // the next word.
  size_t p = std::min(m_caret + 1, m_length);
  if (byWord) {
    while (p < m_length && IsWordChar(p)) ++p;
    while (p < m_length && !IsWordChar(p)) ++p;
  }
  MoveCaret(p, extend);
}

void EditBuffer::SelectWordAt(size_t position) {
  size_t start = std::min(position, m_length);
  size_t end = start;
  // A position inside a word or just after one selects the whole word; otherwise the single
  // character there is selected.
  if (IsWordChar(start) || (start > 0 && IsWordChar(start - 1))) {
    while (start > 0 && IsWordChar(start - 1)) --start;
    while (end < m_length && IsWordChar(end)) ++end;
  } else if (end < m_length) {
    ++end;
  }
  Select(start, end - start);
}

bool EditBuffer::Cut() {
  // A password field neither cuts nor copies, and an empty selection leaves the clipboard alone.
  if (m_password || SelLength() == 0) return false;
  Copy();
  return ReplaceSelection({});
}

void EditBuffer::Copy() const {
  if (m_password || SelLength() == 0) return;
  Clipboard::SetText(SelText());
}

bool EditBuffer::Paste() {
  if (!Clipboard::HasText()) return false;
  return ReplaceSelection(FirstLine(Clipboard::GetText()));
}

bool EditBuffer::PasteAt(size_t position, std::string_view text) {
  // The old selection is dropped but not deleted.
  MoveCaret(position, false);
  return ReplaceSelection(FirstLine(text));
}

}  // namespace forms
