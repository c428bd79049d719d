#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "inet/ConnectTo.h"
#include "inet/WinInet.h"
#include "inet/testing/ScriptedHttpServer.h"
#include "inet/testing/TestAuthority.h"
#include "runtime/testing/ScopedEnv.h"
#include "runtime/testing/TemporaryFolder.h"

namespace inet {
namespace {

// A company's own certificate authority is trusted where the environment
// names it, as curl's own tool and OpenSSL's programs take it; each fault
// of a server's certificate has its own reason, with the address.
TEST(WinInetSecure, ACertificateIsTrustedWhereTheEnvironmentSaysAndEachFaultIsToldApart) {
  const rt::TemporaryFolder folder("qvinet-tls-");
  const TestAuthority company;
  const std::string companyFile = folder.Path("company.pem");
  company.WriteCertificate(companyFile);
  // A folder of certificates named by their hashes, as OpenSSL looks them up.
  const std::string companyFolder = folder.Path("certs");
  std::filesystem::create_directory(companyFolder);
  company.WriteCertificate(companyFolder + "/company.pem");
  const bool rehashed = std::system(("openssl rehash " + companyFolder + " >/dev/null 2>&1").c_str()) == 0;
  const TestAuthority stranger("Somebody Else's CA");
  ScriptedHttpServer good(company.Issue({"update.example.test"}));
  ScriptedHttpServer expired(company.Issue({"update.example.test"}, -30, -1));
  ScriptedHttpServer early(company.Issue({"update.example.test"}, 2, 30));
  ScriptedHttpServer otherHost(company.Issue({"other.example.test"}));
  ScriptedHttpServer unknown(stranger.Issue({"update.example.test"}));
  for (ScriptedHttpServer* server : {&good, &expired, &early, &otherHost, &unknown}) {
    server->On("GET", "/ver.txt", Response(200, "1|Quorvelle|1235|QV|"));
  }
  // Whatever the machine's environment says of trust, the cases say it here.
  const rt::ScopedEnv noFile("SSL_CERT_FILE", nullptr);
  const rt::ScopedEnv noFolder("SSL_CERT_DIR", nullptr);
  const rt::ScopedEnv noBundle("CURL_CA_BUNDLE", nullptr);
  struct Case {
    const char* what;
    ScriptedHttpServer* server;
    const char* variable;  // that names the company's authority; null for none
    uint32_t reason;
  };
  for (const Case& c :
       {Case{"trusted through SSL_CERT_FILE", &good, "SSL_CERT_FILE", ERROR_SUCCESS},
        Case{"trusted through CURL_CA_BUNDLE", &good, "CURL_CA_BUNDLE", ERROR_SUCCESS},
        Case{"trusted through SSL_CERT_DIR", &good, "SSL_CERT_DIR", ERROR_SUCCESS},
        Case{"the company's authority not named", &good, nullptr, ERROR_INTERNET_INVALID_CA},
        Case{"expired", &expired, "SSL_CERT_FILE", ERROR_INTERNET_SEC_CERT_DATE_INVALID},
        Case{"not valid yet", &early, "SSL_CERT_FILE", ERROR_INTERNET_SEC_CERT_DATE_INVALID},
        Case{"made out for another host", &otherHost, "SSL_CERT_FILE", ERROR_INTERNET_SEC_CERT_CN_INVALID},
        Case{"issued by an authority nobody named", &unknown, "SSL_CERT_FILE", ERROR_INTERNET_INVALID_CA}}) {
    SCOPED_TRACE(c.what);
    const bool folderOfThem = c.variable && std::string(c.variable) == "SSL_CERT_DIR";
    if (folderOfThem && !rehashed) {
      ADD_FAILURE() << "openssl rehash did not run";
      continue;
    }
    std::optional<rt::ScopedEnv> trust;
    if (c.variable) trust.emplace(c.variable, folderOfThem ? companyFolder : companyFile);
    const ScopedConnectTo mapping({c.server->ConnectToEntry("update.example.test", 443)});
    const HINTERNET session = InternetOpenA("Download", INTERNET_OPEN_TYPE_DIRECT, "", "", 0);
    const std::string url = "https://update.example.test/ver.txt";
    const HINTERNET file = InternetOpenUrlA(session, url, "", 0, 0);
    if (c.reason == ERROR_SUCCESS) {
      ASSERT_NE(file, kNoHandle) << GetLastError() << " " << LastFailureDetail().words;
      char body[64];
      uint32_t got = 0;
      EXPECT_EQ(InternetReadFile(file, body, sizeof body, &got), TRUE);
      EXPECT_EQ(std::string(body, got), "1|Quorvelle|1235|QV|");
    } else {
      EXPECT_EQ(file, kNoHandle);
      EXPECT_EQ(GetLastError(), c.reason) << LastFailureDetail().words;
      EXPECT_EQ(LastFailureDetail().address, url);
    }
    InternetCloseHandle(session);
  }
}

}  // namespace
}  // namespace inet
