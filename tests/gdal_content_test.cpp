// The GDAL driver's own pure parts: the six-decimal values, names and shown paths, and
// what reading a file through a virtual path gives and says.
#include <math.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cpl_error.h"
#include "cpl_vsi.h"
#include "gdal/trb_content.h"
#include "track_generator.h"

using trb2asc::fixed6Value;
using trb2asc::readTrbContent;
using trb2asc::shownPath;
using trb2asc::TrbContent;
using trb2asc::validUtf8;

namespace {

TEST(GdalContent, CoordinatesAreTheValuesOfTheSixDecimalTexts) {
  const struct {
    double stored;
    double shown;  // strtod of formatFixed6's text
  } cases[] = {
      {12.0078125, 12.007813},         {0.0000005, 0.000001}, {-176.7796825, -176.779682},
      {8.5451234999, 8.545123},        {180.0, 180.0},        {-359.9999996, -360.0},
      {47.376887000000004, 47.376887},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(fixed6Value(item.stored), item.shown) << item.stored;
  }
  // A zero text keeps the sign its '-' shows.
  EXPECT_TRUE(signbit(fixed6Value(-0.0000001)));
  // A stored negative zero gives "-0.000000", so the value is negative zero.
  EXPECT_TRUE(signbit(fixed6Value(-0.0)));
  // A positive value under half a millionth gives a zero without a sign.
  EXPECT_FALSE(signbit(fixed6Value(0.0000004)));
}

// validUtf8 turns each byte of a bad sequence (truncated, overlong, surrogate, beyond U+10FFFF)
// into the three bytes of U+FFFD, one per bad byte, and keeps control characters. shownPath
// instead writes bad bytes and every control character, C1 included, as backslash escapes, and
// doubles a real backslash.
TEST(GdalContent, NamesAreValidUtf8AndPathsShowOnOneLine) {
  const struct {
    std::string raw;
    std::string name;   // validUtf8
    std::string shown;  // shownPath
  } cases[] = {
      {"trip", "trip", "trip"},
      {"Z\xC3\xBCrich \xE6\x97\xA5", "Z\xC3\xBCrich \xE6\x97\xA5", "Z\xC3\xBCrich \xE6\x97\xA5"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "a\\xffb"},
      {"\xC3", "\xEF\xBF\xBD", "\\xc3"},                                            // truncated
      {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", "\\xc0\\x80"},                       // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\\xed\\xa0\\x80"},  // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
       "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"a\nb\tc\rd\x1B", "a\nb\tc\rd\x1B", "a\\nb\\tc\\rd\\x1b"},
      {"a\\nb", "a\\nb", "a\\\\nb"},                 // never shown like "a\nb"
      {"c1\xC2\x9B", "c1\xC2\x9B", "c1\\xc2\\x9b"},  // a C1 control: a terminal obeys it
  };
  for (const auto& item : cases) {
    EXPECT_EQ(validUtf8(item.raw), item.name) << item.shown;
    EXPECT_EQ(shownPath(item.raw.c_str()), item.shown) << item.shown;
  }
}

// Every message kind other than CE_Warning lands in failures.
struct Messages {
  std::vector<std::string> warnings;
  std::vector<std::string> failures;
};

// The Messages pointer comes from CPLGetErrorHandlerUserData, which gives the pointer pushed with
// CPLPushErrorHandlerEx. The handler must therefore only be installed with a Messages.
void CPL_STDCALL collect(CPLErr kind, CPLErrorNum, const char* message) {
  auto* messages = static_cast<Messages*>(CPLGetErrorHandlerUserData());
  (kind == CE_Warning ? messages->warnings : messages->failures).push_back(message);
}

// Writes the bytes to a virtual file, reads it with messages collected, then deletes the file, so
// each call starts afresh. The handler is popped before VSIUnlink, so only readTrbContent's
// messages are collected.
Messages read(const std::string& path, const std::string& bytes, TrbContent* content, bool* read) {
  VSILFILE* file = VSIFOpenL(path.c_str(), "wb");
  VSIFWriteL(bytes.data(), 1, bytes.size(), file);
  VSIFCloseL(file);
  Messages messages;
  CPLPushErrorHandlerEx(collect, &messages);
  *read = readTrbContent(path.c_str(), content);
  CPLPopErrorHandler();
  VSIUnlink(path.c_str());
  return messages;
}

TEST(GdalContent, ReadsTheMapFormatsPointsAndSaysWhatTrbconvSays) {
  // Three points on the globe, one off it (latitude 91), one beyond the range filter.
  const std::string bytes = trackTailBytes(
      4, {{47.5, 8.25}, {91.0, 1.0}, {400.0, 1.0}, {-33.8688197, 151.2092951}, {0.0, 180.0}});
  TrbContent content;
  bool ok = false;
  // The path holds a newline and the byte 0xFF. The content name keeps the newline and turns 0xFF
  // into U+FFFD, while the warning shows the whole path escaped.
  const Messages messages = read("/vsimem/odd\n\xFFname.trb", bytes, &content, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(content.name, "odd\n\xEF\xBF\xBDname");
  // Of five records, the latitude-91 point and the 400 one are left out. The rest keep their
  // record numbers 1, 4 and 5.
  ASSERT_EQ(content.points.size(), 3u);
  EXPECT_EQ(content.points[0].record, 1);
  EXPECT_EQ(content.points[1].record, 4);
  // Values are those of the six-decimal texts: 151.2092951 becomes 151.209295 and -33.8688197
  // becomes -33.86882.
  EXPECT_EQ(content.points[1].longitude, 151.209295);
  EXPECT_EQ(content.points[1].latitude, -33.86882);
  EXPECT_EQ(content.points[2].record, 5);
  EXPECT_EQ(content.points[2].longitude, 180.0);
  // Only the off-globe point is reported; the record beyond the range filter leaves no message.
  EXPECT_EQ(messages.warnings, std::vector<std::string>{
                                   "/vsimem/odd\\n\\xffname.trb: 1 point off the globe left out"});
  EXPECT_TRUE(messages.failures.empty());
}

TEST(GdalContent, WarnsOfOverflowAndEmptinessAndFailsOnAMissingFile) {
  TrbContent content;
  bool ok = false;
  // The file is longer than 204 bytes plus 65,535, so the reader warns that it cut the rest and
  // still succeeds.
  Messages messages = read("/vsimem/big.trb", std::string(204 + 65536, '\0'), &content, &ok);
  EXPECT_TRUE(ok);
  // Zeroed bytes: the one record examined past a count of 0 is a point at 0°,0°, named as
  // trbconv names it.
  EXPECT_EQ(messages.warnings,
            (std::vector<std::string>{
                "/vsimem/big.trb: only the first 65,535 bytes after the point count are read",
                "/vsimem/big.trb: 1 point at 0\xc2\xb0,0\xc2\xb0 (no position?)"}));
  // An empty file is not a failure: the read returns true with no points and a "no records"
  // warning.
  messages = read("/vsimem/empty.trb", "", &content, &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(content.points.empty());
  EXPECT_EQ(messages.warnings, std::vector<std::string>{"/vsimem/empty.trb: no records"});
  Messages missing;
  CPLPushErrorHandlerEx(collect, &missing);
  // The missing file is read with no bytes written first. The read fails with one failure message
  // that must begin with the path and a colon; the rest is not compared.
  EXPECT_FALSE(readTrbContent("/vsimem/missing.trb", &content));
  CPLPopErrorHandler();
  ASSERT_EQ(missing.failures.size(), 1u);
  EXPECT_EQ(missing.failures[0].rfind("/vsimem/missing.trb: ", 0), 0u) << missing.failures[0];
}

}  // namespace
