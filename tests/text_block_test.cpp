#include <string>

#include <gtest/gtest.h>

#include "formats/name_escape.h"
#include "formats/text_block.h"
#include "text_capture.h"

using trb2asc::TextBlock;
using trb2asc::TextView;

namespace {

TEST(TextBlock, HandsOverTextOfAnyLengthInOrder) {
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    expected += static_cast<char>('a' + i % 26);
  }
  const std::string name(3000, '&');
  std::string escaped;
  for (int i = 0; i < 3000; ++i) {
    escaped += "&amp;";
  }
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::appendText(b, expected.data(), expected.size());
              trb2asc::appendXmlText(b, TextView{name.data(), name.size()});
            }),
            expected + escaped);
}

// Every kind of append, at every place of blocks too small for a whole number: the text
// is the same as through a large block, and nothing is written past the block (the
// sanitizer build checks the block's bounds).
TEST(TextBlock, EveryAppendFitsAnyBlockAtAnyPlace) {
  const auto write = [](TextBlock& b) {
    trb2asc::appendLiteral(b, "<a>");
    trb2asc::appendFixed6(b, -359.999999);
    trb2asc::appendChar(b, ',');
    trb2asc::appendDecimal(b, 4294967295u);
    trb2asc::appendString(b, "#1f77b4");
    trb2asc::appendFixed6(b, 1e9);  // no text: nothing
    trb2asc::appendDecimal(b, 0);
  };
  const std::string expected = "<a>-359.999999,4294967295#1f77b40";
  EXPECT_EQ(captureText(write, 4096), expected);
  for (size_t capacity = 0; capacity <= 24; ++capacity) {
    for (size_t offset = 0; offset <= capacity; ++offset) {
      EXPECT_EQ(captureText(write, capacity, offset), expected) << capacity << " " << offset;
    }
  }
}

}  // namespace
