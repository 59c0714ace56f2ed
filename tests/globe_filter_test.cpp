/*
 * Tests the millionths that fixed6Millionths derives from a coordinate and the globe filter built
 * on it. The millionths are checked against fixed cases and against the digits formatFixed6
 * actually prints for 200,000 random values. isOnGlobe is checked at and just past the ±180 and
 * ±90 limits, and on NaN. keepPointsOnGlobe is checked for order, for how points are copied and
 * for filtering in place.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "track/fixed6_format.h"
#include "formats/globe_filter.h"

using trb2asc::fixed6Millionths;
using trb2asc::formatFixed6;
using trb2asc::isOnGlobe;
using trb2asc::keepPointsOnGlobe;
using trb2asc::kMaxFixed6Length;
using trb2asc::kNoMillionths;
using trb2asc::TrackPoint;

namespace {

// The millionths the text shows, read back from formatFixed6's text.
int64_t millionthsOfText(double value) {
  char text[kMaxFixed6Length + 1] = {};
  // The text is taken by the returned length, so the buffer needs no terminator.
  const size_t length = formatFixed6(value, text);
  const std::string digits(text, length);
  const size_t point = digits.find('.');
  const bool negative = digits[0] == '-';
  // The sign is read from the first character, because the whole part of "-0.000001" parses as 0.
  // That case gives whole 0, fraction 1 and a result of -1.
  const int64_t whole = std::llabs(std::stoll(digits.substr(0, point)));
  const int64_t magnitude = whole * 1000000 + std::stoll(digits.substr(point + 1));
  return negative ? -magnitude : magnitude;
}

TEST(Fixed6Millionths, IsTheNumberTheTextShows) {
  const struct {
    double value;
    int32_t millionths;
  } cases[] = {
      {12.0078125, 12007813},   {-176.7796825, -176779682},
      {359.9999995, 360000000}, {-360.0, -360000000},
      {0.0000005, 1},           {-0.0000005, -1},
      {0.0000004, 0},           {-0.0, 0},
      {-0.0000001, 0},          {179.9999995, 180000000},
      {89.9999995, 89999999},   {90.0000004, 90000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed6Millionths(c.value), c.millionths) << c.value;
  }
  // The same digits as the text, over values of every size the formatter has a band for.
  std::mt19937_64 random(20240518u);
  // 2^8.49 is about 359.5, so every value stays below the 360 bound. 2^-32 is far below half a
  // millionth, so the smallest values print as zero.
  std::uniform_real_distribution<double> exponent(-32.0, 8.49);
  for (int i = 0; i < 200000; ++i) {
    double value = std::exp2(exponent(random));
    if (random() & 1) {
      value = -value;
    }
    // ASSERT stops at the first mismatch instead of reporting up to 200,000 failures.
    ASSERT_EQ(fixed6Millionths(value), millionthsOfText(value)) << value;
  }
}

TEST(Fixed6Millionths, HasNoNumberWhereThereIsNoText) {
  for (double value : {360.0000001, -400.0, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    // Values beyond ±360, infinity and NaN have no millionths.
    EXPECT_EQ(fixed6Millionths(value), kNoMillionths) << value;
  }
}

TEST(GlobeFilter, JudgesTheSixDecimalTextsWithTheLimitsIncluded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double longitude;
    double latitude;
    bool onGlobe;
  } cases[] = {
      {180.0, 90.0, true},
      {-180.0, -90.0, true},
      {180.0000004, 90.0000004, true},  // texts 180.000000 and 90.000000
      {180.000001, 0.0, false},
      {-180.000001, 0.0, false},
      {0.0, 90.000001, false},
      {0.0, -90.000001, false},
      {-0.0, -0.0, true},
      {359.999999, 0.0, false},
      {-359.999999, 0.0, false},
      {0.0, 360.0, false},
      {10.0, -360.0, false},
      {nan, 0.0, false},
      {0.0, nan, false},
      {400.0, 0.0, false},
  };
  for (const auto& c : cases) {
    // The record number plays no part in the judgement.
    EXPECT_EQ(isOnGlobe(TrackPoint{1, c.longitude, c.latitude}), c.onGlobe)
        << c.longitude << ", " << c.latitude;
  }
}

TEST(GlobeFilter, KeepsThePointsOnTheGlobeInOrderAlsoInPlace) {
  TrackPoint points[] = {
      {1, 8.5, 47.3}, {2, 200.0, 0.0}, {3, -0.0, -0.0}, {4, 0.0, -95.0}, {5, 180.0, -90.0}};
  TrackPoint kept[5] = {};
  EXPECT_EQ(keepPointsOnGlobe(points, 5, kept), 3u);
  EXPECT_EQ(kept[0].record, 1);
  EXPECT_EQ(kept[1].record, 3);
  // The point keeps -0.0 as stored rather than being normalized to +0.0.
  EXPECT_TRUE(std::signbit(kept[1].longitude)) << "the point is copied as stored";
  EXPECT_EQ(kept[2].record, 5);
  // The output array is the input array. The result must match the separate copy above.
  EXPECT_EQ(keepPointsOnGlobe(points, 5, points), 3u);
  EXPECT_EQ(points[0].record, 1);
  EXPECT_EQ(points[1].record, 3);
  EXPECT_EQ(points[2].record, 5);
  // A count of zero keeps nothing and returns 0.
  EXPECT_EQ(keepPointsOnGlobe(points, 0, points), 0u);
}

}  // namespace
