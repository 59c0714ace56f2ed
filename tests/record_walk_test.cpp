/*
 * Tests the walk over a loaded track store from which the coordinate text comes. storeOf fills a
 * TrackStore from file bytes made by trackTailBytes. The helper walk runs writeAscText, which
 * writes the text in place into one buffer, then checks it against plainWalk's line-by-line form
 * and against the points collectTrackPoints keeps, so every test checks all three at once. The
 * tests fix which records are kept (isCoordinateInRange), how many are examined (one past the
 * count, bounded by the loaded bytes and by 1,365), the CRLF line ends and the size of the text
 * buffer.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plain_walk.h"
#include "track/record_walk.h"
#include "track_generator.h"

using trb2asc::AscText;
using trb2asc::collectTrackPoints;
using trb2asc::isCoordinateInRange;
using trb2asc::kAscTextCapacity;
using trb2asc::kDataOffset;
using trb2asc::kMaxAscLineLength;
using trb2asc::kMaxWalkRecords;
using trb2asc::kStoreCapacity;
using trb2asc::TrackRecord;
using trb2asc::TrackStore;
using trb2asc::writeAscText;

namespace {

// A store loaded with the data part of `fileBytes` (everything after the point count).
std::unique_ptr<TrackStore> storeOf(const std::string& fileBytes) {
  auto store = std::make_unique<TrackStore>();
  // Zeroes the whole store, so the bytes past the loaded data hold nothing from earlier use.
  std::memset(store.get(), 0, sizeof(TrackStore));
  // A file no longer than the header loads no data.
  const std::string data = fileBytes.size() > kDataOffset ? fileBytes.substr(kDataOffset) : "";
  // Data past kStoreCapacity is cut off, so a 1,400-record file fills the store exactly, as the
  // full-store test asserts.
  const std::size_t loaded = std::min<std::size_t>(data.size(), kStoreCapacity);
  std::memcpy(store->bytes, data.data(), loaded);
  store->loadedBytes = static_cast<int32_t>(loaded);
  return store;
}

struct Walk {
  int lastRecord;
  std::string text;
};

// The program's walk, its text checked against the plain line-by-line form and its kept
// points against the text.
Walk walk(const TrackStore& store, int32_t pointCount) {
  // The static buffer is shared by every call, so the text is copied into result before any later
  // call overwrites it.
  static char text[kAscTextCapacity];
  const AscText written = writeAscText(store, pointCount, text);
  const Walk result{written.lastRecord, std::string(text, written.length)};
  const PlainWalk plain = plainWalk(store, pointCount);
  EXPECT_EQ(result.text, plain.text);
  EXPECT_EQ(result.lastRecord, plain.lastRecord);

  static trb2asc::TrackPoint points[kMaxWalkRecords];
  // Starts at -1 so that the check below fails if collectTrackPoints leaves it unset.
  int lastRecord = -1;
  const std::size_t kept = collectTrackPoints(store, pointCount, points, &lastRecord);
  EXPECT_EQ(lastRecord, result.lastRecord);
  std::string fromPoints;
  char line[kLineBufferSize];
  // Each kept point carries its own record number, so gaps left by dropped records must reappear
  // in the rebuilt lines.
  for (std::size_t i = 0; i < kept; ++i) {
    fromPoints.append(
        line, formatPointLine(points[i].longitude, points[i].latitude, points[i].record, line));
    fromPoints += "\r\n";
  }
  EXPECT_EQ(fromPoints, result.text) << "the kept points are the lines' points";
  return result;
}

// Entry i holds 1+i then 2+i; as the expected lines show, the second value is the longitude and is
// written first, so point 0 gives "2.000000 , 1.000000".
std::vector<TrackPoint> points(int count) {
  std::vector<TrackPoint> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(TrackPoint{1.0 + i, 2.0 + i});
  }
  return out;
}

TEST(WalkTrackRecords, KeepsInRangeRecordsAndNumbersEveryExaminedOne) {
  // Record 2 is dropped (latitude 400) and leaves a gap; nothing beyond the file is invented.
  const auto store = storeOf(trackTailBytes(2, {{10.5, 20.25}, {400.0, 5.0}}));
  // Record 2 is examined though dropped, so lastRecord is 2 while only one line is written.
  const Walk w = walk(*store, 2);
  EXPECT_EQ(w.text, "20.250000 , 10.500000 , \"1\"\r\n");
  EXPECT_EQ(w.lastRecord, 2);

  const auto gap = storeOf(trackTailBytes(5, {{400.0, 5.0}, {1.0, 2.0}}));
  // With count 5 but only two records, record 1 is dropped and record 2 keeps its own number, "2".
  EXPECT_EQ(walk(*gap, 5).text, "2.000000 , 1.000000 , \"2\"\r\n");
}

TEST(WalkTrackRecords, StopsAtTheLoadedBytes) {
  const auto three = storeOf(trackTailBytes(3, points(3)));
  const Walk w = walk(*three, 3);
  EXPECT_EQ(w.text,
            "2.000000 , 1.000000 , \"1\"\r\n"
            "3.000000 , 2.000000 , \"2\"\r\n"
            "4.000000 , 3.000000 , \"3\"\r\n");
  EXPECT_EQ(w.lastRecord, 3);

  // One data byte: no whole coordinate pair, so no record at all.
  const auto oneByte = storeOf(trackTailBytes(7, {}) + std::string(1, '\x01'));
  // lastRecord 0: not even the one record past the count is examined.
  EXPECT_EQ(walk(*oneByte, 7).lastRecord, 0);
  EXPECT_EQ(walk(*oneByte, 7).text, "");

  // A last record cut after its coordinates still counts; one cut inside them does not.
  const std::string two = trackTailBytes(9, points(2));
  // The first 48 data bytes are record 1; record 2 counts once 16 more bytes are loaded, and not
  // with 15.
  EXPECT_EQ(walk(*storeOf(two.substr(0, kDataOffset + 48 + 16)), 9).lastRecord, 2);
  EXPECT_EQ(walk(*storeOf(two.substr(0, kDataOffset + 48 + 15)), 9).lastRecord, 1);

  // A count far past the data, even INT32_MAX, stops at the 10 loaded records.
  EXPECT_EQ(walk(*storeOf(trackTailBytes(1365, points(10))), 1365).lastRecord, 10);
  EXPECT_EQ(walk(*storeOf(trackTailBytes(INT32_MAX, points(10))), INT32_MAX).lastRecord, 10);
}

TEST(WalkTrackRecords, ExaminesOneRecordPastTheCount) {
  const auto store = storeOf(trackTailBytes(0, points(5)));
  struct {
    int32_t count;
    int lastRecord;
  } cases[] = {{0, 1}, {-1, 1}, {INT32_MIN, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(walk(*store, c.count).lastRecord, c.lastRecord) << "count " << c.count;
  }
}

TEST(WalkTrackRecords, ExaminesAtMost1365RecordsOfAFullStore) {
  std::vector<TrackPoint> many;
  for (int i = 0; i < 1400; ++i) {
    many.push_back(TrackPoint{i * 0.25, -i * 0.125});
  }
  const auto store = storeOf(trackTailBytes(5000, many));
  // 1,400 records overflow the store, so it holds exactly kStoreCapacity bytes.
  ASSERT_EQ(store->loadedBytes, kStoreCapacity);
  const Walk w = walk(*store, 5000);
  EXPECT_EQ(w.lastRecord, 1365);
  // Record 1365 is point 1364: latitude 1364 * 0.25 = 341 and longitude -1364 * 0.125 = -170.5,
  // both in range.
  const std::string lastLine = "-170.500000 , 341.000000 , \"1365\"\r\n";
  ASSERT_GE(w.text.size(), lastLine.size());
  EXPECT_EQ(w.text.substr(w.text.size() - lastLine.size()), lastLine);
}

TEST(WalkTrackRecords, EndsEveryLineWithCrLf) {
  const auto store = storeOf(trackTailBytes(50, wanderingTrack(50, 7, -33.9, 151.2)));
  const std::string text = walk(*store, 50).text;
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      // A line feed at the very start would have no carriage return before it, so the test stops
      // there.
      ASSERT_GT(i, 0u);
      EXPECT_EQ(text[i - 1], '\r');
      ++lines;
    } else if (text[i] == '\r') {
      // A carriage return as the last character would have no line feed after it, so the test
      // stops there.
      ASSERT_LT(i + 1, text.size());
      EXPECT_EQ(text[i + 1], '\n');
    }
  }
  // All 50 wandering points are in range, so each gives one line.
  EXPECT_EQ(lines, 50u);
  EXPECT_EQ(text.back(), '\n');
}

// What the walk of a full store must write, built line by line with formatPointLine (its
// own record-number and number code) for every kept record.
std::string expectedText(const std::vector<TrackPoint>& track, std::size_t records) {
  std::string text;
  char line[kLineBufferSize];
  for (std::size_t i = 0; i < records; ++i) {
    const TrackRecord record{track[i].longitude, track[i].latitude};
    if (isCoordinateInRange(record)) {
      text.append(
          line, formatPointLine(record.longitude, record.latitude, static_cast<int>(i + 1), line));
      text += "\r\n";
    }
  }
  return text;
}

TEST(WriteAscText, WritesInPlaceWhatTheLineFormatterWritesForEveryRecordOfAFullStore) {
  // Every width of both values and of the record number (carries 9, 99, 999), signs,
  // band edges and dropped records, over all 1,365 records.
  std::mt19937_64 random(1365);
  // With the fixed seed above, every run draws the same track.
  std::uniform_real_distribution<double> coordinate(-360.0, 360.0);
  const double edges[] = {
      -0.0,        0.0,    0x1p-4, 0x1p-17, 0x1p-30,
      359.9999995, -360.0, 360.0,  400.0,   std::numeric_limits<double>::quiet_NaN()};
  std::vector<TrackPoint> track;
  // Longitudes are scaled by 2^-(i%40) and latitudes by 2^-(3i%41), down to magnitudes near 2^-40
  // of the range.
  for (int i = 0; i < 1365; ++i) {
    // Down to tiny magnitudes, through every band of the number code.
    TrackPoint point{coordinate(random) * std::ldexp(1.0, -(i % 40)),
                     coordinate(random) * std::ldexp(1.0, -(i * 3 % 41))};
    // From record 3 every 7th gets an edge latitude, and from record 5 every 11th gets an edge
    // longitude; 400.0, NaN and a longitude of -360 drop the record.
    if (i % 7 == 3) {
      point.latitude = edges[(i / 7) % 10];
    }
    if (i % 11 == 5) {
      point.longitude = edges[(i / 11) % 10];
    }
    track.push_back(point);
  }
  const auto store = storeOf(trackTailBytes(1365, track));
  const std::string expected = expectedText(track, 1365);

  static char text[kAscTextCapacity];
  // Count 5000 exceeds the 1,365 records, so the walk ends at the last loaded record.
  const AscText written = writeAscText(*store, 5000, text);
  EXPECT_EQ(written.lastRecord, 1365);
  ASSERT_EQ(std::string(text, written.length), expected);
  // The line-by-line walk is the same walk.
  EXPECT_EQ(walk(*store, 5000).text, expected);
}

TEST(WriteAscText, HasRoomForTheLongestTextOfAnyStore) {
  // Every record kept, every value at its longest text, the numbers up to 1365.
  std::vector<TrackPoint> longest(1400, TrackPoint{-359.9999999, -359.9999999});
  // -359.9999999 lies above the exclusive lower bound, so every record is kept, yet it rounds to
  // -360.000000, the longest value text.
  const auto store = storeOf(trackTailBytes(5000, longest));
  static char text[kAscTextCapacity];
  const AscText written = writeAscText(*store, 5000, text);
  EXPECT_EQ(written.lastRecord, 1365);
  EXPECT_LE(written.length, kAscTextCapacity);
  // The last line, numbered 1365, is kMaxAscLineLength long and ends the text.
  EXPECT_EQ(std::string(text + written.length - kMaxAscLineLength, kMaxAscLineLength),
            "-360.000000 , -360.000000 , \"1365\"\r\n");
}

// -360 keeps a latitude but drops a longitude, 360 keeps both, NaN and infinities drop, and -0
// stays.
TEST(IsCoordinateInRange, HasInclusiveLatitudeAndExclusiveLongitudeLowerBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double latitude, longitude;
    bool kept;
  } cases[] = {
      {-360.0, 10.0, true},      {10.0, -360.0, false},     {360.0, 10.0, true},
      {10.0, 360.0, true},       {360.0, 360.0, true},      {-360.0000001, 0.0, false},
      {360.0000001, 0.0, false}, {0.0, 360.0000001, false}, {0.0, -359.9999999, true},
      {400.0, 5.0, false},       {nan, 0.0, false},         {0.0, nan, false},
      {inf, 0.0, false},         {0.0, -inf, false},        {-0.0, -0.0, true},
  };
  for (const auto& c : cases) {
    // The cases list latitude first, but TrackRecord takes longitude first.
    EXPECT_EQ(isCoordinateInRange(TrackRecord{c.longitude, c.latitude}), c.kept)
        << c.latitude << ", " << c.longitude;
  }
}

TEST(FormatPointLine, PutsLongitudeFirstAndQuotesTheNumber) {
  char line[kLineBufferSize];
  // Longitude comes first, the record number is quoted and no line end is added; 1365 shows a
  // four-digit number.
  EXPECT_EQ(std::string(line, formatPointLine(8.545123, 47.376887, 1, line)),
            "8.545123 , 47.376887 , \"1\"");
  EXPECT_EQ(std::string(line, formatPointLine(-0.0, -360.0, 1365, line)),
            "-0.000000 , -360.000000 , \"1365\"");
}

}  // namespace
