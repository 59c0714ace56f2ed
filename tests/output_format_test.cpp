/*
 * Checks the table of output formats and its lookups: formatTable lists the rows in help's order,
 * formatNamed finds a row by name in any letter case, formatOfPath finds one by a path's
 * extension, and directoryExtension gives the extension of a row's -d output. Lookups return
 * pointers into the table, so rows are compared by address. Each row's writer is three functions,
 * begin, track and end, called in that order on one TextBlock. The asc and svg rows are checked
 * for what that sequence writes.
 */
#include <string>

#include <gtest/gtest.h>

#include "formats/output_format.h"
#include "formats/svg_writer.h"
#include "text_capture.h"

using trb2asc::directoryExtension;
using trb2asc::formatNamed;
using trb2asc::formatOfPath;
using trb2asc::FormatRow;
using trb2asc::formatTable;
using trb2asc::FormatTable;
using trb2asc::NamedTrack;
using trb2asc::OutputHead;
using trb2asc::PathStyle;
using trb2asc::TextBlock;
using trb2asc::TextView;
using trb2asc::TrackPoint;

namespace {

TEST(OutputFormat, NamesAreTakenInAnyLetterCase) {
  const char* const names[] = {"asc", "csv", "gpx", "kml", "geojson", "svg"};
  const FormatTable table = formatTable();
  // Checking the count first lets the loop index both arrays with the same i.
  ASSERT_EQ(table.count, sizeof names / sizeof names[0]);
  for (size_t i = 0; i < table.count; ++i) {
    EXPECT_STREQ(table.rows[i].name, names[i]) << "help's order";
    EXPECT_EQ(formatNamed(names[i]), &table.rows[i]) << names[i];
  }
  EXPECT_EQ(formatNamed("GPX"), formatNamed("gpx"));
  EXPECT_EQ(formatNamed("GeoJSON"), formatNamed("geojson"));
  // Only whole names match: "json" is no format name even though a .json extension picks geojson
  // below.
  for (const char* unknown : {"json", ".gpx", "gpx ", "", "txt", "GPXX"}) {
    EXPECT_EQ(formatNamed(unknown), nullptr) << unknown;
  }
}

TEST(OutputFormat, ComesFromTheExtensionInAnyCase) {
  const struct {
    const char* path;
    const char* format;  // null: none
  } cases[] = {
      {"out.asc", "asc"},
      {"dir/out.CSV", "csv"},
      {"out.Gpx", "gpx"},
      {"out.kml", "kml"},
      {"out.geojson", "geojson"},
      {"out.GeoJSON", "geojson"},
      {"out.json", "geojson"},
      {"a.b/out.svg", "svg"},
      {"out.txt", nullptr},
      {"out", nullptr},
      {"gpx.d/out", nullptr},
      {".gpx", nullptr},  // a hidden file's name, not an extension
      {"out.gpx.bak", nullptr},
      {"-", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    // Under PathStyle::kPosix a dot inside a directory name, as in "gpx.d/out", gives no
    // extension, and only the last dot counts, so "out.gpx.bak" finds nothing.
    const FormatRow* found = formatOfPath(c.path, PathStyle::kPosix);
    if (c.format == nullptr) {
      EXPECT_EQ(found, nullptr) << c.path;
    } else {
      ASSERT_NE(found, nullptr) << c.path;
      EXPECT_STREQ(found->name, c.format) << c.path;
    }
  }
}

TEST(OutputFormat, EachRowSaysWhatItHoldsAndIsFoundByItsOwnExtension) {
  const FormatTable table = formatTable();
  for (size_t i = 0; i < table.count; ++i) {
    const FormatRow& row = table.rows[i];
    const std::string name = row.name;
    // Each -d output is found again as its own format.
    const std::string path = "dir/trip" + std::string(directoryExtension(row));
    EXPECT_EQ(formatOfPath(path.c_str(), PathStyle::kPosix), &row) << path;
    // asc is the only row limited to one track, and asc and csv are the only rows not limited to
    // points on the globe.
    EXPECT_EQ(row.oneTrackOnly, name == "asc") << name;
    EXPECT_EQ(row.pointsOnGlobeOnly, name != "asc" && name != "csv") << name;
    EXPECT_NE(row.writer.begin, nullptr) << name;
    EXPECT_NE(row.writer.track, nullptr) << name;
    EXPECT_NE(row.writer.end, nullptr) << name;
  }
  // geojson's -d outputs take its full name as extension, although .json also maps to it.
  EXPECT_STREQ(directoryExtension(*formatNamed("geojson")), ".geojson");
}

// The asc row writes from points the very lines of the coordinate text.
TEST(OutputFormat, AscRowWritesTheCoordinateTextLines) {
  const TrackPoint points[] = {
      {1, 8.545123, 47.376887}, {3, -0.0, -360.0}, {1365, 360.0, 12.0078125}};
  const NamedTrack track{TextView{"t", 1}, points, 3};
  const FormatRow& asc = *formatNamed("asc");
  const std::string text = captureText([&](TextBlock& b) {
    asc.writer.begin(OutputHead{false, track.name, nullptr}, b);
    asc.writer.track(track, 0, b);
    asc.writer.end(b);
  });
  // Six decimals and a quoted record number per line: -0.0 keeps its sign, -360.0 is written as
  // given, and 12.0078125, exactly halfway, rounds up to 12.007813.
  EXPECT_EQ(text,
            "8.545123 , 47.376887 , \"1\"\r\n"
            "-0.000000 , -360.000000 , \"3\"\r\n"
            "360.000000 , 12.007813 , \"1365\"\r\n");
}

// svg keeps its tracks until the end, as its picture is fitted to them all; a second
// output starts afresh.
TEST(OutputFormat, SvgRowDrawsEveryTrackAtTheEnd) {
  const TrackPoint a[] = {{1, 8.0, 47.0}, {2, 8.1, 47.1}};
  const TrackPoint b[] = {{1, 8.2, 47.2}};
  const NamedTrack tracks[] = {{TextView{"a", 1}, a, 2}, {TextView{"b", 1}, b, 1}};
  const FormatRow& svg = *formatNamed("svg");
  const std::string once = captureText([&](TextBlock& block) {
    svg.writer.begin(OutputHead{true, TextView{"x", 1}, nullptr}, block);
    svg.writer.track(tracks[0], 0, block);
    // After one track the block must still be empty, because svg writes only at end.
    EXPECT_EQ(block.used, 0u) << "nothing before the end";
    svg.writer.track(tracks[1], 1, block);
    svg.writer.end(block);
  });
  // The sequence must give exactly what writeSvg draws from both tracks at once.
  EXPECT_EQ(once, captureText([&](TextBlock& block) { trb2asc::writeSvg(tracks, 2, block); }));
  const std::string again = captureText([&](TextBlock& block) {
    svg.writer.begin(OutputHead{true, TextView{"x", 1}, nullptr}, block);
    svg.writer.track(tracks[0], 0, block);
    svg.writer.track(tracks[1], 1, block);
    svg.writer.end(block);
  });
  // Had begin kept the tracks of the first output, this picture would hold four tracks and differ.
  EXPECT_EQ(again, once);
}

}  // namespace
