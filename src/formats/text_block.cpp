/*
 * Implements the block's append routines: text is copied into the caller's buffer until it is
 * full, then the buffer goes to the sink and is emptied, and copying resumes. Numbers go through
 * appendFormatted, which reserves the formatter's bound.
 */
#include "formats/text_block.h"

#include <string.h>

#include "track/decimal_format.h"
#include "track/fixed6_format.h"

namespace trb2asc {

TextBlock makeTextBlock(char* data, size_t capacity, TextSink sink, void* context) {
  return TextBlock{data, capacity, 0, sink, context};
}

void flushText(TextBlock& block) {
  if (block.used > 0) {
    block.sink(block.context, block.data, block.used);
    block.used = 0;
  }
}

void appendText(TextBlock& block, const char* text, size_t length) {
  while (length > 0) {
    if (block.used == block.capacity) {
      flushText(block);
      // A zero-capacity block can never hold a byte, so the rest of the text goes straight to the
      // sink in one call; without this the loop would spin forever with part 0.
      if (block.capacity == 0) {
        block.sink(block.context, text, length);
        return;
      }
    }
    size_t part = block.capacity - block.used;
    if (part > length) {
      part = length;
    }
    memcpy(block.data + block.used, text, part);
    block.used += part;
    text += part;
    length -= part;
  }
}

void appendString(TextBlock& block, const char* text) {
  appendText(block, text, strlen(text));
}

void appendDecimal(TextBlock& block, unsigned value) {
  appendFormatted<kMaxDecimalLength>(block, formatDecimal, value);
}

void appendFixed6(TextBlock& block, double value) {
  appendFormatted<kMaxFixed6Length>(block, formatFixed6, value);
}

}  // namespace trb2asc
