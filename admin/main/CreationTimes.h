// When users and Memo databases were made. The server fills Benutzer.Created
// and DBList.Created when a row is added; it writes the time in UTC, so that
// the time zone of the login that adds the row (a role's own setting) does
// not shift it, and the views show it in the administrator's local time.
#pragma once

#include "runtime/Variant.h"

namespace qvadmin {

// Part of the schema check, on the master database that cnMain is open on:
// a master database whose creation times still follow the adding login's
// time zone gets the UTC defaults, where this login may change the tables
// (else they stay as they are).
void CheckCreationTimeDefaults();

// A creation time as stored (UTC) in this computer's local time; Null and
// Empty stay as they are.
rt::Variant LocalCreationTime(const rt::Variant& stored);

}  // namespace qvadmin
