/*
 * Tests of the SQL text helpers and the error map that need no server. UseTarget takes a single
 * statement and gives the database a USE names, or nothing. SplitStatements gives begin/end
 * offsets into the batch, one span per top-level statement. NumberPlaceholders rewrites bare ?
 * marks as numbered $n parameters and reports how many it found. The error map turns a SQL state
 * and the server's message into an error number and a description.
 */
#include "ado/SqlText.h"

#include <gtest/gtest.h>

#include "ado/ErrorMap.h"
#include "ado/Constants.h"

using namespace ado;

// A name may stand bare, in brackets or in double quotes, after leading comments or line breaks
// and before a trailing semicolon. The keyword must end at a word boundary, so USER_X is no USE.
// More than one word after USE is refused.
TEST(SqlText, RecognisesUseStatements) {
  struct Case {
    const char* text;
    const char* name;  // nullptr: not a USE statement
  } cases[] = {
      {"USE master", "master"},     {"use [QVault];", "QVault"},   {"  /* go */ USE \"My Db\" ; ", "My Db"},
      {"\r\nUSE QVault;\r\n", "QVault"}, {"USER_X", nullptr},    {"USE a b", nullptr},
      {"SELECT 1", nullptr},        {"USE", nullptr},
  };
  for (const auto& c : cases) {
    auto name = UseTarget(c.text);
    if (c.name) {
      ASSERT_TRUE(name) << c.text;
      EXPECT_EQ(*name, c.name);
    } else {
      EXPECT_FALSE(name) << c.text;
    }
  }
}

TEST(SqlText, SplitsOnlyAtTopLevelSemicolons) {
  std::string sql =
      "SELECT 'a;b'; CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql;"
      " -- c;\n SELECT \"x;y\" /* ; */ FROM t";
  // Semicolons inside a quoted string, a dollar-quoted body, a line comment, a quoted identifier
  // or a block comment split nothing. Each span's end takes in its own semicolon, as the first
  // span shows.
  auto spans = SplitStatements(sql);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(sql.substr(spans[0].begin, spans[0].end - spans[0].begin), "SELECT 'a;b';");
  // The function's span still holds the semicolons of its body, so the split skipped them.
  EXPECT_NE(sql.substr(spans[1].begin, spans[1].end - spans[1].begin).find("END; $body$ LANGUAGE"), std::string::npos);
}

TEST(SqlText, NumbersPlaceholdersOutsideQuotes) {
  size_t count = 0;
  // Only the two bare marks are numbered, in order of appearance. The E'' string keeps its mark
  // because its escaped quote does not close it. Marks in quotes, comments and dollar quotes stay
  // too, and count comes out as 2.
  EXPECT_EQ(NumberPlaceholders("SELECT '?', \"?\", ? -- ?\n, E'\\'?', ?, $$?$$", count),
            "SELECT '?', \"?\", $1 -- ?\n, E'\\'?', $2, $$?$$");
  EXPECT_EQ(count, 2u);
}

TEST(ErrorMap, IdentityRefusalsAreToldAsTheOriginalServerTellsThem) {
  // For 428C9 the column name is taken out of the server's wording and put in single quotes in the
  // other phrasing. A text already in that phrasing passes through unchanged, as does a 23505
  // message.
  EXPECT_EQ(DescriptionForServerError("428C9", "cannot insert a non-DEFAULT value into column \"id\""),
            "Cannot insert explicit value for identity column 'id'.");
  EXPECT_EQ(DescriptionForServerError("428C9", "column \"id\" can only be updated to DEFAULT"),
            "Cannot update identity column 'id'.");
  EXPECT_EQ(DescriptionForServerError("428C9", "Cannot update identity column 'ID' of table 'DBList'."),
            "Cannot update identity column 'ID' of table 'DBList'.");
  EXPECT_EQ(DescriptionForServerError("23505", "duplicate key value violates unique constraint \"iwinusr\""),
            "duplicate key value violates unique constraint \"iwinusr\"");
  // A text with bytes that are no characters, said in words.
  EXPECT_EQ(DescriptionForServerError("22021", "invalid byte sequence for encoding \"UTF8\": 0xf6 0xdf"),
            "A text contains bytes that are no characters, which the database can't store: nothing of the statement "
            "was stored (invalid byte sequence for encoding \"UTF8\": 0xf6 0xdf).");
}

// Several states share one number: both 23503 and 23505 give errIntegrityViolation. Neighbouring
// states can part: 40001 and 40P01 differ, and 22001 gives errCommandFailed while 22021 gives
// errCannotConvertValue.
TEST(ErrorMap, SqlStatesMapToTheNumbersCallersTest) {
  EXPECT_EQ(ErrorNumberForSqlState("23505"), errIntegrityViolation);
  EXPECT_EQ(ErrorNumberForSqlState("22021"), errCannotConvertValue);
  EXPECT_EQ(ErrorNumberForSqlState("23503"), errIntegrityViolation);
  EXPECT_EQ(ErrorNumberForSqlState("40001"), errConcurrencyViolation);
  EXPECT_EQ(ErrorNumberForSqlState("40P01"), errConflictingChange);
  EXPECT_EQ(ErrorNumberForSqlState("28P01"), errLoginRefused);
  EXPECT_EQ(ErrorNumberForSqlState("42601"), errCommandFailed);
  EXPECT_EQ(ErrorNumberForSqlState("42501"), errPermissionDenied);
  EXPECT_EQ(ErrorNumberForSqlState("08006"), errCannotConnect);
  EXPECT_EQ(ErrorNumberForSqlState("22001"), errCommandFailed);
}
