// The English words for what a server that speaks another language says.
#include <gtest/gtest.h>

#include "ado/ServerMessages.h"

using namespace ado;

// Each message puts the name between a different pair of quotation marks. Spaces inside the marks
// are dropped, as the second case shows. The last message has no quotation marks and yields an
// empty string.
TEST(ServerMessages, NamesAreFoundInTheQuotationMarksOfEveryLanguage) {
  const struct {
    const char* message;
    const char* name;
  } cases[] = {
      {"Relation \xc2\xbbkonfig\xc2\xab existiert nicht", "konfig"},
      {"la relation \xc2\xab konfig \xc2\xbb n'existe pas", "konfig"},
      {"relation \"konfig\" does not exist", "konfig"},
      {"la relaci\xc3\xb3n \xc2\xab"
       "konfig\xc2\xbb no existe",
       "konfig"},
      {"\xe2\x80\x9e"
       "konfig\xe2\x80\x9c",
       "konfig"},
      {"keine Berechtigung f\xc3\xbcr Tabelle benutzer", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstQuotedName(c.message), c.name) << c.message;
}

// The English text comes from the SQL state together with the other fields of the ServerError. For
// 23505 the constraint name comes from a field of its own. For 42501, where no field carries the
// table, the name comes from the end of the message.
TEST(ServerMessages, StatementsAreToldFromTheirStateAndTheNamesTheServerSends) {
  const struct {
    ServerError error;
    std::string english;
  } cases[] = {
      {{"23505", "doppelter Schl\xc3\xbcsselwert verletzt Unique-Constraint \xc2\xbbiwinusr\xc2\xab", "benutzer", "",
        "iwinusr", ""},
       "duplicate key value violates unique constraint \"iwinusr\""},
      {{"42501", "keine Berechtigung f\xc3\xbcr Tabelle benutzer", "", "", "", ""}, "permission denied for benutzer"},
      {{"42P01", "Relation \xc2\xbbkonfig\xc2\xab existiert nicht", "", "", "", ""},
       "relation \"konfig\" does not exist"},
      {{"22P05", "Zeichen mit Byte-Folge 0xe2 0x80 0xa2 ...", "", "", "", ""},
       "a character of the text has no equivalent in encoding of the database"},
  };
  for (const auto& c : cases) EXPECT_EQ(EnglishStatementMessage(c.error), c.english) << c.error.sqlState;
  // A state the function does not know yields no English text, a false result.
  EXPECT_FALSE(EnglishStatementMessage({"XX999", "?", "", "", "", ""}));
  // A login refusal takes the state, the login and the database. For 3D000 the text names the
  // database.
  EXPECT_EQ(EnglishLoginRefusal("3D000", "kim", "QVault"), "database \"QVault\" does not exist");
}
