// A text block whose sink appends to a string, for the tests of the format writers.
#ifndef TRB2ASC_TESTS_TEXT_CAPTURE_H_
#define TRB2ASC_TESTS_TEXT_CAPTURE_H_

#include <string>

#include "formats/text_block.h"

// Runs write(block) on a block of the smallest size the writers accept (so that long
// outputs go through several hand-overs) and returns all the text, flushed.
template <typename Write>
std::string captureText(Write write) {
  std::string text;
  char data[trb2asc::kMinTextBlockSize];
  trb2asc::TextBlock block = trb2asc::makeTextBlock(
      data, sizeof data,
      [](void* context, const char* piece, size_t length) {
        static_cast<std::string*>(context)->append(piece, length);
      },
      &text);
  write(block);
  trb2asc::flushText(block);
  return text;
}

#endif  // TRB2ASC_TESTS_TEXT_CAPTURE_H_
