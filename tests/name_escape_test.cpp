#include <string>

#include <gtest/gtest.h>

#include "formats/name_escape.h"
#include "text_capture.h"

using trb2asc::appendCsvField;
using trb2asc::appendJsonString;
using trb2asc::appendXmlText;
using trb2asc::TextBlock;
using trb2asc::TextView;

namespace {

// Borrows the string's bytes without copying, so the string must outlive the view; each case's
// name lives in the cases array for the whole loop.
TextView view(const std::string& text) {
  return TextView{text.data(), text.size()};
}

// One input name and the exact text expected from each of the three writers for it.
struct EscapeCase {
  std::string name;
  std::string xml;
  std::string json;
  std::string csv;
};

TEST(NameEscape, WritesEachFormatsOwnEscapes) {
  const EscapeCase cases[] = {
      {"trip", "trip", "\"trip\"", "trip"},
      {"", "", "\"\"", ""},
      {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f", "\"a&b<c>d\\\"e'f\"", "\"a&b<c>d\"\"e'f\""},
      {"x,y", "x,y", "\"x,y\"", "\"x,y\""},
      {"back\\slash", "back\\slash", "\"back\\\\slash\"", "back\\slash"},
      {"tab\there", "tab&#9;here", "\"tab\\u0009here\"", "tab\there"},
      {"line\r\nend", "line&#13;&#10;end", "\"line\\u000d\\u000aend\"", "\"line\r\nend\""},
      {std::string("nul\0x", 5), "nul\xef\xbf\xbdx", "\"nul\\u0000x\"", std::string("nul\0x", 5)},
      {"\x1f", "\xef\xbf\xbd", "\"\\u001f\"", "\x1f"},
      {"Z\xc3\xbcrich \xe6\x97\x85 \xf0\x9f\x9a\xb2", "Z\xc3\xbcrich \xe6\x97\x85 \xf0\x9f\x9a\xb2",
       "\"Z\xc3\xbcrich \xe6\x97\x85 \xf0\x9f\x9a\xb2\"",
       "Z\xc3\xbcrich \xe6\x97\x85 \xf0\x9f\x9a\xb2"},
      // Not UTF-8: a Latin-1 byte, a cut sequence, an overlong '/', a surrogate, beyond
      // U+10FFFF: each byte that starts no valid sequence becomes U+FFFD.
      {"M\xfcnchen", "M\xef\xbf\xbdnchen", "\"M\xef\xbf\xbdnchen\"", "M\xef\xbf\xbdnchen"},
      {"a\xe6\x97", "a\xef\xbf\xbd\xef\xbf\xbd", "\"a\xef\xbf\xbd\xef\xbf\xbd\"",
       "a\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", "\"\xef\xbf\xbd\xef\xbf\xbd\"",
       "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
       "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
       "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"",
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      // U+FFFF is UTF-8 but no XML character.
      {"\xef\xbf\xbf", "\xef\xbf\xbd", "\"\xef\xbf\xbf\"", "\xef\xbf\xbf"},
  };
  for (const EscapeCase& c : cases) {
    const TextView name = view(c.name);
    // The input name is streamed after a failure so the failing row can be told apart.
    EXPECT_EQ(captureText([&](TextBlock& b) { appendXmlText(b, name); }), c.xml) << c.name;
    EXPECT_EQ(captureText([&](TextBlock& b) { appendJsonString(b, name); }), c.json) << c.name;
    EXPECT_EQ(captureText([&](TextBlock& b) { appendCsvField(b, name); }), c.csv) << c.name;
  }
}

// A name's escapes cut by the block's end at every place come out whole.
TEST(NameEscape, EscapesSurviveEveryPlaceOfTheBlocksEnd) {
  // Mixes a quote, an ampersand, a control byte, an invalid byte and longer valid sequences, so
  // escapes and replacements of several lengths can straddle the block's end.
  const std::string name = "\"&\x01\xff\xe6\x97\x85\xf0\x9f\x9a\xb2";
  const std::string xml = captureText([&](TextBlock& b) { appendXmlText(b, view(name)); });
  const std::string json = captureText([&](TextBlock& b) { appendJsonString(b, view(name)); });
  // For each capacity, 0 included, every starting offset from 0 up to the capacity is tried, and
  // the output must equal the reference captured with captureText's defaults.
  for (size_t capacity : {0, 1, 2, 3, 5, 7}) {
    for (size_t offset = 0; offset <= capacity; ++offset) {
      EXPECT_EQ(captureText([&](TextBlock& b) { appendXmlText(b, view(name)); }, capacity, offset),
                xml);
      EXPECT_EQ(
          captureText([&](TextBlock& b) { appendJsonString(b, view(name)); }, capacity, offset),
          json);
    }
  }
}

}  // namespace
