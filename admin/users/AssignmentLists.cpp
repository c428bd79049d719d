/*
 * Keeps a pair of report lists on a form, index 0 for the available entries and index 1 for the
 * assigned ones; the button with the same index moves that list's selected rows across, and button
 * 2 reloads. The candidates, as LoadGroups reads them, must be in place before Fill shows the
 * assigned entries and offers the rest; Fill also keeps the assigned identifiers, sorted, in
 * m_stored. A move sets m_dirty, and WriteLinks saves only when it is set, after comparing the
 * stored links with m_stored. MarkStored then makes the saved list the new baseline.
 */
#include "users/AssignmentLists.h"

#include <algorithm>
#include <unordered_map>

#include "core/ErrorReport.h"
#include "core/SessionState.h"
#include "core/ShowMsgEx.h"
#include "main/frmMDI.h"
#include "runtime/Error.h"
#include "users/LoadedRecord.h"
#include "users/ViewHelpers.h"

namespace qvadmin {

AssignmentLists::AssignmentLists(forms::Form& form, std::string listName, std::string buttonName, std::string moveLabel)
    : m_form(form),
      m_listName(std::move(listName)),
      m_buttonName(std::move(buttonName)),
      m_moveLabel(std::move(moveLabel)) {}

forms::ReportControl& AssignmentLists::List(int16_t index) const {
  return *m_form.Get<forms::ReportControl>(m_listName, index);
}

// Errors from setting the button are passed over.
void AssignmentLists::EnableButton(int16_t index, bool enabled) const {
  rt::ResumeNext([&] { m_form.Control(m_buttonName, index)->SetEnabled(enabled); });
}

// Both lists get a hidden ID column 0 and a sorted name column 1. Icons are keyed from 1 by their
// place in `icons`, so the first picture has key 1; a null picture leaves its key unused.
void AssignmentLists::Setup(const std::string& noun, const std::vector<com::StdPicturePtr>& icons,
                            const std::string& emptyAvailable, const std::string& emptyAssigned) {
  for (int16_t i = 0; i <= 1; ++i) {
    forms::ReportControl& list = List(i);
    list.AddColumn(0, "ID", 0, true)->SetVisible(false);
    auto name = list.AddColumn(1, std::string(i == 0 ? "Available" : "Assigned") + " " + noun, 300, true);
    for (size_t n = 0; n < icons.size(); ++n) {
      if (icons[n]) list.Icons().Add(static_cast<int32_t>(n + 1), icons[n]);
    }
    list.SetRowBackColor(kListBackColor);
    list.SetNoItemsText(i == 0 ? emptyAvailable : emptyAssigned);
    list.ClearSortOrder();
    list.AddSortColumn(name);
  }
}

void AssignmentLists::Connect(std::function<void()> reload) {
  // Focus in one list clears the other's selection and disables its button, so rows move in only
  // one direction at a time.
  m_form.OnControlEvent(m_listName, "GotFocus", [this](int16_t i, com::Args&) {
    rt::ResumeNext([&] { List(static_cast<int16_t>(1 - i)).ClearSelection(); });
    EnableButton(static_cast<int16_t>(1 - i), false);
  });
  m_form.OnControlEvent(m_listName, "SelectionChanged",
                        [this](int16_t i, com::Args&) { EnableButton(i, !List(i).SelectedRows().empty()); });
  m_form.OnControlEvent(m_listName, "RowDblClick", [this](int16_t i, com::Args&) { Move(i); });
  // Buttons 0 and 1 move rows out of the list with their index; button 2 reloads, only when a
  // reload was given.
  m_form.OnControlEvent(m_buttonName, "Click", [this, reload](int16_t i, com::Args&) {
    if (i == 0 || i == 1) Move(i);
    if (i == 2 && reload) reload();
  });
}

void AssignmentLists::Fill(const std::function<std::vector<AssignmentEntry>()>& assigned, const std::string& label) {
  rt::OnErrorGoTo(
      [&] {
        SetHourglass(true);
        // The first candidate of each identifier, so that marking stays linear.
        std::unordered_map<std::string, AssignmentEntry*> byId;
        // Every candidate starts unassigned; with duplicate identifiers only the first is marked
        // below, so the others stay in the available list.
        for (auto& entry : m_candidates) {
          entry.assigned = false;
          byId.emplace(entry.id, &entry);
        }
        forms::ReportControl& target = List(1);
        target.DeleteAllRecords();
        m_stored.clear();
        // An assigned entry need not be a candidate: it is listed as assigned all the same.
        for (const AssignmentEntry& row : assigned()) {
          m_stored.push_back(row.id);
          auto record = target.AddRecord();
          record->AddItem(row.id);
          record->AddItem(row.name).SetIcon(row.icon);
          if (auto found = byId.find(row.id); found != byId.end()) found->second->assigned = true;
        }
        // Sorted so that WriteLinks can compare it with the links read at save time whatever their
        // order.
        std::sort(m_stored.begin(), m_stored.end());
        target.Populate();
        forms::ReportControl& source = List(0);
        source.DeleteAllRecords();
        for (const auto& entry : m_candidates) {
          if (entry.assigned) continue;
          auto record = source.AddRecord();
          record->AddItem(entry.id);
          record->AddItem(entry.name).SetIcon(entry.icon);
        }
        source.Populate();
      },
      [&](const rt::Error&) { ErrorReport(label); });
  // Runs after success and failure alike: no row is selected after a fill, and the hourglass
  // always ends.
  EnableButton(0, false);
  EnableButton(1, false);
  SetHourglass(false);
  rt::Err().Clear();
}

void AssignmentLists::Move(int16_t index) {
  const int16_t other = static_cast<int16_t>(1 - index);
  rt::OnErrorGoTo(
      [&] {
        // Set before the move, so a move that fails partway still counts as a change to save.
        m_dirty = true;
        forms::ReportControl& from = List(index);
        forms::ReportControl& to = List(other);
        std::vector<int32_t> moved;
        // Backwards over the rows; each moved row is collected by its record index, which
        // RemoveRecords takes.
        for (int32_t row = from.RowCount() - 1; row >= 0; --row) {
          if (!from.RowSelected(row)) continue;
          const auto record = from.RowRecord(row);
          auto copy = to.AddRecord();
          for (int32_t item = 0; item < record->ItemCount(); ++item) {
            copy->AddItem(record->Item(item).Value()).SetIcon(record->Item(item).Icon());
          }
          moved.push_back(record->Index());
        }
        // All at once: a list of many thousand rows moves in one step.
        from.RemoveRecords(moved);
        from.Populate();
        to.Populate();
      },
      [&](const rt::Error&) { ErrorReport(m_moveLabel); });
  EnableButton(0, false);
  EnableButton(1, false);
  rt::Err().Clear();
  // Called after the buttons are reset, on success and failure alike, with the index of the list
  // the rows left.
  if (m_onMoved) m_onMoved(index);
}

// An empty query turns CheckAssignedEntries off.
void AssignmentLists::SetCandidateCheck(std::string sql, std::string noun) {
  m_candidateCheck = std::move(sql);
  m_candidateNoun = std::move(noun);
}

void AssignmentLists::LoadGroups() {
  m_candidates = ReadEntries("SELECT ID,Bez FROM dbo.Gruppen", {});
  SetCandidateCheck(kGroupStillThere, "group");
  Setup("Groups", {frmMDI::Default()->ListPicture(3)}, "All groups assigned!", "No group assigned!");
}

void AssignmentLists::WriteLinks(const std::string& currentSql, const std::string& deleteSql,
                                 const std::string& insertSql, const rt::Variant& owner) {
  // Without a move since the last Fill or MarkStored, nothing is written.
  if (!m_dirty) return;
  // Link writes take turns: the links read now stay as they are until this
  // save's transaction ends, so that an overlapping save finds them changed
  // rather than colliding with them.
  ExecuteNoRecords(kLinkWriteLock);
  // Example: with m_stored {a,b}, links read as b, a sort equal; a link another save added or
  // removed makes them differ, and this save is refused as changed meanwhile.
  if (!currentSql.empty()) {
    std::vector<std::string> current;
    for (ado::Recordset rs = MainConnection().Execute(currentSql, {owner}); !rs.Eof(); rs.MoveNext()) {
      current.push_back(ItemText(rs.Fields(0).Value()));
    }
    std::sort(current.begin(), current.end());
    if (current != m_stored) RaiseChangedMeanwhile(m_form.Name());
  }
  CheckAssignedEntries();
  // All links of the owner are deleted and the assigned ones inserted again, one statement each.
  ExecuteNoRecords(deleteSql, {owner});
  try {
    for (const std::string& id : AssignedIDs()) ExecuteNoRecords(insertSql, {owner, rt::Variant(id)});
  } catch (const rt::Error& e) {
    // A link that someone else (who does not take turns) wrote meanwhile.
    if (IsDuplicateKey(e)) RaiseChangedMeanwhile(m_form.Name());
    throw;
  }
}

// Asks the check query for each assigned identifier, and an empty answer means the entry is gone.
// It is dropped from the candidates before raising, named by its name or, when it is no candidate,
// by its identifier, so that DropAssignedGone and a later Fill no longer show it.
void AssignmentLists::CheckAssignedEntries() {
  if (m_candidateCheck.empty()) return;
  for (const std::string& id : AssignedIDs()) {
    if (!MainConnection().Execute(m_candidateCheck, {rt::Variant(id)}).Eof()) continue;
    // Gone for good: the lists, read again, no longer offer it.
    const auto gone = std::find_if(m_candidates.begin(), m_candidates.end(),
                                   [&](const AssignmentEntry& entry) { return entry.id == id; });
    const std::string name = gone != m_candidates.end() ? gone->name : id;
    if (gone != m_candidates.end()) m_candidates.erase(gone);
    RaiseAssignedDeletedMeanwhile(m_candidateNoun, name);
  }
}

void AssignmentLists::DropAssignedGone() {
  forms::ReportControl& assigned = List(1);
  // Backwards, so that removing a record does not shift the ones not yet visited.
  for (int32_t r = assigned.RecordCount() - 1; r >= 0; --r) {
    const std::string id = ItemText(assigned.Record(r)->Item(0).Value());
    if (std::none_of(m_candidates.begin(), m_candidates.end(),
                     [&](const AssignmentEntry& entry) { return entry.id == id; })) {
      assigned.RemoveRecordAt(r);
    }
  }
  assigned.Populate();
}

// After a successful save, the assigned list as it stands becomes the baseline, sorted like
// Fill's.
void AssignmentLists::MarkStored() {
  m_stored = AssignedIDs();
  std::sort(m_stored.begin(), m_stored.end());
  m_dirty = false;
}

// Column 0 of each row is taken as the identifier and column 1 as the name.
std::vector<AssignmentEntry> ReadEntries(const std::string& sql, const std::vector<rt::Variant>& parameters) {
  std::vector<AssignmentEntry> rows;
  for (ado::Recordset rs = MainConnection().Execute(sql, parameters); !rs.Eof(); rs.MoveNext()) {
    rows.push_back({ItemText(rs.Fields(0).Value()), ItemText(rs.Fields(1).Value())});
  }
  return rows;
}

// In record order, unsorted; MarkStored sorts its copy.
std::vector<std::string> AssignmentLists::AssignedIDs() const {
  std::vector<std::string> ids;
  const forms::ReportControl& list = List(1);
  for (int32_t r = 0; r < list.RecordCount(); ++r) ids.push_back(ItemText(list.Record(r)->Item(0).Value()));
  return ids;
}

}  // namespace qvadmin
