// A master database whose creation was cut off (the server or a connection
// pooler before it let the program down half-way): whether it holds any
// data of an installation, whether this login may delete it and create it
// anew, and deleting it, with what holds it where it can't be deleted.
#pragma once

#include <string>

namespace qvadmin {

// Whether the master database that cnMain is open on holds nothing but what
// its creation makes: no table but those of the master database, no Memo
// database, no user or group but the default ones. Raises when the
// catalogue or a table can't be read.
bool HoldsNoData();

// Whether this login may delete the master database that cnMain is open on
// and create it again: a superuser, or its owner (or a member of the
// owner's role) that may create databases.
bool MayCreateAnew();

// Deletes the master database, from the server's maintenance database that
// cnMain is switched to, ending the sessions still on it where this login
// may end them (a connection pooler keeps its connections to it open). ""
// when the server has no master database afterwards; else the sentences
// that tell why it is left, naming the sessions that hold it.
std::string DropMasterDatabase();

}  // namespace qvadmin
