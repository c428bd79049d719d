// Why a transfer of the download class got no size or no whole body, in a
// few words: in English for the log, and in the assistant's language for
// the window's status list.
#pragma once

#include <cstdint>
#include <string>

namespace verscout {

struct Reason {
  std::string english;
  std::string german;

  bool Empty() const { return english.empty(); }
  // The words in the assistant's language, as a line of the status list
  // (beginning with a capital letter).
  std::string Shown() const;
};

// The words for a reason of the internet layer (inet/WinInet.h), for a
// transfer that was asked for `address` (with "http://"); the layer's
// LastFailureDetail says where the transfer had got to.
Reason ReasonOfLayer(uint32_t layerReason, const std::string& address);

// The words for an answer that is no file: its status, through the proxy
// `proxy` ("host:port", "" for none), that answered `fromProxy` itself.
Reason ReasonOfStatus(const std::string& status, const std::string& proxy, bool fromProxy);

// The window's sentence (in the assistant's language) for an answer that
// the proxy `proxy` gave itself, with `status`.
std::string ProxyProblemOfStatus(const std::string& status, const std::string& proxy);

}  // namespace verscout
