/*
 * Undoes gzip, deflate and brotli content codings. For picks a decoder by an exact,
 * case-insensitive coding name. Each Decode call zeroes its counts and hands the input and output
 * room to zlib or brotli. It then reports how much of each was used and maps the library's result
 * to Going, Ended or Broken. A decoder keeps its stream state between calls, so the caller must
 * pass the unused input again on the next call.
 */
#include "inet/ContentDecoder.h"

#include <brotli/decode.h>
#include <strings.h>
#include <zlib.h>

namespace inet {

namespace {

// gzip, and deflate: zlib's format, or (as some servers send it, and
// browsers take it) bare deflate data without zlib's frame.
class ZlibDecoder : public ContentDecoder {
 public:
  // A gzip header is expected with 16 + MAX_WBITS and a zlib frame with MAX_WBITS. A failed init
  // leaves m_ready false, so every Decode returns Broken.
  explicit ZlibDecoder(bool gzip) : m_gzip(gzip) { m_ready = Init(m_gzip ? 16 + MAX_WBITS : MAX_WBITS) == Z_OK; }
  ~ZlibDecoder() override {
    if (m_ready) inflateEnd(&m_stream);
  }

  Step Decode(std::string_view in, char* out, size_t room, size_t& consumed, size_t& written) override {
    consumed = written = 0;
    if (!m_ready) return Step::Broken;
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    m_stream.avail_in = static_cast<uInt>(in.size());
    m_stream.next_out = reinterpret_cast<Bytef*>(out);
    m_stream.avail_out = static_cast<uInt>(room);
    int result = inflate(&m_stream, Z_NO_FLUSH);
    // The retry is taken only while no earlier call has used input, so the bare-deflate stream is
    // read from its first byte.
    if (result == Z_DATA_ERROR && !m_gzip && !m_started) {
      // No zlib frame: bare deflate data, read again from its start.
      inflateEnd(&m_stream);
      m_ready = Init(-MAX_WBITS) == Z_OK;
      if (!m_ready) return Step::Broken;
      m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
      m_stream.avail_in = static_cast<uInt>(in.size());
      m_stream.next_out = reinterpret_cast<Bytef*>(out);
      m_stream.avail_out = static_cast<uInt>(room);
      result = inflate(&m_stream, Z_NO_FLUSH);
    }
    // Counts come from what zlib left unused: 100 bytes in with avail_in 30 gives consumed 70.
    consumed = in.size() - m_stream.avail_in;
    written = room - m_stream.avail_out;
    // Once input is used, the bare-deflate fallback is closed for good.
    m_started = m_started || consumed > 0;
    if (result == Z_STREAM_END) return Step::Ended;
    // Z_BUF_ERROR: no progress was possible with this input or room.
    return result == Z_OK || result == Z_BUF_ERROR ? Step::Going : Step::Broken;
  }

 private:
  int Init(int windowBits) {
    // Zeroing the stream first keeps no pointers from an earlier stream that inflateEnd has freed.
    m_stream = z_stream{};
    return inflateInit2(&m_stream, windowBits);
  }

  bool m_gzip;
  bool m_ready = false;
  bool m_started = false;
  z_stream m_stream{};
};

class BrotliDecoder : public ContentDecoder {
 public:
  // If creation fails, m_state is null and Decode reports Broken.
  BrotliDecoder() : m_state(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)) {}
  ~BrotliDecoder() override {
    if (m_state) BrotliDecoderDestroyInstance(m_state);
  }

  Step Decode(std::string_view in, char* out, size_t room, size_t& consumed, size_t& written) override {
    consumed = written = 0;
    if (!m_state) return Step::Broken;
    size_t availableIn = in.size();
    const uint8_t* nextIn = reinterpret_cast<const uint8_t*>(in.data());
    size_t availableOut = room;
    uint8_t* nextOut = reinterpret_cast<uint8_t*>(out);
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(m_state, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    consumed = in.size() - availableIn;
    written = room - availableOut;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return Step::Ended;
    // Needing more input and needing more room both map to Going.
    return result == BROTLI_DECODER_RESULT_ERROR ? Step::Broken : Step::Going;
  }

 private:
  BrotliDecoderState* m_state;
};

}  // namespace

std::unique_ptr<ContentDecoder> ContentDecoder::For(std::string_view coding) {
  const auto is = [coding](const char* name) {
    const std::string_view n(name);
    // Lengths must match, so "gzipx" or a list such as "gzip, br" gets null.
    return coding.size() == n.size() && strncasecmp(coding.data(), name, n.size()) == 0;
  };
  if (is("gzip") || is("x-gzip")) return std::make_unique<ZlibDecoder>(true);
  if (is("deflate")) return std::make_unique<ZlibDecoder>(false);
  if (is("br")) return std::make_unique<BrotliDecoder>();
  return nullptr;
}

}  // namespace inet
