// Text block: a caller's buffer that the format writers fill and that is handed to the
// caller's sink whenever it runs short of room, so that an output of any length is
// written through a fixed block, without allocation and without the writers knowing
// where the text goes.
//
// Every append checks the room itself: a writer never asks for room by a count of its own
// making, so no piece of text, however wide, can run past the block. A formatted number
// takes the room its formatter's own bound names (kMaxFixed6Length, kMaxDecimalLength, ...).
#ifndef TRB2ASC_FORMATS_TEXT_BLOCK_H_
#define TRB2ASC_FORMATS_TEXT_BLOCK_H_

#include <stddef.h>
#include <string.h>


namespace trb2asc {

// Receives finished text, in order. Failures are the sink's own business (it remembers
// them in its context); the writers go on.
using TextSink = void (*)(void* context, const char* text, size_t length);

struct TextBlock {
  char* data;
  size_t capacity;  // any size; a larger one only means fewer calls of the sink
  size_t used;      // bytes written and not yet handed to the sink; never above capacity
  TextSink sink;
  void* context;
};

// A block over data (capacity bytes, any number, even zero: the text then goes to the sink
// as it comes), empty.
TextBlock makeTextBlock(char* data, size_t capacity, TextSink sink, void* context);

// Hands the text written so far to the sink (nothing when there is none) and empties the
// block. The writers never call it at the end: the caller does, once the output is whole.
void flushText(TextBlock& block);

// Appends length bytes of text, any length, handing full blocks to the sink as needed.
void appendText(TextBlock& block, const char* text, size_t length);

// Appends a zero-terminated string, without the zero.
void appendString(TextBlock& block, const char* text);

// Appends a string literal (without its terminating zero); copied in place, a copy of
// known size, when the block has the room.
template <size_t N>
void appendLiteral(TextBlock& block, const char (&text)[N]) {
  if (N - 1 <= block.capacity - block.used) {
    memcpy(block.data + block.used, text, N - 1);
    block.used += N - 1;
    return;
  }
  appendText(block, text, N - 1);
}

inline void appendChar(TextBlock& block, char c) {
  if (block.used == block.capacity) {
    flushText(block);
    if (block.capacity == 0) {
      block.sink(block.context, &c, 1);
      return;
    }
  }
  block.data[block.used++] = c;
}

// Appends what format(value, out) writes, where format's contract bounds its text by
// kMost bytes: formatted in place when the block has that room, else in a piece of that
// size and appended from there. The room is the formatter's bound, never a writer's sum.
template <size_t kMost, typename Value>
void appendFormatted(TextBlock& block, size_t (*format)(Value, char*), Value value) {
  if (block.capacity - block.used < kMost) {
    flushText(block);
  }
  if (block.capacity - block.used >= kMost) {
    block.used += format(value, block.data + block.used);
    return;
  }
  char piece[kMost];
  appendText(block, piece, format(value, piece));
}

// value in decimal, as formatDecimal writes it ("1365").
void appendDecimal(TextBlock& block, unsigned value);

// value as its six-decimal text, as formatFixed6 writes it ("-179.999999"); nothing for a
// value formatFixed6 does not write.
void appendFixed6(TextBlock& block, double value);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_TEXT_BLOCK_H_
