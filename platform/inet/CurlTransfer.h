// One HTTP exchange of the internet layer, carried out by libcurl: sent
// when started, answered with the final response's status and headers, its
// body read in parts of any size. The body streams: curl is driven only
// while the reader waits for bytes, and pauses when a megabyte is buffered
// ahead of the reader. Its waits call the wait hook and watch the speed
// floor (inet/Waiting.h). Redirects are followed here, one hop after the
// other, so that each hop goes through the proxy of its own address (an
// http address that redirects to https reaches the https server through
// the https proxy). Through a proxy's tunnel the answer is the server's;
// a tunnel the proxy refuses is answered by the proxy's status. Private to
// the layer; curl stays in the source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inet/WinInet.h"

namespace inet {

struct TransferRequest {
  std::string url;                   // "http://host:port/path"
  std::string method;                // "GET", "HEAD", ...
  std::string agent;                 // User-Agent
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // request body (optional data)
  bool noProxy = false;
  std::string proxy;        // "" = as the environment says (unless noProxy)
  std::string proxyBypass;  // hosts that go direct
  bool followRedirects = true;
  // A body sent with a content coding (gzip, deflate, br) that nobody
  // asked for arrives decoded, as it is read; none is asked for.
  bool decode = false;
};

class CurlTransfer {
 public:
  explicit CurlTransfer(TransferRequest request);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Sends the request and waits for the final response's head. Returns the
  // layer's reason of failure, 0 (ERROR_SUCCESS) when a response came.
  uint32_t Start();

  // The final response: status code, status line and header lines as they
  // came (without their line ends).
  int32_t Status() const;
  const std::vector<std::string>& HeaderLines() const;

  // Copies up to `count` bytes of the body (decoded where it is to be): all
  // of them, or what has arrived once it waited a moment for the rest, or
  // fewer at its end; 0 once the body has ended or the transfer was given
  // up (see Failure).
  uint32_t Read(char* buffer, uint32_t count);
  // The layer's reason when it gave the transfer up (too slow, abandoned
  // through the wait hook); ERROR_SUCCESS otherwise.
  uint32_t Failure() const;
  // Where the transfer had got to, its proxy and curl's words of its failure.
  FailureDetail Detail() const;
  // The proxy of the answer's hop and whether the answer is the proxy's own.
  AnswerOrigin Origin() const;

 private:
  uint32_t ReadRaw(char* buffer, uint32_t count);
  uint32_t ReadDecoded(char* buffer, uint32_t count);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace inet
