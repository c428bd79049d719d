/*
 * Keeps every cursor in one process-wide state: shapes by handle, standard cursors already loaded
 * by identifier, the shown cursor and a handler told of changes. LoadCursorA builds a standard
 * cursor on first use and returns that handle after; CreateCursor adds a checked ARGB image.
 * DestroyCursor frees only created cursors and falls back to the arrow if the freed one was shown.
 * SetCursor accepts only known handles or kNoCursor.
 */
#include "win/Cursor.h"

#include <map>
#include <utility>

namespace win {

namespace {

// The standard cursors, 32 x 32 with the hot spot where the platform's
// images point: the tip of the arrow and of the hand's index finger, the
// centre of the cross-shaped and round ones.
struct StandardCursor {
  int32_t id;
  POINT hotSpot;
};
// An identifier not listed here makes LoadCursorA return kNoCursor.
constexpr StandardCursor kStandard[] = {
    {IDC_ARROW, {0, 0}},       {IDC_IBEAM, {16, 16}},    {IDC_WAIT, {16, 16}},     {IDC_CROSS, {16, 16}},
    {IDC_UPARROW, {16, 0}},    {IDC_SIZENWSE, {16, 16}}, {IDC_SIZENESW, {16, 16}}, {IDC_SIZEWE, {16, 16}},
    {IDC_SIZENS, {16, 16}},    {IDC_SIZEALL, {16, 16}},  {IDC_NO, {16, 16}},       {IDC_HAND, {5, 0}},
    {IDC_APPSTARTING, {0, 0}}, {IDC_HELP, {0, 0}},
};

struct CursorState {
  std::map<int32_t, CursorShape> shapes;  // by handle
  std::map<int32_t, HCURSOR> standard;    // by identifier
  // Handles count up from 1 and are not handed out again after a cursor is destroyed.
  int32_t nextHandle = 1;
  HCURSOR shown = kNoCursor;
  std::function<void(HCURSOR)> changed;
};

// The function-local static is built on first use.
CursorState& Cursor() {
  static CursorState state;
  return state;
}

HCURSOR Add(CursorShape shape) {
  CursorState& s = Cursor();
  const int32_t handle = s.nextHandle++;
  s.shapes.emplace(handle, std::move(shape));
  return HCURSOR{handle};
}

}  // namespace

HCURSOR LoadCursorA(int32_t standardId) {
  CursorState& s = Cursor();
  // A second load of the same identifier returns the cached handle, so every caller shares one
  // standard shape.
  if (auto it = s.standard.find(standardId); it != s.standard.end()) return it->second;
  for (const StandardCursor& c : kStandard) {
    if (c.id != standardId) continue;
    CursorShape shape;
    // A non-zero standardId marks the shape as standard, which DestroyCursor refuses to free.
    shape.standardId = c.id;
    shape.hotSpot = c.hotSpot;
    const HCURSOR handle = Add(std::move(shape));
    s.standard.emplace(standardId, handle);
    return handle;
  }
  return kNoCursor;
}

HCURSOR CreateCursor(int width, int height, POINT hotSpot, std::vector<uint32_t> argb) {
  // The pixel count must be exactly width times height, computed in size_t: a 2 by 3 cursor needs
  // 6 values.
  if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return kNoCursor;
  // The hot spot must lie within the image: for width 32, x runs from 0 to 31.
  if (hotSpot.x < 0 || hotSpot.y < 0 || hotSpot.x >= width || hotSpot.y >= height) return kNoCursor;
  CursorShape shape;
  shape.width = width;
  shape.height = height;
  shape.hotSpot = hotSpot;
  shape.argb = std::move(argb);
  return Add(std::move(shape));
}

BOOL DestroyCursor(HCURSOR cursor) {
  CursorState& s = Cursor();
  auto it = s.shapes.find(static_cast<int32_t>(cursor));
  // An unknown handle and a standard cursor both give FALSE.
  if (it == s.shapes.end() || it->second.standardId != 0) return FALSE;
  s.shapes.erase(it);
  // Falling back to the arrow keeps the shown handle from naming a freed shape, and it tells the
  // handler of the change.
  if (s.shown == cursor) SetCursor(LoadCursorA(IDC_ARROW));
  return TRUE;
}

const CursorShape* GetCursorShape(HCURSOR cursor) {
  const CursorState& s = Cursor();
  auto it = s.shapes.find(static_cast<int32_t>(cursor));
  return it == s.shapes.end() ? nullptr : &it->second;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& s = Cursor();
  const HCURSOR previous = s.shown;
  // A handle with no shape leaves the shown cursor as it is; kNoCursor itself is accepted.
  if (cursor != kNoCursor && !GetCursorShape(cursor)) return previous;
  s.shown = cursor;
  // The handler hears only of real changes, so setting the shown cursor again calls nothing.
  if (previous != cursor && s.changed) s.changed(cursor);
  return previous;
}

HCURSOR GetCursor() { return Cursor().shown; }

// Replaces any earlier handler; an empty function stops notifications.
void SetCursorChangedHandler(std::function<void(HCURSOR)> handler) { Cursor().changed = std::move(handler); }

}  // namespace win
