// Who owns the Memo databases. Every table of a Memo database belongs to
// the owner of DBList, the owner of the master database, whose login the
// clients use: whoever inserts a DBList row, the trigger makes the tables
// with the owner's rights. A Memo database that another login made while
// the trigger ran with the inserting login's rights (a second
// administrator, granted the owner's role) belongs to that login, and the
// clients may not open it; the schema check gives such tables to the owner.
#pragma once

namespace qvadmin {

// Part of the schema check, on the master database that cnMain is open on:
// brings the triggers of DBList up to date where they do not yet make the
// tables with the owner's rights, and gives every Memo database table that
// belongs to another login to the owner of DBList. What this login may not
// do is told, with the login that may.
void CheckMemoDatabaseOwners();

}  // namespace qvadmin
