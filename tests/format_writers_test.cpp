#include <stdint.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_capture.h"
#include "formats/csv_writer.h"
#include "formats/geojson_writer.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/output_format.h"
#include "formats/point_bounds.h"
#include "track/record_walk.h"

using trb2asc::NamedTrack;
using trb2asc::TextBlock;
using trb2asc::TextView;
using trb2asc::TrackPoint;

namespace {

TextView view(const std::string& text) {
  return TextView{text.data(), text.size()};
}

NamedTrack piece(const std::string& name, const std::vector<TrackPoint>& points) {
  return NamedTrack{view(name), points.data(), points.size()};
}

// The head of an output of one input, or of several.
trb2asc::OutputHead head(bool severalInputs) {
  return trb2asc::OutputHead{severalInputs, TextView{"t", 1}, nullptr};
}

// Negative zero, a gap in the numbering, and the longitude whose text is 180.000000.
const std::vector<TrackPoint> kTrack = {
    {1, 8.545123, 47.376887},
    {2, -0.0, -0.0},
    {4, 179.9999995, -90.0},
};

TEST(CsvWriter, WritesRowsWithCrLfAndATrackColumnWhenAsked) {
  const std::vector<TrackPoint> none;
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeCsvHead(head(false), b);
              trb2asc::writeCsvTrack(piece("trip", kTrack), 0, b);
            }),
            "record,longitude,latitude\r\n"
            "1,8.545123,47.376887\r\n"
            "2,-0.000000,-0.000000\r\n"
            "4,180.000000,-90.000000\r\n");
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeCsvHead(head(true), b);
              trb2asc::writeCsvTrack(piece("a,\"b\"", {kTrack[0]}), 0, b);
              trb2asc::writeCsvTrack(piece("empty", none), 1, b);
              trb2asc::writeCsvTrack(piece("c", {kTrack[1]}), 2, b);
            }),
            "track,record,longitude,latitude\r\n"
            "\"a,\"\"b\"\"\",1,8.545123,47.376887\r\n"
            "c,2,-0.000000,-0.000000\r\n");
}

TEST(GpxWriter, WritesTracksInTheSchemasOrderWith180AsMinus180) {
  const std::vector<TrackPoint> none;
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeGpxHead(head(false), b);
              trb2asc::writeGpxTrack(piece("trip <1>", kTrack), 0, b);
              trb2asc::writeGpxTrack(piece("empty", none), 1, b);
              trb2asc::writeGpxTail(b);
            }),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx version=\"1.1\" creator=\"trbconv " TRB2ASC_VERSION
            "\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<trk>\n<name>trip &lt;1&gt;</name>\n<trkseg>\n"
            "<trkpt lat=\"47.376887\" lon=\"8.545123\"><name>1</name></trkpt>\n"
            "<trkpt lat=\"-0.000000\" lon=\"-0.000000\"><name>2</name></trkpt>\n"
            "<trkpt lat=\"-90.000000\" lon=\"-180.000000\"><name>4</name></trkpt>\n"
            "</trkseg>\n</trk>\n"
            "<trk>\n<name>empty</name>\n<trkseg>\n</trkseg>\n</trk>\n"
            "</gpx>\n");
}

TEST(KmlWriter, WritesAFolderPerTrackAndALineOnlyFromTwoPoints) {
  const std::vector<TrackPoint> none;
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeKmlHead(head(false), b);
              trb2asc::writeKmlTrack(piece("trip", kTrack), 0, b);
              trb2asc::writeKmlTrack(piece("one", {kTrack[0]}), 1, b);
              trb2asc::writeKmlTrack(piece("none", none), 2, b);
              trb2asc::writeKmlTail(b);
            }),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
            "<Folder>\n<name>trip</name>\n"
            "<Placemark>\n<name>trip</name>\n<LineString>\n<coordinates>\n"
            "8.545123,47.376887\n-0.000000,-0.000000\n180.000000,-90.000000\n"
            "</coordinates>\n</LineString>\n</Placemark>\n"
            "<Placemark><name>1</name><Point><coordinates>8.545123,47.376887"
            "</coordinates></Point></Placemark>\n"
            "<Placemark><name>2</name><Point><coordinates>-0.000000,-0.000000"
            "</coordinates></Point></Placemark>\n"
            "<Placemark><name>4</name><Point><coordinates>180.000000,-90.000000"
            "</coordinates></Point></Placemark>\n"
            "</Folder>\n"
            "<Folder>\n<name>one</name>\n"
            "<Placemark><name>1</name><Point><coordinates>8.545123,47.376887"
            "</coordinates></Point></Placemark>\n"
            "</Folder>\n"
            "<Folder>\n<name>none</name>\n</Folder>\n"
            "</Document>\n</kml>\n");
}

TEST(GeoJsonWriter, WritesALineStringAPointOrNullPerTrack) {
  const std::vector<TrackPoint> none;
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeGeoJsonHead(head(false), b);
              trb2asc::writeGeoJsonTrack(piece("trip \"x\"", kTrack), 0, b);
              trb2asc::writeGeoJsonTrack(piece("one", {kTrack[2]}), 1, b);
              trb2asc::writeGeoJsonTrack(piece("none", none), 2, b);
              trb2asc::writeGeoJsonTail(b);
            }),
            "{\"type\":\"FeatureCollection\",\"features\":[\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[\n"
            "[8.545123,47.376887],\n[-0.000000,-0.000000],\n[180.000000,-90.000000]\n]},"
            "\"properties\":{\"name\":\"trip \\\"x\\\"\",\"records\":[1,2,4]}},\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":"
            "[180.000000,-90.000000]},\"properties\":{\"name\":\"one\",\"records\":[4]}},\n"
            "{\"type\":\"Feature\",\"geometry\":null,"
            "\"properties\":{\"name\":\"none\",\"records\":[]}}\n"
            "]}\n");
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeGeoJsonHead(head(false), b);
              trb2asc::writeGeoJsonTail(b);
            }),
            "{\"type\":\"FeatureCollection\",\"features\":[\n\n]}\n");
}

TEST(FormatWriters, LongTracksComeThroughASmallBlockWhole) {
  std::vector<TrackPoint> points;
  for (int i = 1; i <= 1365; ++i) {
    points.push_back(TrackPoint{i, -179.0 + i * 0.01, -89.0 + i * 0.01});
  }
  const std::string csv = captureText([&](TextBlock& b) {
    trb2asc::writeCsvHead(head(true), b);
    trb2asc::writeCsvTrack(piece("t", points), 0, b);
  });
  const std::string first = "track,record,longitude,latitude\r\nt,1,-178.990000,-88.990000\r\n";
  const std::string last = "t,1365,-165.350000,-75.350000\r\n";
  EXPECT_EQ(csv.substr(0, first.size()), first);
  ASSERT_GE(csv.size(), last.size());
  EXPECT_EQ(csv.substr(csv.size() - last.size()), last);
  size_t rows = 0;
  for (char c : csv) {
    rows += c == '\n' ? 1 : 0;
  }
  EXPECT_EQ(rows, 1 + 1365u) << "the header and a row per point";
}

// The widest text each format can be given: full tracks of the longest six-decimal texts
// (three-digit negative longitudes on the globe; for asc and csv, which keep points off
// it, -359.999999), ten-digit record numbers, and 200-byte names of the byte its escape
// widens most (six bytes for a quote in XML or a control character in JSON, three for a
// byte that begins no character in CSV). Every row of the format table, written through
// small blocks with the text starting at every place of them, comes out as through a large
// block, and the sanitizer build sees no byte written past the block.
TEST(FormatWriters, WidestTextComesThroughEveryPlaceOfTheBlock) {
  std::vector<TrackPoint> onGlobe;
  std::vector<TrackPoint> offGlobe;
  for (size_t i = 0; i < trb2asc::kMaxWalkRecords; ++i) {
    const int record = INT32_MAX - static_cast<int>(i);
    const double step = static_cast<double>(i % 2) * 0.000001;
    onGlobe.push_back(TrackPoint{record, -179.999999 + step, -89.999999 + step});
    offGlobe.push_back(TrackPoint{record, -359.999999 + step, -359.999999 + step});
  }
  for (size_t row = 0; row < trb2asc::kFormatRowCount; ++row) {
    const trb2asc::FormatRow& format = trb2asc::kFormatRows[row];
    const std::string formatName = format.name;
    const std::string name(200, formatName == "csv"       ? '\xff'
                                : formatName == "geojson" ? '\x01'
                                                          : '"');
    const NamedTrack track = piece(name, format.pointsOnGlobeOnly ? onGlobe : offGlobe);
    trb2asc::PointBounds bounds{};
    trb2asc::addToPointBounds(bounds, track.points, track.count);
    const size_t tracks = format.oneTrackOnly ? 1 : 2;
    const trb2asc::OutputHead outputHead{tracks > 1, view(name), &bounds};
    const auto write = [&](TextBlock& b) {
      format.writer.begin(outputHead, b);
      for (size_t i = 0; i < tracks; ++i) {
        format.writer.track(track, i, b);
      }
      format.writer.end(b);
    };
    const std::string whole = captureText(write, size_t{1} << 22);
    ASSERT_GT(whole.size(), tracks * trb2asc::kMaxWalkRecords * 10) << formatName;
    for (size_t block : {size_t{1}, size_t{7}, size_t{256}}) {
      for (size_t offset = 0; offset <= block; ++offset) {
        ASSERT_EQ(captureText(write, block, offset), whole)
            << formatName << ": block " << block << " at " << offset;
      }
    }
  }
}

}  // namespace
