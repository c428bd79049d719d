// A Memo database made through the new-database wizard as an administrator
// does it: title typed, the other pages taken as they come, the wizard
// telling its success.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "forms/Constants.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/Responder.h"
#include "forms/controls/FlatEdit.h"
#include "users/wizNewDB.h"

namespace qvadmin::test {

// Makes the Memo database `title` with the wizard over `owner`; its number.
inline int32_t CreateWithWizard(const std::string& title, forms::Form* owner) {
  forms::Responders::Push([title](const forms::ModalRequest& r) {
    auto* wizard = dynamic_cast<wizNewDB*>(r.form);
    if (!wizard) return 0;
    auto click = [&](int16_t index) { wizard->Control("cmdWiz", index)->Call("Click"); };
    if (wizard->Page() == 1) click(2);
    click(2);
    wizard->Get<forms::FlatEdit>("txtDBName")->SetText(title);
    click(2);
    click(3);
    EXPECT_EQ(wizard->Get<forms::Label>("lblInf", 6)->Caption(), "The new Memo database was created successfully.");
    click(3);
    return 0;
  });
  wizNewDB::Default()->Show(forms::vbModal, owner);
  return wizNewDB::Default()->NewDBID();
}

}  // namespace qvadmin::test
