#include "formats/text_block.h"

#include <string.h>

namespace trb2asc {

TextBlock makeTextBlock(char* data, size_t capacity, TextSink sink, void* context) {
  return TextBlock{data, capacity, 0, sink, context};
}

char* textRoom(TextBlock& block, size_t room) {
  if (block.capacity - block.used < room) {
    flushText(block);
  }
  return block.data + block.used;
}

void textDone(TextBlock& block, const char* end) {
  block.used = static_cast<size_t>(end - block.data);
}

char* putText(const char* text, char* out) {
  const size_t length = strlen(text);
  memcpy(out, text, length);
  return out + length;
}

void appendText(TextBlock& block, const char* text, size_t length) {
  while (length > 0) {
    if (block.used == block.capacity) {
      flushText(block);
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

void flushText(TextBlock& block) {
  if (block.used > 0) {
    block.sink(block.context, block.data, block.used);
    block.used = 0;
  }
}

}  // namespace trb2asc
