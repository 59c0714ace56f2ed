// A text block whose sink appends to a string, for the tests of the format writers.
#ifndef TRB2ASC_TESTS_TEXT_CAPTURE_H_
#define TRB2ASC_TESTS_TEXT_CAPTURE_H_

#include <stddef.h>

#include <string>
#include <vector>

#include "formats/text_block.h"

// Runs write(block) on a block of `capacity` bytes (small by default, so that long
// outputs go through many hand-overs), after `offset` bytes of filler that are handed
// over but not returned (so that the writer's text starts at any place in the block), and
// returns all the writer's text, flushed.
template <typename Write>
std::string captureText(Write write, size_t capacity = 1024, size_t offset = 0) {
  struct Capture {
    std::string text;
    size_t skip;
  } capture{std::string(), offset};
  // Exactly capacity bytes, so that the sanitizer sees any byte written past them.
  std::vector<char> data(capacity);
  trb2asc::TextBlock block = trb2asc::makeTextBlock(
      data.data(), capacity,
      [](void* context, const char* piece, size_t length) {
        Capture* into = static_cast<Capture*>(context);
        const size_t skipped = length < into->skip ? length : into->skip;
        into->skip -= skipped;
        into->text.append(piece + skipped, length - skipped);
      },
      &capture);
  const std::string filler(offset, '#');
  trb2asc::appendText(block, filler.data(), filler.size());
  write(block);
  trb2asc::flushText(block);
  return capture.text;
}

#endif  // TRB2ASC_TESTS_TEXT_CAPTURE_H_
