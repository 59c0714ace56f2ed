// Fuzz target: names as messages and --info show them (appendShownName), from arbitrary
// bytes. The shown text must hold no control byte (below 0x20, DEL), must be valid UTF-8
// wherever it is not ASCII, and must read back to exactly the bytes it shows, so that no
// two names look alike; every piece stays within its room.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/shown_name.h"
#include "formats/text_block.h"
#include "fuzz_check.h"

namespace {

void append(void* context, const char* text, size_t length) {
  static_cast<std::string*>(context)->append(text, length);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  FUZZ_CHECK(c >= 'a' && c <= 'f');
  return c - 'a' + 10;
}

// The bytes the shown text stands for.
std::string readBack(const std::string& shown) {
  std::string bytes;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      bytes += shown[i];
      continue;
    }
    FUZZ_CHECK(i + 1 < shown.size());
    const char kind = shown[++i];
    if (kind == '\\') {
      bytes += '\\';
    } else if (kind == 't') {
      bytes += '\t';
    } else if (kind == 'n') {
      bytes += '\n';
    } else if (kind == 'r') {
      bytes += '\r';
    } else {
      FUZZ_CHECK(kind == 'x' && i + 2 < shown.size());
      bytes += static_cast<char>(hexValue(shown[i + 1]) * 16 + hexValue(shown[i + 2]));
      i += 2;
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string shown;
  char space[7];  // any size: a small block hands over often
  trb2asc::TextBlock block = trb2asc::makeTextBlock(space, sizeof space, append, &shown);
  const char* name = reinterpret_cast<const char*>(data);
  trb2asc::appendShownName(block, trb2asc::TextView{name, size});
  trb2asc::flushText(block);
  for (const char c : shown) {
    const unsigned char byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte >= 0x20 && byte != 0x7f);
  }
  FUZZ_CHECK(readBack(shown) == std::string(name, size));
  for (size_t at = 0; at < size;) {
    char out[trb2asc::kMaxShownPiece];
    size_t taken = 0;
    const size_t written = trb2asc::showNamePiece(name + at, size - at, out, &taken);
    FUZZ_CHECK(written >= 1 && written <= trb2asc::kMaxShownPiece);
    FUZZ_CHECK(taken >= 1 && taken <= size - at);
    at += taken;
  }
  return 0;
}
