#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "inet/ConnectTo.h"
#include "inet/WinInet.h"
#include "inet/testing/ScriptedHttpServer.h"
#include "inet/testing/TestAuthority.h"
#include "inet/testing/TestProxy.h"
#include "runtime/testing/ScopedEnv.h"
#include "runtime/testing/TemporaryFolder.h"

namespace inet {
namespace {

constexpr const char* kVersion = "1|Quorvelle|1235|QV|";

// What a preconfigured session got for an address.
struct Answer {
  bool opened = false;
  std::string status;
  std::string length;  // the Content-Length header, "" for none
  std::string body;
  AnswerOrigin origin;
  uint32_t reason = ERROR_SUCCESS;  // when it did not open
  FailureDetail detail;
};

// The update server as a company reaches it: its http address redirects to
// https (a certificate of the company's own authority, which the
// environment names); a proxy of the tests' own, and another one, on the
// way. The environment's proxy variables are the cases'.
class WinInetTunnel : public ::testing::Test {
 protected:
  WinInetTunnel() {
    company.WriteCertificate(folder.Path("company.pem"));
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY", "SSL_CERT_DIR", "CURL_CA_BUNDLE"}) {
      Set(name, nullptr);
    }
    Set("SSL_CERT_FILE", folder.Path("company.pem").c_str());
    plain.On("GET", "/v4/data/ver.txt", Redirect(301, "https://update.example.test/v4/data/ver.txt"));
    secure.On("GET", "/v4/data/ver.txt", Response(200, kVersion));
  }
  ~WinInetTunnel() override { environment.clear(); }

  void Set(const char* name, const char* value) { environment.push_back(std::make_unique<rt::ScopedEnv>(name, value)); }

  Answer Fetch(const std::string& url) {
    Answer answer;
    const HINTERNET session = InternetOpenA("Download", INTERNET_OPEN_TYPE_PRECONFIG, "", "", 0);
    const HINTERNET file = InternetOpenUrlA(session, url, "", INTERNET_FLAG_RELOAD, 0);
    answer.opened = file != kNoHandle;
    if (!answer.opened) {
      answer.reason = GetLastError();
      answer.detail = LastFailureDetail();
    } else {
      const auto query = [file](uint32_t level) {
        char text[256];
        uint32_t length = sizeof text;
        return HttpQueryInfoA(file, level, text, &length, nullptr) ? std::string(text, length) : std::string();
      };
      answer.status = query(HTTP_QUERY_STATUS_CODE);
      answer.length = query(HTTP_QUERY_CONTENT_LENGTH);
      char buffer[1024];
      uint32_t got = 0;
      while (InternetReadFile(file, buffer, sizeof buffer, &got) && got > 0) answer.body.append(buffer, got);
      answer.origin = AnswerOriginOf(file);
    }
    InternetCloseHandle(session);
    return answer;
  }

  const rt::TemporaryFolder folder{"qvinet-tunnel-"};
  const TestAuthority company;
  ScriptedHttpServer secure{company.Issue({"update.example.test"})};
  ScriptedHttpServer plain;
  const std::vector<std::string> entries{plain.ConnectToEntry("update.example.test", 80),
                                         secure.ConnectToEntry("update.example.test", 443)};
  // Direct connections reach the same servers.
  const ScopedConnectTo mapping{entries};
  TestProxy proxy{entries};
  TestProxy other{entries};
  std::vector<std::unique_ptr<rt::ScopedEnv>> environment;
};

// Through the tunnel the answer is the server's, never the proxy's
// "200 Connection established"; each address takes the proxy of its own
// scheme, in either spelling of its variable.
TEST_F(WinInetTunnel, TheAnswerIsTheServersAndEachAddressTakesTheProxyOfItsScheme) {
  const std::string http = "http://update.example.test/v4/data/ver.txt";
  const std::string https = "https://update.example.test/v4/data/ver.txt";
  const std::string get = "GET " + http;
  const std::string connect = "CONNECT update.example.test:443";
  const std::string viaProxy = "http://" + proxy.Name();
  const std::string viaOther = "http://" + other.Name();
  using Requests = std::vector<std::string>;
  struct Case {
    const char* what;
    std::map<std::string, std::string> variables;
    std::string url;
    Requests proxySees;
    Requests otherSees;
    std::string answeredThrough;  // the proxy of the last hop
  };
  for (const Case& c :
       {Case{"redirected to https, http_proxy alone",
             {{"http_proxy", viaProxy}},
             http,
             {get, connect},
             {},
             proxy.Name()},
        Case{"redirected to https, HTTP_PROXY alone",
             {{"HTTP_PROXY", viaProxy}},
             http,
             {get, connect},
             {},
             proxy.Name()},
        Case{"redirected, http_proxy and https_proxy",
             {{"http_proxy", viaOther}, {"https_proxy", viaProxy}},
             http,
             {connect},
             {get},
             proxy.Name()},
        Case{"https, HTTPS_PROXY",
             {{"HTTPS_PROXY", viaProxy}, {"http_proxy", viaOther}},
             https,
             {connect},
             {},
             proxy.Name()},
        Case{"redirected, ALL_PROXY", {{"ALL_PROXY", viaProxy}}, http, {get, connect}, {}, proxy.Name()},
        Case{"redirected, a SOCKS proxy in ALL_PROXY",
             {{"ALL_PROXY", "socks5h://" + proxy.Name()}},
             http,
             {"SOCKS update.example.test:80", "SOCKS update.example.test:443"},
             {},
             proxy.Name()},
        Case{"redirected, all_proxy below http_proxy",
             {{"all_proxy", viaProxy}, {"http_proxy", viaOther}},
             http,
             {connect},
             {get},
             proxy.Name()},
        Case{"no_proxy names the host", {{"http_proxy", viaProxy}, {"no_proxy", ".example.test"}}, http, {}, {}, ""}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<rt::ScopedEnv>> variables;
    for (const auto& [name, value] : c.variables)
      variables.push_back(std::make_unique<rt::ScopedEnv>(name.c_str(), value));
    const size_t proxyBefore = proxy.Requests().size();
    const size_t otherBefore = other.Requests().size();
    const size_t secureBefore = secure.CountRequests("GET", "/v4/data/ver.txt");
    const Answer answer = Fetch(c.url);
    ASSERT_TRUE(answer.opened) << answer.reason << " " << answer.detail.words;
    EXPECT_EQ(answer.status, "200");
    EXPECT_EQ(answer.length, "20");
    EXPECT_EQ(answer.body, kVersion);
    EXPECT_EQ(answer.origin.proxy, c.answeredThrough);
    EXPECT_FALSE(answer.origin.fromProxy);
    const Requests proxySaw = proxy.Requests();
    const Requests otherSaw = other.Requests();
    EXPECT_EQ(Requests(proxySaw.begin() + static_cast<long>(proxyBefore), proxySaw.end()), c.proxySees);
    EXPECT_EQ(Requests(otherSaw.begin() + static_cast<long>(otherBefore), otherSaw.end()), c.otherSees);
    EXPECT_EQ(secure.CountRequests("GET", "/v4/data/ver.txt") - secureBefore, 1u);
  }
}

// A proxy that refuses, or asks for a login, answers in the server's
// place: its status is the answer, told as the proxy's own; the server's
// own refusal through a proxy is the server's, with the proxy named.
TEST_F(WinInetTunnel, AProxyThatRefusesAnswersInTheServersPlace) {
  // A company's squid that denies an address: its page says it is its own.
  ScriptedHttpServer squid;
  squid.On("GET", "http://update.example.test/v4/data/ver.txt",
           Response(403, "<html>Access Denied</html>", {"X-Squid-Error: ERR_ACCESS_DENIED 0", "Server: squid/5.7"}));
  plain.On("GET", "/v4/data/denied.txt", Response(403, "<html>the server's own refusal</html>"));
  TestProxy refusing(entries);
  refusing.Refuse("update.example.test");
  TestProxy asking(entries);
  asking.RequireLogin("anna", "s3cret");
  const std::string http = "http://update.example.test/v4/data/ver.txt";
  const std::string https = "https://update.example.test/v4/data/ver.txt";
  const std::string squidName = "127.0.0.1:" + std::to_string(squid.Port());
  struct Case {
    const char* what;
    std::map<std::string, std::string> variables;
    std::string url;
    const char* status;
    std::string proxyName;  // of the answer's hop
    bool fromProxy;
  };
  for (const Case& c :
       {Case{"a tunnel refused", {{"https_proxy", "http://" + refusing.Name()}}, https, "403", refusing.Name(), true},
        Case{"a redirect into a refused tunnel",
             {{"http_proxy", "http://" + proxy.Name()}, {"https_proxy", "http://" + refusing.Name()}},
             http,
             "403",
             refusing.Name(),
             true},
        Case{"a tunnel without the login",
             {{"http_proxy", "http://" + asking.Name()}},
             https,
             "407",
             asking.Name(),
             true},
        Case{"a tunnel with the login",
             {{"http_proxy", "http://anna:s3cret@" + asking.Name()}},
             https,
             "200",
             asking.Name(),
             false},
        Case{"a plain request refused by squid", {{"http_proxy", "http://" + squidName}}, http, "403", squidName, true},
        Case{"the server's own refusal",
             {{"http_proxy", "http://" + proxy.Name()}},
             "http://update.example.test/v4/data/denied.txt",
             "403",
             proxy.Name(),
             false}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<rt::ScopedEnv>> variables;
    for (const auto& [name, value] : c.variables)
      variables.push_back(std::make_unique<rt::ScopedEnv>(name.c_str(), value));
    const Answer answer = Fetch(c.url);
    ASSERT_TRUE(answer.opened) << answer.reason << " " << answer.detail.words;
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.origin.proxy, c.proxyName);
    EXPECT_EQ(answer.origin.fromProxy, c.fromProxy);
    if (std::string(c.status) == "200") {
      EXPECT_EQ(answer.body, kVersion);
    }
  }
  EXPECT_EQ(Fetch(https).origin.proxy, "") << "a direct answer names no proxy";

  // A SOCKS proxy that refuses: no answer at all, the proxy named.
  const rt::ScopedEnv socks("ALL_PROXY", "socks5h://" + refusing.Name());
  const Answer refused = Fetch(https);
  EXPECT_FALSE(refused.opened);
  EXPECT_EQ(refused.reason, ERROR_INTERNET_PROXY_REFUSED) << refused.detail.words;
  EXPECT_EQ(refused.detail.proxy, refusing.Name());
}

}  // namespace
}  // namespace inet
