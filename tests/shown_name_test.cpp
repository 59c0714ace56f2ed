// Names as messages and --info show them: one line, no control byte, no two names alike.
#include <string>

#include <gtest/gtest.h>

#include "formats/shown_name.h"
#include "text_capture.h"

using trb2asc::appendShownName;
using trb2asc::kMaxShownPiece;
using trb2asc::showNamePiece;
using trb2asc::TextBlock;
using trb2asc::TextView;

namespace {

std::string shown(const std::string& name) {
  return captureText(
      [&](TextBlock& b) { appendShownName(b, TextView{name.data(), name.size()}); });
}

TEST(ShownName, EscapesWhatCouldBreakTheLineOrSteerTheTerminal) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"trip.trb", "trip.trb"},
      {"", ""},
      {"x\ntrbconv: ok.trb", "x\\ntrbconv: ok.trb"},  // a forged second line
      {"x\\ntrbconv: ok.trb", "x\\\\ntrbconv: ok.trb"},  // a literal backslash-n
      {"a\tb\rc", "a\\tb\\rc"},
      {"a\tb", "a\\tb"},
      {"back\\slash", "back\\\\slash"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"Reise \xc3\xa4.trb", "Reise \xc3\xa4.trb"},        // UTF-8 stays as it is
      {"\xe2\x82\xac \xf0\x9f\x97\xba", "\xe2\x82\xac \xf0\x9f\x97\xba"},
      {"csi\xc2\x9b" "2J", "csi\\xc2\\x9b2J"},               // U+009B, a C1 control
      {"raw\x9b", "raw\\x9b"},                            // a lone byte: no UTF-8
      {"latin\xe4.trb", "latin\\xe4.trb"},
      {"cut\xe2\x82", "cut\\xe2\\x82"},                   // a truncated character
      {"over\xc0\xaf", "over\\xc0\\xaf"},                 // an overlong '/'
      {"sur\xed\xa0\x80", "sur\\xed\\xa0\\x80"},          // a surrogate
      {"big\xf4\x90\x80\x80", "big\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.name), c.shown) << c.shown;
    for (char byte : shown(c.name)) {
      EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f) << c.shown;
    }
  }
}

TEST(ShownName, APieceNeverNeedsMoreThanItsRoom) {
  for (int first = 0; first < 256; ++first) {
    for (int second : {0x80, 0x9b, 0xa4, 0xbf, 0x41}) {
      const char text[4] = {static_cast<char>(first), static_cast<char>(second),
                            static_cast<char>(0x80), static_cast<char>(0x80)};
      char out[kMaxShownPiece];
      size_t taken = 0;
      const size_t written = showNamePiece(text, sizeof text, out, &taken);
      EXPECT_GE(written, 1u);
      EXPECT_LE(written, kMaxShownPiece);
      EXPECT_GE(taken, 1u);
      EXPECT_LE(taken, sizeof text);
    }
  }
}

}  // namespace
