// Who owns the Memo databases. Every table of a Memo database belongs to
// the owner of DBList, the owner of the master database, whose login the
// clients use: whoever inserts a DBList row, the trigger makes the tables
// with the owner's rights. A Memo database that another login made while
// the trigger ran with the inserting login's rights (a second
// administrator, granted the owner's role) belongs to that login, and the
// clients may not open it; the schema check gives such tables to the owner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvadmin {

// A Memo database that belongs to another login than the owner and could
// not be given to the owner.
struct ClosedMemoDatabase {
  int32_t number = 0;
  std::string title;
  std::string owner;   // the login its tables belong to
  std::string reason;  // the server's reason for the refusal
};

// Part of the schema check, on the master database that cnMain is open on:
// brings the triggers of DBList up to date where they do not yet make the
// tables with the owner's rights, and gives every Memo database table that
// belongs to another login to the owner of DBList. What this login may not
// do is told, with the login that may.
void CheckMemoDatabaseOwners();

// Tells the user that the clients may not open `closed`, whose tables
// belong to other logins than `owner`, and with which login to log in.
void TellClosedMemoDatabases(const std::string& owner, const std::vector<ClosedMemoDatabase>& closed);

}  // namespace qvadmin
