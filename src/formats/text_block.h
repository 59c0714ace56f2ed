// Text block: a caller's buffer that the format writers fill and that is handed to the
// caller's sink whenever it runs short of room, so that an output of any length is
// written through a fixed block, without allocation and without the writers knowing
// where the text goes.
#ifndef TRB2ASC_FORMATS_TEXT_BLOCK_H_
#define TRB2ASC_FORMATS_TEXT_BLOCK_H_

#include <stddef.h>

namespace trb2asc {

// Receives finished text, in order. Failures are the sink's own business (it remembers
// them in its context); the writers go on.
using TextSink = void (*)(void* context, const char* text, size_t length);

// Most bytes one textRoom call may ask for: every piece a writer formats at once (a
// point, an element, one escaped character) fits.
inline constexpr size_t kMaxTextPiece = 256;
// Smallest block the writers accept; a larger one only means fewer calls of the sink.
inline constexpr size_t kMinTextBlockSize = 1024;

struct TextBlock {
  char* data;
  size_t capacity;  // at least kMinTextBlockSize
  size_t used;      // bytes written and not yet handed to the sink
  TextSink sink;
  void* context;
};

// A block over data (capacity bytes, at least kMinTextBlockSize), empty.
TextBlock makeTextBlock(char* data, size_t capacity, TextSink sink, void* context);

// Returns where up to `room` (at most kMaxTextPiece) bytes may be written next; hands the
// text so far to the sink first when fewer than `room` bytes are left. The bytes count as
// written only through textDone.
char* textRoom(TextBlock& block, size_t room);

// Marks the text up to `end` (within the room textRoom gave) as written.
void textDone(TextBlock& block, const char* end);

// Copies the zero-terminated text to out, without the zero, and returns its end: for the
// fixed parts of a piece written within a textRoom.
char* putText(const char* text, char* out);

// Appends length bytes of text, any length, handing full blocks to the sink as needed.
void appendText(TextBlock& block, const char* text, size_t length);

// Appends a string literal (without its terminating zero).
template <size_t N>
void appendLiteral(TextBlock& block, const char (&text)[N]) {
  appendText(block, text, N - 1);
}

// Hands the text written so far to the sink (nothing when there is none) and empties the
// block. The writers never call it at the end: the caller does, once the output is whole.
void flushText(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_TEXT_BLOCK_H_
