/*
 * Builds English wording for server errors from the SQLSTATE when the server speaks another
 * language. EnglishStatementMessage maps a failed statement's SQLSTATE to fixed English text and
 * fills in names. It takes them from the server's separate fields where sent, and otherwise from
 * the localized message through FirstQuotedName or LastWord. EnglishLoginRefusal does the same for
 * refused logins, using the user and database the caller passes. Both give no value for a SQLSTATE
 * they do not list, leaving the fallback to the caller.
 */
#include "ado/ServerMessages.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ado {

namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The last word of the server's text ('keine Berechtigung für Tabelle
// benutzer': the object a right was refused on).
std::string LastWord(const std::string& message) {
  // Trailing blanks and periods are skipped; a message that is empty or holds only those gives "".
  size_t end = message.find_last_not_of(" .");
  if (end == std::string::npos) return "";
  // Takes the text after the last blank before end: "permission denied for table users." gives
  // "users", and a single word gives the whole of it.
  const size_t begin = message.find_last_of(' ', end);
  return message.substr(begin == std::string::npos ? 0 : begin + 1,
                        end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

// The name the server sends in its field, else the first it quotes.
std::string NameOr(const std::string& field, const std::string& message) {
  // The field wins whenever the server sent one; the message is searched only when it is empty.
  return field.empty() ? FirstQuotedName(message) : field;
}

}  // namespace

std::string FirstQuotedName(const std::string& message) {
  static constexpr std::array<std::string_view, 8> kOpening{
      "\"", "\xc2\xbb", "\xc2\xab", "\xe2\x80\x9e", "\xe2\x80\x9c", "\xe2\x80\x9a", "\xe2\x80\x98", "'"};
  static constexpr std::array<std::string_view, 8> kClosing{
      "\"", "\xc2\xab", "\xc2\xbb", "\xe2\x80\x9c", "\xe2\x80\x9d", "\xe2\x80\x98", "\xe2\x80\x99", "'"};
  // The earliest opening mark of any kind wins; its byte length is kept because the marks take one
  // to three bytes.
  size_t open = std::string::npos, openLength = 0;
  for (std::string_view mark : kOpening) {
    const size_t at = message.find(mark);
    if (at < open) {
      open = at;
      openLength = mark.size();
    }
  }
  if (open == std::string::npos) return "";
  const size_t begin = open + openLength;
  size_t close = std::string::npos;
  // The closing mark is the nearest of any kind after the opening one, not necessarily its
  // partner; close stays npos only when none follows.
  for (std::string_view mark : kClosing) close = std::min(close, message.find(mark, begin));
  if (close == std::string::npos) return "";
  std::string name = message.substr(begin, close - begin);
  // « nom »: the blanks inside the marks belong to them.
  while (!name.empty() && (name.front() == ' ' || name.back() == ' ')) {
    name.erase(name.front() == ' ' ? 0 : name.size() - 1, 1);
  }
  return name;
}

std::optional<std::string> EnglishStatementMessage(const ServerError& e) {
  const std::string& s = e.sqlState;
  const std::string& m = e.message;
  if (s == "23505") return "duplicate key value violates unique constraint " + Quoted(NameOr(e.constraint, m));
  if (s == "23503") {
    // The table name comes only from the server's field, with no fallback to the message, so an
    // empty field gives "".
    return "a change on table " + Quoted(e.table) + " violates foreign key constraint " +
           Quoted(NameOr(e.constraint, m));
  }
  if (s == "23502") {
    return "null value in column " + Quoted(NameOr(e.column, m)) + " of relation " + Quoted(e.table) +
           " violates not-null constraint";
  }
  if (s == "23514") {
    return "new row for relation " + Quoted(e.table) + " violates check constraint " + Quoted(NameOr(e.constraint, m));
  }
  if (s == "22001") return std::string("value too long for its column's type");
  if (s == "22003") return std::string("value out of range for its type");
  if (s == "22P02") return std::string("invalid input syntax for the value's type");
  if (s == "22007" || s == "22008") return std::string("invalid date or time value");
  if (s == "22P05" || s == "22021") {
    return std::string("a character of the text has no equivalent in encoding of the database");
  }
  if (s == "25006") return std::string("cannot execute the statement in a read-only transaction");
  if (s == "25P02") {
    return std::string("current transaction is aborted, commands ignored until end of transaction block");
  }
  if (s == "40001") return std::string("could not serialize access due to concurrent update");
  if (s == "40P01") return std::string("deadlock detected");
  // The object a right was refused on is read as the message's last word, not from a field.
  if (s == "42501") return "permission denied for " + LastWord(m);
  if (s == "42601") return std::string("syntax error");
  if (s == "42P01") return "relation " + Quoted(NameOr(e.table, m)) + " does not exist";
  if (s == "42703") return "column " + Quoted(NameOr(e.column, m)) + " does not exist";
  if (s == "42P07") return "relation " + Quoted(NameOr(e.table, m)) + " already exists";
  if (s == "42701") return "column " + Quoted(NameOr(e.column, m)) + " already exists";
  // These codes take their name only from the message's first quoted name.
  if (s == "42710") return "object " + Quoted(FirstQuotedName(m)) + " already exists";
  if (s == "42883") return std::string("function does not exist");
  if (s == "3D000") return "database " + Quoted(FirstQuotedName(m)) + " does not exist";
  if (s == "3F000") return "schema " + Quoted(FirstQuotedName(m)) + " does not exist";
  if (s == "55006") return "database " + Quoted(FirstQuotedName(m)) + " is being accessed by other users";
  if (s == "55P03") return std::string("could not obtain lock");
  if (s == "57014") return std::string("canceling statement due to statement timeout");
  if (s == "57P01") return std::string("terminating connection due to administrator command");
  if (s == "53300") return std::string("sorry, too many clients already");
  if (s == "0A000") return std::string("feature not supported");
  // The wording matches what DescriptionForServerError looks for under 428C9, so it is still
  // turned into the identity column text.
  if (s == "428C9") return "cannot insert a non-DEFAULT value into column " + Quoted(NameOr(e.column, m));
  return std::nullopt;
}

std::optional<std::string> EnglishLoginRefusal(const std::string& sqlState, const std::string& user,
                                               const std::string& database) {
  if (sqlState == "28P01") return "password authentication failed for user " + Quoted(user);
  if (sqlState == "28000") {
    // SQLSTATE 28000 covers several causes, so the text lists them rather than picking one.
    return "the login " + Quoted(user) +
           " is refused: the server has no such role, the role may not log in, or it may not log in from this "
           "computer";
  }
  if (sqlState == "3D000") return "database " + Quoted(database) + " does not exist";
  if (sqlState == "42501") return "permission denied for database " + Quoted(database);
  if (sqlState == "53300") return std::string("sorry, too many clients already");
  if (sqlState == "57P03") return std::string("the database system is starting up");
  if (sqlState == "57P01") return std::string("terminating connection due to administrator command");
  return std::nullopt;
}

}  // namespace ado
