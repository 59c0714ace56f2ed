/*
 * Tests the track summary helpers: formatKilometres writes a distance with three decimals into a
 * caller's buffer and returns its length, greatCircleKm measures between two points at their
 * six-decimal values, and summarizeTrack folds an array of TrackPoint into a TrackSummary.
 * writeSummaryHead and writeSummaryLine print the tab-separated header and row into a TextBlock,
 * which kilometres and line turn into std::string through captureText so that whole rows can be
 * compared. Point literals here are record, longitude, latitude.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_capture.h"
#include "formats/track_summary.h"

using trb2asc::formatKilometres;
using trb2asc::greatCircleKm;
using trb2asc::kMaxKilometresLength;
using trb2asc::summarizeTrack;
using trb2asc::TextBlock;
using trb2asc::TrackPoint;
using trb2asc::TrackSummary;

namespace {

std::string kilometres(double km) {
  // The returned length, not a NUL, marks the end of the text in the buffer.
  char text[kMaxKilometresLength] = {};
  return std::string(text, formatKilometres(km, text));
}

std::string line(const char* path, const TrackSummary& summary) {
  return captureText([&](TextBlock& b) { trb2asc::writeSummaryLine(path, summary, b); });
}

TEST(TrackSummary, KilometresHaveThreeDecimalsRoundedToTheNearest) {
  // 0.0004999 rounds down and 0.0005001 up, 0.9996 carries into the units, and the largest case
  // keeps all ten integer digits.
  const struct {
    double km;
    const char* text;
  } cases[] = {
      {0.0, "0.000"},
      {0.0004999, "0.000"},
      {0.0005001, "0.001"},
      {0.9996, "1.000"},
      {111.19508023, "111.195"},
      {1.5, "1.500"},
      {27300000.25, "27300000.250"},
      {4294967295.999, "4294967295.999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kilometres(c.km), c.text) << c.km;
  }
}

TEST(TrackSummary, DistancesAreGreatCirclesAtTheSixDecimalValues) {
  const double degree = trb2asc::kKilometresPerDegree;  // 111.195 km
  EXPECT_NEAR(greatCircleKm({1, 0.0, 0.0}, {2, 0.0, 1.0}), degree, 1e-9);
  EXPECT_NEAR(greatCircleKm({1, 10.0, 0.0}, {2, 11.0, 0.0}), degree, 1e-9);
  // From 179.5 to -179.5 the path crosses the antimeridian, so it is one degree and not 359.
  EXPECT_NEAR(greatCircleKm({1, 179.5, 0.0}, {2, -179.5, 0.0}), degree, 1e-9) << "the short way";
  EXPECT_NEAR(greatCircleKm({1, 0.0, 0.0}, {2, 180.0, 0.0}), 180 * degree, 1e-6);
  // Longitudes 180 and -180 name the same meridian, so the distance is exactly zero.
  EXPECT_EQ(greatCircleKm({1, 180.0, 10.0}, {2, -180.0, 10.0}), 0.0);
  // 0.0000004 is written 0.000000: the same place as 0.
  EXPECT_EQ(greatCircleKm({1, 0.0, 0.0}, {2, 0.0000004, -0.0000004}), 0.0);
  // 0.0000005 is written 0.000001, so the distance is a millionth of a degree.
  EXPECT_NEAR(greatCircleKm({1, 0.0, 0.0}, {2, 0.0, 0.0000005}), degree / 1e6, 1e-12);
}

TEST(TrackSummary, SummarizesAMeridianTrackAndLeavesOffGlobePointsOut) {
  // Points 3 (longitude 300) and 6 (latitude 95) are kept but off the globe, so the legs run 1 to
  // 2 and 2 to 5, half a degree each: 111.195 km. The bounds come only from the three points on
  // the globe.
  const std::vector<TrackPoint> points = {
      {1, 8.0, 46.0}, {2, 8.0, 46.5},  {3, 300.0, 46.7},  // off the globe: no leg to it
      {5, 8.0, 47.0}, {6, -0.0, 95.0},                    // off the globe too
  };
  // The record count of 7 comes from the third argument, not from the number of points, and false
  // prints as "no" under overflow.
  const TrackSummary summary = summarizeTrack(points.data(), points.size(), 7, false);
  EXPECT_EQ(summary.records, 7);
  EXPECT_EQ(summary.kept, 5u);
  EXPECT_EQ(summary.onGlobe, 3u);
  EXPECT_EQ(summary.first, 1);
  EXPECT_EQ(summary.last, 6);
  EXPECT_EQ(line("dir/trip.trb", summary),
            "dir/trip.trb\t7\t5\t3\t1\t6\t8.000000\t46.000000\t8.000000\t47.000000\t111.195\tno\t0\n");
}

TEST(TrackSummary, ExtremesKeepTheTextOfTheFirstPointWithThem) {
  const std::vector<TrackPoint> points = {
      {1, -0.0, 10.0}, {2, 0.0, -0.0}, {3, 0.0000004, 0.0}, {4, -180.0, 90.0}, {5, 180.0, -90.0}};
  const TrackSummary summary = summarizeTrack(points.data(), points.size(), 5, true);
  EXPECT_EQ(line("p", summary),
            "p\t5\t5\t5\t1\t5\t-180.000000\t-90.000000\t180.000000\t90.000000\t" +
                kilometres(summary.lengthKm) + "\tyes\t1\n")
      << "one point at exactly 0,0 (0.0000004 is not)";
  // The two points compare equal, so the first one's -0.0 stays as both minimum and maximum and
  // prints as "-0.000000".
  const std::vector<TrackPoint> zero = {{1, -0.0, -0.0}, {2, 0.0, 0.0}};
  const TrackSummary zeros = summarizeTrack(zero.data(), zero.size(), 2, false);
  EXPECT_EQ(line("p", zeros),
            "p\t2\t2\t2\t1\t2\t-0.000000\t-0.000000\t-0.000000\t-0.000000\t0.000\tno\t2\n")
      << "negative zeros are at 0,0 too";
}

TEST(TrackSummary, EmptyFieldsWhenNothingWasKeptOrNothingIsOnTheGlobe) {
  // A null array of length zero is accepted: first, last and all four bounds are empty fields.
  const TrackSummary nothing = summarizeTrack(nullptr, 0, 1, false);
  EXPECT_EQ(line("-", nothing), "-\t1\t0\t0\t\t\t\t\t\t\t0.000\tno\t0\n");
  // first and last come from the kept points even when they are off the globe, while the bounds
  // need points on it.
  const std::vector<TrackPoint> off = {{3, 359.0, 0.0}};
  const TrackSummary offGlobe = summarizeTrack(off.data(), off.size(), 3, false);
  EXPECT_EQ(line("x", offGlobe), "x\t3\t1\t0\t3\t3\t\t\t\t\t0.000\tno\t0\n");
}

TEST(TrackSummary, HeaderAndPathsThatWouldBreakTheLine) {
  EXPECT_EQ(captureText([](TextBlock& b) { trb2asc::writeSummaryHead(b); }),
            "file\trecords\tkept\ton_globe\tfirst\tlast\tmin_lon\tmin_lat\tmax_lon\tmax_lat"
            "\tlength_km\toverflow\tat_0_0\n");
  const TrackSummary nothing = summarizeTrack(nullptr, 0, 0, false);
  // As messages show names: a literal backslash-t and a tab give different fields.
  EXPECT_EQ(line("a\tb\nc\rd\\e f", nothing).substr(0, 16), "a\\tb\\nc\\rd\\\\e f\t");
  // A literal backslash-t is written as \\t and a tab as \t, so the two names give different rows.
  EXPECT_NE(line("p\\tq.trb", nothing), line("p\tq.trb", nothing));
  // A 5000-character path is written in full, followed by its tab.
  const std::string longPath(5000, 'p');
  const std::string written = line(longPath.c_str(), nothing);
  EXPECT_EQ(written.substr(0, 5001), longPath + "\t");
}

}  // namespace
