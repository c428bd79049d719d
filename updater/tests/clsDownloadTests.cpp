/*
 * Tests clsDownload against a scripted local HTTP server; a ScopedConnectTo mapping sends
 * update.example.test there. A Recorder takes the object's events, so tests can check their order,
 * the progress values and the numbered status lines. Its onProgress hook lets a test cancel, or
 * release the object, from inside an event. Fetch calls Downloadfile: a byte count of 0 asks for
 * the size, returned as text, and any other count fetches the body. After each call the tests read
 * LastBodyComplete, LastTransferBroken, LastFailure, LastFailureShown and LastProxyProblem. The
 * global IsEnglish chooses English or German for the status lines and the shown failures.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Global.h"
#include "clsDownload.h"
#include "inet/ConnectTo.h"
#include "inet/Waiting.h"
#include "inet/testing/ScriptedHttpServer.h"
#include "inet/testing/TestProxy.h"
#include "runtime/ErrorNumberOf.h"
#include "runtime/testing/ScopedEnv.h"

namespace verscout {
namespace {

using inet::ResponseHead;
using inet::steps::Bytes;
using inet::steps::Close;

// Records the events and status lines of a download object.
struct Recorder : clsDownloadEvents {
  // Events in order, as "State n", "Start size" or "Progress".
  std::vector<std::string> events;
  // The percentage and the byte count of each progress event.
  std::vector<std::pair<double, int32_t>> progress;
  std::vector<std::string> lines;
  // Called from each progress event with its Cancel flag, so a test can set that flag or act on
  // the object.
  std::function<void(bool& cancel)> onProgress;

  void Progresschanged(double& Progress, int32_t& size, bool& Cancel) override {
    progress.emplace_back(Progress, size);
    events.push_back("Progress");
    if (onProgress) onProgress(Cancel);
  }
  void Statechanged(int32_t& State) override { events.push_back("State " + std::to_string(State)); }
  void Startdownloading(int32_t& size) override { events.push_back("Start " + std::to_string(size)); }
  void AddStatusLine(const std::string& text) override { lines.push_back(text); }
};

class clsDownloadTest : public ::testing::Test {
 protected:
  // Reset for every test, because some tests switch IsEnglish to German part way through.
  void SetUp() override { IsEnglish = true; }
  inet::ScriptedHttpServer server;
  // Declared after server, so the server exists and has its port before the mapping is built from
  // it.
  inet::ScopedConnectTo mapping{{server.ConnectToEntry("update.example.test")}};
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  // Held by shared_ptr so that OwnerMayReleaseTheObjectFromAnEvent can drop the last reference
  // during a call.
  std::shared_ptr<clsDownload> download = std::make_shared<clsDownload>(recorder);

  std::string Fetch(const std::string& path, int32_t bytes = 1024) {
    // Every call sends "Download" as its User-Agent, which the first test checks.
    return download->Downloadfile("update.example.test" + path, bytes, "Download");
  }
};

TEST_F(clsDownloadTest, SizeQueryAnswersTheAnnouncedLengthOnly) {
  struct Case {
    const char* what;
    std::string head;
    const char* expected;
  };
  // Pushes the head past 1024 bytes, so the length must still be found beyond that point.
  const std::string manyHeaders = "X-Padding: " + std::string(1500, 'p');
  // Spaces around a lower-case length are trimmed ("77"). A status of 500, or a head without a
  // length, gives "0".
  for (const Case& c :
       {Case{"announced", ResponseHead(200, 2500), "2500"},
        Case{"lower-case header", "HTTP/1.1 200 OK\r\ncontent-length:  77 \r\n\r\n", "77"},
        Case{"status 500", ResponseHead(500, 2500), "0"}, Case{"no length", ResponseHead(200, std::nullopt), "0"},
        Case{"headers beyond 1024 bytes", ResponseHead(200, 2500, {manyHeaders}), "2500"}}) {
    SCOPED_TRACE(c.what);
    server.On("HEAD", "/4/data/QVUpdate.exe", {Bytes(c.head)});
    recorder->events.clear();
    EXPECT_EQ(Fetch("/4/data/QVUpdate.exe", 0), c.expected);
    // A size query raises only State 1: no transfer states, no progress and no status line.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"State 1"});
    EXPECT_TRUE(recorder->lines.empty());
  }
  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().Header("User-Agent"), "Download");
}

// Where HEAD tells no size (a server that knows only GET, an address signed
// for GET, a body compressed as it is sent), the size query takes it from
// a GET's head; a missing file is not asked for again.
TEST_F(clsDownloadTest, ASizeQueryThatHeadCannotAnswerTakesTheSizeFromAGet) {
  struct Case {
    const char* what;
    inet::Script head;
    inet::Script get;
    const char* size;
    size_t gets;
  };
  // A HEAD that gives no usable length is followed by one GET, whose head supplies the size "5". A
  // 404 on HEAD ends the query with "0" and no GET.
  for (const Case& c :
       {Case{"HEAD refused", inet::MethodNotAllowed(), inet::Response(200, "12345"), "5", 1},
        Case{"HEAD forbidden", inet::Response(403, "<Error>SignatureDoesNotMatch</Error>"),
             inet::Response(200, "12345"), "5", 1},
        Case{"HEAD without a length", {Bytes(ResponseHead(200, std::nullopt))}, inet::Response(200, "12345"), "5", 1},
        Case{"a missing file", inet::Response(404, ""), inet::Response(404, ""), "0", 0}}) {
    SCOPED_TRACE(c.what);
    server.On("HEAD", "/size", c.head);
    server.On("GET", "/size", c.get);
    const size_t before = server.CountRequests("GET", "/size");
    EXPECT_EQ(Fetch("/size", 0), c.size);
    EXPECT_EQ(server.CountRequests("GET", "/size") - before, c.gets);
    EXPECT_TRUE(recorder->lines.empty());
  }
}

TEST_F(clsDownloadTest, TransferRaisesOneProgressEventPerChunkAfterTheFirst) {
  struct Case {
    size_t size;
    std::vector<std::pair<double, int32_t>> progress;
  };
  // Chunks are 1024 bytes and the percentage is bytes / size * 100. For 2500 that is 1024 -> 40.96
  // and 2048 -> 81.92, with no event for the last 452 bytes. A 500-byte body raises none.
  for (const Case& c :
       {Case{500, {}}, Case{2048, {{50, 1024}, {100, 2048}}}, Case{2500, {{40.96, 1024}, {81.92, 2048}}}}) {
    SCOPED_TRACE(c.size);
    const std::string body = inet::PatternBytes(c.size);
    server.Serve("/4/data/QVUpdate.exe", body);
    recorder->events.clear();
    recorder->progress.clear();
    EXPECT_EQ(Fetch("/4/data/QVUpdate.exe"), body);
    EXPECT_TRUE(download->LastBodyComplete());
    ASSERT_EQ(recorder->progress.size(), c.progress.size());
    for (size_t i = 0; i < c.progress.size(); ++i) {
      EXPECT_DOUBLE_EQ(recorder->progress[i].first, c.progress[i].first);
      EXPECT_EQ(recorder->progress[i].second, c.progress[i].second);
    }
    // A transfer runs State 1, State 2, Start with the size, the progress events, then State 0.
    std::vector<std::string> expected{"State 1", "State 2", "Start " + std::to_string(c.size)};
    expected.insert(expected.end(), c.progress.size(), "Progress");
    expected.push_back("State 0");
    EXPECT_EQ(recorder->events, expected);
  }
  EXPECT_TRUE(recorder->lines.empty());
}

TEST_F(clsDownloadTest, PrefixIsDroppedInAnyCaseAndAUrlWithoutSlashIsAnError) {
  server.Serve("/ver.txt", "1|x|1234|QV");
  EXPECT_EQ(download->Downloadfile("HTTP://update.example.test/ver.txt", 1024, "Download"), "1|x|1234|QV");
  // Without a slash there is no path, and the call raises errInvalidProcedureCall.
  EXPECT_EQ(rt::ErrorNumberOf([&] { download->Downloadfile("update.example.test", 1024, "Download"); }),
            rt::errInvalidProcedureCall);
}

TEST_F(clsDownloadTest, NothingToFetchAddsItsNumberedLine) {
  struct Case {
    const char* what;
    std::string path;
    bool serverDown;
    const char* line;
  };
  for (const Case& c : {Case{"missing file", "/4/data/ver.txt", false, "#40502 Data is not accessible"},
                        Case{"missing probe", "/4/data/_FlagIsConnect", false, "#40555 No connection to web-server"},
                        Case{"server down", "/4/data/_flagisconnect", true, "#40555 No connection to web-server"}}) {
    SCOPED_TRACE(c.what);
    // The last case stops the server, so it is down for the rest of the test.
    if (c.serverDown) server.Stop();
    recorder->lines.clear();
    EXPECT_EQ(Fetch(c.path), "");
    EXPECT_EQ(recorder->lines, std::vector<std::string>{c.line});
  }
  IsEnglish = false;
  recorder->lines.clear();
  Fetch("/4/data/ver.txt");
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"#40502 Daten nicht abrufbar"});
}

TEST_F(clsDownloadTest, ABodyCutShortIsReturnedWithItsLine) {
  const std::string body = inet::PatternBytes(5000);
  // The server closes the connection after 3000 of the 5000 bytes its
  // answer announces.
  server.On("GET", "/short", {Bytes(ResponseHead(200, 5000) + body.substr(0, 3000)), Close()});
  // The 3000 bytes that arrived are returned, but marked incomplete and broken, with the byte
  // counts in the failure.
  EXPECT_EQ(Fetch("/short"), body.substr(0, 3000));
  EXPECT_FALSE(download->LastBodyComplete());
  EXPECT_TRUE(download->LastTransferBroken());
  EXPECT_EQ(download->LastFailure(), "the transfer ended after 3000 of 5000 bytes");
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"#40503 Not all data was being loaded"});
}

// The room for a body grows with what arrives, never with what a server
// announces.
TEST_F(clsDownloadTest, ALyingServerNeverMakesTheBodyOutgrowWhatArrives) {
  // The head announces 2,000,000,000 bytes but only 5000 arrive. The returned string's capacity is
  // held to at most one past kReserveCeiling, so the announced length never sizes the buffer.
  server.On("GET", "/lying", {Bytes(ResponseHead(200, 2000000000)), inet::steps::Pattern(5000), Close()});
  const std::string body = Fetch("/lying");
  EXPECT_EQ(body, inet::PatternBytes(5000));
  EXPECT_LE(body.capacity(), clsDownload::kReserveCeiling + 1);
  EXPECT_FALSE(download->LastBodyComplete());
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"#40503 Not all data was being loaded"});
}

TEST_F(clsDownloadTest, ACallWithoutSizeOrWholeBodySaysWhyForTheLog) {
  std::vector<std::string> manyHeaders;
  // 100 headers of about 1000 bytes each, giving a head of roughly 100 KB.
  for (int i = 0; i < 100; ++i) manyHeaders.push_back("X-H" + std::to_string(i) + ": " + std::string(1000, 'h'));
  inet::ScriptedHttpServer stopped;
  stopped.Stop();
  // The stopped server's port has no listener, so a redirect to this https address cannot be
  // followed.
  const std::string secure = "https://127.0.0.1:" + std::to_string(stopped.Port()) + "/file";
  struct Case {
    const char* what;
    std::string head;  // of the HEAD answer; the GET's answer follows it with the body
    std::string failure;
    std::string shown;  // in the German window
  };
  for (const Case& c :
       {Case{"a whole file", ResponseHead(200, 5), "", ""},
        Case{"a missing file", ResponseHead(404, 0), "the server answers status 404",
             "Der Server antwortet mit Status 404"},
        Case{"no length", ResponseHead(200, std::nullopt), "the server announces no length",
             "Der Server kündigt keine Länge an"},
        // The first "Content-Length:" of the head counts, wherever it stands.
        Case{"a length below zero", "HTTP/1.1 200 OK\r\nX-Note: content-length: -5\r\nContent-Length: 5\r\n\r\n",
             "the server announces a length of -5", "Der Server kündigt eine Länge von -5 an"},
        Case{"a redirect loop", ResponseHead(302, 0, {"Location: /file"}), "the server redirects in a loop",
             "Der Server leitet im Kreis weiter"},
        Case{"a huge header", ResponseHead(200, 5, manyHeaders), "the server's header is too large",
             "Der Kopf der Antwort des Servers ist zu groß"},
        // The address a redirect led to is named, with what failed there.
        Case{"a redirect to a server that is down", ResponseHead(302, 0, {"Location: " + secure}),
             "the server cannot be reached (redirected to " + secure + ")",
             "Der Server ist nicht erreichbar (umgeleitet nach " + secure + ")"}}) {
    SCOPED_TRACE(c.what);
    server.On("HEAD", "/file", {Bytes(c.head)});
    server.On("GET", "/file", {Bytes(c.head + "12345")});
    // The size query (0) and the transfer (1024) must report the same failure.
    for (int32_t bytes : {0, 1024}) {
      IsEnglish = true;
      Fetch("/file", bytes);
      EXPECT_EQ(download->LastFailure(), c.failure) << bytes;
      // In English the shown text is the failure with its first letter raised by 32 in ASCII, e.g.
      // "the server answers status 404" becomes "The server answers status 404"; it is empty when
      // nothing failed.
      EXPECT_EQ(download->LastFailureShown(), c.failure.empty() ? "" : char(c.failure[0] - 32) + c.failure.substr(1));
      IsEnglish = false;
      Fetch("/file", bytes);
      // The log's words stay English; the window's are German.
      EXPECT_EQ(download->LastFailure(), c.failure) << bytes;
      EXPECT_EQ(download->LastFailureShown(), c.shown) << bytes;
    }
  }
  server.Stop();
  EXPECT_EQ(Fetch("/file"), "");
  // Without any answer, the failure names the unreachable server with no redirect note.
  EXPECT_EQ(download->LastFailure(), "the server cannot be reached");
}

// A body in chunks without a length is read to its end; one that breaks
// off is no whole body, with its reason.
TEST_F(clsDownloadTest, ABodyInChunksIsReadToItsEnd) {
  const std::string body = inet::PatternBytes(5000);
  // The body is sent as chunks of 700 bytes with no length, and must still be read whole.
  server.On("GET", "/whole", inet::ChunkedResponse(body, 700));
  EXPECT_EQ(Fetch("/whole"), body);
  EXPECT_TRUE(download->LastBodyComplete());
  EXPECT_EQ(download->LastFailure(), "");

  inet::Script broken = inet::ChunkedResponse(body, 700);
  broken.resize(3);  // the head and two chunks
  broken.push_back(Close());
  server.On("GET", "/broken", broken);
  recorder->lines.clear();
  Fetch("/broken");
  EXPECT_FALSE(download->LastBodyComplete());
  EXPECT_EQ(download->LastFailure(), "the connection was broken off");
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"#40503 Not all data was being loaded"});
}

// A body compressed without being asked (gzip_static always, force-gzip):
// in memory (the version file) it is decoded, as a browser decodes a page,
// and whole when its transfer ends as it should; given to a sink (the
// update file) it is refused, never stored as the file.
TEST_F(clsDownloadTest, ABodyCompressedWithoutBeingAskedIsDecodedInMemoryAndRefusedForASink) {
  const std::string version = "1|Quorvelle|1235|QV|";
  const std::string gzip = inet::Gzip(version);
  struct Case {
    const char* what;
    inet::Script answer;
    const char* failure;  // "" for a whole body
  };
  for (const Case& c :
       {Case{"with its length", inet::Response(200, gzip, {"Content-Encoding: gzip"}), ""},
        Case{"in chunks", inet::ChunkedResponse(gzip, 4, {"Content-Encoding: gzip"}), ""},
        Case{"cut short",
             {Bytes(ResponseHead(200, gzip.size(), {"Content-Encoding: gzip"}) + gzip.substr(0, 15)), Close()},
             "the connection was broken off"},
        Case{"not compressed at all", inet::Response(200, version, {"Content-Encoding: gzip"}),
             "the server's compressed answer cannot be unpacked"}}) {
    SCOPED_TRACE(c.what);
    server.On("GET", "/ver.txt", c.answer);
    recorder->lines.clear();
    const std::string body = Fetch("/ver.txt");
    // !*c.failure is true only for the empty failure, i.e. the cases expected to give a whole
    // body.
    EXPECT_EQ(download->LastBodyComplete(), !*c.failure);
    EXPECT_EQ(download->LastFailure(), c.failure);
    if (!*c.failure) {
      EXPECT_EQ(body, version);
      EXPECT_TRUE(recorder->lines.empty());
    } else {
      EXPECT_EQ(recorder->lines, std::vector<std::string>{"#40503 Not all data was being loaded"});
    }
  }
  server.On("GET", "/QVUpdate.exe", inet::Response(200, gzip, {"Content-Encoding: gzip"}));
  recorder->lines.clear();
  std::string stored;
  // With a sink, a gzip answer is refused before any bytes are handed over: the call returns 0,
  // nothing is stored, and the line is #40502, not the short-body line.
  EXPECT_EQ(download->Downloadfile("update.example.test/QVUpdate.exe", 1024, "Download",
                                   [&](std::string_view bytes) {
                                     stored += bytes;
                                     return true;
                                   }),
            0u);
  EXPECT_EQ(stored, "");
  EXPECT_EQ(download->LastFailure(),
            "the server sends the file encoded as \"gzip\" without being asked; its bytes are not the file");
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"#40502 Data is not accessible"});
}

// An answer that came through a proxy names it: the server's own answer
// passed on, or the proxy's answer (or a SOCKS proxy's refusal) in the
// server's place, with the window's sentence for what the proxy did.
TEST_F(clsDownloadTest, AnAnswerThroughAProxySaysWhoGaveIt) {
  // The proxy forwards update.example.test to the scripted server and refuses
  // refused.example.test. A third host it cannot reach makes it answer 502 itself.
  inet::TestProxy proxy({server.ConnectToEntry("update.example.test")});
  proxy.Refuse("refused.example.test");
  const std::string name = proxy.Name();
  struct Case {
    const char* what;
    std::string scheme;  // of the proxy's address
    std::string host;
    std::string failure;
    std::string problem;
  };
  for (const Case& c : {Case{"the server's 404", "http://", "update.example.test",
                             "the server answers status 404 (through the proxy " + name + ")", ""},
                        Case{"refused by the proxy", "http://", "refused.example.test",
                             "the proxy " + name + " refuses access to the server (status 403)",
                             "The proxy " + name + " refuses access to the update server."},
                        Case{"a server the proxy cannot reach", "http://", "elsewhere.example.test",
                             "the proxy " + name + " answers status 502 in the server's place",
                             "The proxy " + name + " cannot reach the update server."},
                        Case{"refused by a SOCKS proxy", "socks5h://", "refused.example.test",
                             "the proxy " + name + " refuses the connection: ",
                             "The proxy " + name + " refuses access to the update server."}}) {
    SCOPED_TRACE(c.what);
    // The proxy is set through http_proxy for this case only; its scheme chooses an HTTP or a
    // SOCKS proxy.
    const rt::ScopedEnv through("http_proxy", c.scheme + name);
    download->Downloadfile(c.host + "/missing.txt", 1024, "Download");
    // A SOCKS proxy's refusal is followed by the transfer library's words.
    const bool wordsFollow = c.failure.ends_with(": ");
    // For the SOCKS case only the prefix is compared, because the library's own words follow it.
    EXPECT_EQ(wordsFollow ? download->LastFailure().substr(0, c.failure.size()) : download->LastFailure(), c.failure);
    // A problem is stated only when the proxy acted in the server's place; a 404 the server itself
    // gave leaves it empty.
    EXPECT_EQ(download->LastProxyProblem(), c.problem);
  }
}

TEST_F(clsDownloadTest, ABodyGivenToASinkArrivesAsInMemoryAndARefusingSinkStopsTheTransfer) {
  const std::string body = inet::PatternBytes(10 * 1024);
  server.Serve("/big", body);
  std::string taken;
  EXPECT_EQ(download->Downloadfile("update.example.test/big", 1024, "Download",
                                   [&](std::string_view bytes) {
                                     taken += bytes;
                                     return true;
                                   }),
            body.size());
  EXPECT_EQ(taken, body);
  EXPECT_TRUE(download->LastBodyComplete());
  // 10 KB in chunks of 1024 bytes gives 10 progress events.
  EXPECT_EQ(recorder->progress.size(), 10u);
  EXPECT_EQ(recorder->events.back(), "State 0");

  // A sink that cannot keep the third chunk (a full disk) ends the
  // transfer there, without the line of a short body.
  recorder->progress.clear();
  size_t chunks = 0;
  EXPECT_EQ(download->Downloadfile("update.example.test/big", 1024, "Download",
                                   [&](std::string_view) { return ++chunks < 3; }),
            2048u);
  EXPECT_EQ(recorder->progress.size(), 2u);
  EXPECT_FALSE(download->LastBodyComplete());
  EXPECT_EQ(download->LastFailure(), "the body could not be kept");
  EXPECT_TRUE(recorder->lines.empty());
}

TEST_F(clsDownloadTest, CancelInTheFirstProgressEventReturnsNothingAndAddsNoLine) {
  server.Serve("/big", inet::PatternBytes(10 * 1024));
  // Cancelling in the first event returns an empty body and adds no line, though the transfer
  // still ends with State 0.
  recorder->onProgress = [](bool& cancel) { cancel = true; };
  EXPECT_EQ(Fetch("/big"), "");
  EXPECT_EQ(recorder->progress.size(), 1u);
  EXPECT_FALSE(download->LastBodyComplete());
  EXPECT_TRUE(recorder->lines.empty());
  EXPECT_EQ(recorder->events.back(), "State 0");
}

// Milliseconds since `start`.
int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(clsDownloadTest, ASlowLineMovesTheProgressAndEndsBelowTheFloorWithItsReason) {
  // A floor of 1 KB/s over 2 s, so the test runs in seconds.
  inet::ScopedSpeedFloor floor({1024, 2});
  inet::Script slow{Bytes(ResponseHead(200, 5000))};
  for (int i = 0; i < 20; ++i) {
    slow.push_back(Bytes("ab"));
    slow.push_back(inet::steps::Pause(500));
  }
  server.On("HEAD", "/slow", {Bytes(ResponseHead(200, 5000))});
  server.On("GET", "/slow", slow);
  const auto start = std::chrono::steady_clock::now();
  const std::string body = Fetch("/slow");
  EXPECT_LT(MsSince(start), 8000);
  // What arrived is returned, as for any body cut short.
  std::string pairs;
  while (pairs.size() < body.size()) pairs += "ab";
  EXPECT_GE(body.size(), 2u);
  EXPECT_EQ(body, pairs);
  // The bar follows the bytes as they come, not a whole chunk later.
  ASSERT_FALSE(recorder->progress.empty());
  // The first progress event comes with fewer than 1024 bytes, so progress is not held back until
  // a full chunk.
  EXPECT_LT(recorder->progress.front().second, 1024);
  EXPECT_FALSE(download->LastBodyComplete());
  EXPECT_TRUE(download->LastTransferBroken());
  EXPECT_EQ(download->LastFailure(), "the transfer stays below 1024 bytes per second over 2 seconds");
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"#40503 Not all data was being loaded"});
}

TEST_F(clsDownloadTest, AWaitAbandonedThroughTheWaitHookEndsTheCallAsACancel) {
  struct Case {
    const char* what;
    int32_t bytes;
    const char* result;
  };
  // HEAD /file stalls for 20 s before its head, and GET /body stalls for 20 s after 3 bytes. Each
  // call can only end early through the wait hook.
  server.On("HEAD", "/file", {inet::steps::Pause(20000), Bytes(ResponseHead(200, 5000))});
  server.On("HEAD", "/body", {Bytes(ResponseHead(200, 5000))});
  server.On("GET", "/body", {Bytes(ResponseHead(200, 5000) + "abc"), inet::steps::Pause(20000)});
  for (const Case& c :
       {Case{"a size query waiting for the head", 0, "0"}, Case{"a transfer waiting for the body", 1024, ""}}) {
    SCOPED_TRACE(c.what);
    recorder->lines.clear();
    int calls = 0;
    // The hook allows four waits and refuses the fifth, so it must be called exactly 5 times. The
    // call then ends within 5 s, far short of the 20 s stall.
    inet::ScopedWaitHook hook([&calls] { return ++calls < 5; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Fetch(c.bytes == 0 ? "/file" : "/body", c.bytes), c.result);
    EXPECT_LT(MsSince(start), 5000);
    EXPECT_EQ(calls, 5);
    // An abandoned wait counts as a cancel: no failure text, no status line, and "0" or "" as the
    // result.
    EXPECT_EQ(download->LastFailure(), "");
    EXPECT_FALSE(download->LastBodyComplete());
    EXPECT_TRUE(recorder->lines.empty());
  }
}

TEST_F(clsDownloadTest, OwnerMayReleaseTheObjectFromAnEvent) {
  server.Serve("/big", inet::PatternBytes(4096));
  recorder->onProgress = [this](bool& cancel) {
    // The test drops its shared_ptr from inside the event; Downloadfile must still return
    // normally, and the weak pointer must show the object gone afterwards.
    download.reset();  // the owner lets go of it, as a closing window does
    cancel = true;
  };
  std::weak_ptr<clsDownload> watch = download;
  EXPECT_EQ(download->Downloadfile("update.example.test/big", 1024, "Download"), "");
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace verscout
