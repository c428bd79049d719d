/*
 * Keeps a record's loaded values and compares them again before a save, and raises the save
 * refusals that the dialogs tell apart by error number and source. Keep stores a snapshot of the
 * current row, and Check reads the row again and compares it as a whole. OfferReload turns such a
 * refusal into a Yes/No question.
 */
#include "users/LoadedRecord.h"

#include "ado/Constants.h"
#include "core/ShowMsgEx.h"
#include "forms/Constants.h"
#include "users/PropertiesDialog.h"
#include "runtime/Error.h"

namespace qvadmin {

namespace {

// The source of the refusal of a save whose assigned entry was deleted.
constexpr const char* kAssignedEntrySource = "AssignmentLists";

}  // namespace

std::vector<std::optional<std::string>> LoadedRecord::Read(const ado::Recordset& rs) const {
  std::vector<std::optional<std::string>> values;
  values.reserve(m_fields.size());
  // Values come in the order of m_fields. Null is kept as nullopt, so a Null and an empty text
  // count as different. Every other value is compared as its ToString text.
  for (const std::string& field : m_fields) {
    const rt::Variant value = rs(field).Value();
    values.push_back(value.IsNull() ? std::nullopt : std::optional<std::string>(value.ToString()));
  }
  return values;
}

void LoadedRecord::Keep(const ado::Recordset& rs) { m_values = Read(rs); }

void LoadedRecord::Check(const ado::Recordset& rs, const std::string& source) const {
  // The Eof test runs first. RaiseDeletedMeanwhile never returns, so Read is never called on a
  // recordset without a row.
  if (rs.Eof()) RaiseDeletedMeanwhile(source);
  // An empty snapshot (after Forget, or when Keep never ran) skips the comparison. Otherwise the
  // vectors are compared field by field in m_fields order.
  if (!m_values.empty() && Read(rs) != m_values) RaiseChangedMeanwhile(source);
}

void RaiseChangedMeanwhile(const std::string& source) {
  rt::Raise(ado::errConcurrencyViolation, source, "The data record was changed by another user meanwhile.");
}

void RaiseDeletedMeanwhile(const std::string& source) {
  rt::Raise(ado::errRowDeleted, source, "The data record was deleted by another user meanwhile.");
}

void RaiseAssignedDeletedMeanwhile(const std::string& noun, const std::string& name) {
  // This uses the same number as RaiseDeletedMeanwhile. Only the source kAssignedEntrySource lets
  // IsAssignedDeletedMeanwhile tell the two apart.
  rt::Raise(
      ado::errRowDeleted, kAssignedEntrySource,
      "The " + noun + " \"" + name + "\" was deleted by another user meanwhile, so your entries cannot be saved.");
}

bool IsAssignedDeletedMeanwhile(const rt::Error& e) {
  return e.Number() == ado::errRowDeleted && e.Source() == kAssignedEntrySource;
}

void OfferReload(const std::string& what, const std::string& place, const std::function<void()>& reload) {
  const int32_t answer = ShowMsgEx(what + "\r\rDo you want to reload the data record? Your entries in this " + place +
                                       " will then be discarded.",
                                   forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2, kNotSavedTitle);
  // No is the default button, so pressing Enter keeps the entries. The reload runs only on an
  // explicit Yes.
  if (answer == forms::vbYes) reload();
}

}  // namespace qvadmin
