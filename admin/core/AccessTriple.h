// The access data that the clients use: server, user and password joined
// with "|" (user and password empty under Windows authentication), kept
// scrambled in Konfig.WinAuth and handed to the clients as the first line
// of the client configuration file.
#pragma once

#include <string>

namespace qvadmin {

// The access triple of `server`, `user` and `password`. The server is named
// as the clients can reach it: a socket folder (a spelling that begins with
// "/", with or without ",PORT") reaches the server from this computer only,
// so the clients get this computer's name with the port of the spelling;
// a spelling without a port gets the port it was reached on when that is
// not the usual 5432 (a private server on PGPORT); a port added is written
// with as many leading zeros as keep the scrambled line free of line
// breaks. Any other spelling is kept as it is.
std::string AccessTriple(const std::string& server, const std::string& user, const std::string& password);

// Whether `server`, `user` and `password` can be kept in the access data:
// they are joined with "|", so a "|" in one of them would be read back as
// a separator and the clients' access would be broken. The server is
// checked as the clients get it (AccessTriple). Otherwise tells the user,
// in a box titled `title` whose text begins with `lead`, which of them
// holds "|", and returns false.
bool CheckAccessParts(const std::string& server, const std::string& user, const std::string& password,
                      const std::string& lead, const std::string& title);

// Whether `triple` can be the clients' access line: its characters survive
// scrambling, and scrambled it holds no line break (the client
// configuration file keeps it as one line). Otherwise tells the user, in a
// box titled `title` whose text begins with `lead`, what to change in the
// authentication the triple uses (under Windows authentication only the
// server's spelling can change), and returns false.
bool CheckAccessLine(const std::string& triple, const std::string& lead, const std::string& title);
// The message of CheckAccessLine for a `triple` whose scrambled line holds
// a line break.
void TellAccessLineBreak(const std::string& triple, const std::string& lead, const std::string& title);

// The box title of CheckAccessLine where the line is stored.
inline constexpr const char* kAccessDataTitle = "Access data of the clients";

}  // namespace qvadmin
