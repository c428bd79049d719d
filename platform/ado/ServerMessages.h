// The server's messages in English where the server speaks another
// language (its lc_messages): told from the SQLSTATE and the names that
// the server sends beside its text, in the words an English-speaking
// server uses, so that the program's English boxes and the callers that
// read the server's words (a duplicate key, a refused right) work with
// every server. The server's own words stay with the error.
#pragma once

#include <optional>
#include <string>

namespace ado {

// What the server sends about a failed statement, beside its text.
struct ServerError {
  std::string sqlState;
  std::string message;  // the server's primary text, in its language
  std::string table;
  std::string column;
  std::string constraint;
  std::string dataType;
};

// The English words for a failed statement; no value for a SQLSTATE not
// known here.
std::optional<std::string> EnglishStatementMessage(const ServerError& error);

// The English words for a login that the server refused with `sqlState`;
// no value for a SQLSTATE not known here.
std::optional<std::string> EnglishLoginRefusal(const std::string& sqlState, const std::string& user,
                                               const std::string& database);

// The first name that `message` puts in quotation marks of any language
// (»name«, "name", « name », „name“, ...); "" when there is none.
std::string FirstQuotedName(const std::string& message);

}  // namespace ado
