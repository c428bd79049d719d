// Undoes a body's content coding (gzip, x-gzip, deflate, br) as its bytes
// are read: it decodes only as much as the reader has room for, so a body
// that grows a thousandfold as it is decoded never takes more memory than
// the reader's buffer. Private to the layer; zlib and brotli stay in the
// source.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace inet {

class ContentDecoder {
 public:
  virtual ~ContentDecoder() = default;

  // A decoder for the coding a Content-Encoding header names; null for
  // one the layer does not know (or a list of several).
  static std::unique_ptr<ContentDecoder> For(std::string_view coding);

  enum class Step { Going, Ended, Broken };
  // Decodes from `in` into `out` (room for `room` bytes): `consumed` bytes
  // of the input are used up, `written` bytes of output made. Ended once
  // the coded stream has ended; Broken when it is no such stream.
  virtual Step Decode(std::string_view in, char* out, size_t room, size_t& consumed, size_t& written) = 0;
};

}  // namespace inet
