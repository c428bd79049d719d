/*
 * Provides the shared behaviour of the properties dialogs. The constructor wires the Save,
 * Save-and-close, Cancel and Help buttons and focus on tab change. ReadAndShow loads the form on
 * first use, reads the record through ReadRecord and shows the dialog modally, or unloads it when
 * the read fails. Reload reads again without loading. TellSaveConflict turns the concurrency
 * refusals from LoadedRecord.cpp into messages and reload offers. After a successful save, closing
 * the dialog refreshes the view once.
 */
#include "users/PropertiesDialog.h"

#include <array>
#include <cmath>

#include "ado/Constants.h"
#include "core/AppStyle.h"
#include "core/ErrorReport.h"
#include "core/FormSettings.h"
#include "core/HelpSystem.h"
#include "core/ShowMsgEx.h"
#include "forms/Constants.h"
#include "forms/containers/TabControl.h"
#include "runtime/Date.h"
#include "runtime/Error.h"
#include "users/LoadedRecord.h"
#include "users/MainWindowLink.h"
#include "users/ViewHelpers.h"

namespace qvadmin {

PropertiesDialog::PropertiesDialog(std::string name, std::string designFile, int32_t helpContext,
                                   std::string firstField, std::string readLabel)
    : Form(std::move(name)), m_firstField(std::move(firstField)), m_readLabel(std::move(readLabel)) {
  SetDesignFile(std::move(designFile));
  SetHelpContextID(helpContext);
  OnControlEvent("cmdSave", "Click", [this](int16_t, com::Args&) { Save(); });
  OnControlEvent("cmdSaveClose", "Click", [this](int16_t, com::Args&) {
    // A refused save returns false, so the dialog stays open with the administrator's entries.
    if (Save()) Unload();
  });
  OnControlEvent("cmdCancel", "Click", [this](int16_t, com::Args&) { Unload(); });
  OnControlEvent("cmdHelp", "Click", [this](int16_t, com::Args&) { ShowHelp(HelpContextID(), "Main"); });
  OnControlEvent("tabEdit", "SelectedChanged", [this](int16_t, com::Args& args) {
    // Page 0 focuses the first field and any other page focuses cmdMove(2). A control that cannot
    // take focus must not raise out of the event, so the error is resumed past and cleared.
    rt::ResumeNext([&] {
      if (args[0].ToLong() == 0) {
        SetFocusTo(*Control(m_firstField));
      } else {
        SetFocusTo(*Control("cmdMove", 2));
      }
    });
    rt::Err().Clear();
  });
}

void PropertiesDialog::PrepareLook(const std::string& tabKeys) {
  ApplyStyle(this, 0);
  RestoreFormPlacement(*this, true, false);
  RegisterTabs(*Get<forms::TabControl>("tabEdit"), tabKeys);
}

void PropertiesDialog::ReadAndShow() {
  SetHourglass(true);
  const bool ok = rt::OnErrorGoTo(
      [&] {
        // Load runs only the first time, and ReadRecord learns through `fresh` whether this is
        // that first read.
        const bool fresh = !IsLoaded();
        if (fresh) Load();
        ReadRecord(fresh);
      },
      [&](const rt::Error&) { ErrorReport(m_readLabel); });
  SetHourglass(false);
  rt::Err().Clear();
  // The hourglass is reset before the dialog is either unloaded or shown. A failed read never
  // shows a half-filled dialog.
  if (!ok) {
    Unload();
    return;
  }
  Show(forms::vbModal, DialogOwner());
}

void PropertiesDialog::Reload() {
  rt::OnErrorGoTo([&] { ReadRecord(false); },
                  [&](const rt::Error& e) {
                    // A conflict met while reading again is told like a save conflict. Any other
                    // error gets the read report.
                    if (!TellSaveConflict(e)) ErrorReport(m_readLabel);
                  });
  rt::Err().Clear();
}

bool PropertiesDialog::TellSaveConflict(const rt::Error& e) {
  // The record stands: what the other user did is shown on request.
  const auto offerReload = [this](const std::string& what) { OfferReload(what, "dialog", [this] { Reload(); }); };
  // This test must come before the errRowDeleted test, because an assigned entry deleted meanwhile
  // carries the same number and only its source differs.
  if (IsAssignedDeletedMeanwhile(e)) {
    offerReload(e.Description());
    return true;
  }
  if (e.Number() == ado::errRowDeleted) {
    // The record itself is gone, so no reload is offered.
    ShowMsgEx("The data record was deleted by another user meanwhile, so your entries cannot be saved.",
              forms::vbExclamation, kNotSavedTitle);
    return true;
  }
  // Returning false tells the caller to report the error itself.
  if (e.Number() != ado::errConcurrencyViolation) return false;
  offerReload(kChangedMeanwhileText);
  return true;
}

void PropertiesDialog::Form_KeyDown(int16_t& keyCode, int16_t) { HelpOnF1(*this, keyCode); }

void PropertiesDialog::Form_QueryUnload(int16_t&, int16_t) {
  // The view is refreshed only after a save. Clearing m_saved keeps a later close without a save
  // from refreshing it again.
  if (!m_saved) return;
  m_saved = false;
  RefreshView();
}

std::string PropertiesCaption(const std::string& name) { return "Properties \"" + name + "\""; }

std::string LongDateText(rt::DateValue date) {
  static const std::array<const char*, 7> kDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
  static const std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
  const rt::DateParts parts = rt::SplitDate(date);
  const long day = static_cast<long>(std::floor(date.days));
  // The +7 keeps the remainder non-negative for days before zero. Day 0 gives (0+7+6)%7 = 6,
  // "Saturday"; day 1 gives 0, "Sunday"; day -1 gives (-1+13)%7 = 5, "Friday".
  const size_t weekday = static_cast<size_t>(((day % 7) + 7 + 6) % 7);
  // parts.month runs 1 to 12, so it is shifted to index 0 to 11.
  return std::string(kDays[weekday]) + ", " + kMonths[static_cast<size_t>(parts.month - 1)] + " " +
         std::to_string(parts.day) + ", " + std::to_string(parts.year);
}

}  // namespace qvadmin
