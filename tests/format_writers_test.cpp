#include <functional>
#include <stdint.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_capture.h"
#include "formats/csv_writer.h"
#include "formats/geojson_writer.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/svg_writer.h"
#include "track/record_walk.h"

using trb2asc::TextBlock;
using trb2asc::TextView;
using trb2asc::NamedTrack;
using trb2asc::TrackPoint;

namespace {

TextView view(const std::string& text) {
  return TextView{text.data(), text.size()};
}

NamedTrack piece(const std::string& name, const std::vector<TrackPoint>& points) {
  return NamedTrack{view(name), points.data(), points.size()};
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
              trb2asc::writeCsvHead(false, b);
              trb2asc::writeCsvTrack(piece("trip", kTrack), false, b);
            }),
            "record,longitude,latitude\r\n"
            "1,8.545123,47.376887\r\n"
            "2,-0.000000,-0.000000\r\n"
            "4,180.000000,-90.000000\r\n");
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeCsvHead(true, b);
              trb2asc::writeCsvTrack(piece("a,\"b\"", {kTrack[0]}), true, b);
              trb2asc::writeCsvTrack(piece("empty", none), true, b);
              trb2asc::writeCsvTrack(piece("c", {kTrack[1]}), true, b);
            }),
            "track,record,longitude,latitude\r\n"
            "\"a,\"\"b\"\"\",1,8.545123,47.376887\r\n"
            "c,2,-0.000000,-0.000000\r\n");
}

TEST(GpxWriter, WritesTracksInTheSchemasOrderWith180AsMinus180) {
  const std::vector<TrackPoint> none;
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeGpxHead(b);
              trb2asc::writeGpxTrack(piece("trip <1>", kTrack), b);
              trb2asc::writeGpxTrack(piece("empty", none), b);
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
              trb2asc::writeKmlHead(b);
              trb2asc::writeKmlTrack(piece("trip", kTrack), b);
              trb2asc::writeKmlTrack(piece("one", {kTrack[0]}), b);
              trb2asc::writeKmlTrack(piece("none", none), b);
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
              trb2asc::writeGeoJsonHead(b);
              trb2asc::writeGeoJsonTrack(piece("trip \"x\"", kTrack), true, b);
              trb2asc::writeGeoJsonTrack(piece("one", {kTrack[2]}), false, b);
              trb2asc::writeGeoJsonTrack(piece("none", none), false, b);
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
              trb2asc::writeGeoJsonHead(b);
              trb2asc::writeGeoJsonTail(b);
            }),
            "{\"type\":\"FeatureCollection\",\"features\":[\n\n]}\n");
}

TEST(FormatWriters, LongTracksComeThroughASmallBlockWhole) {
  std::vector<TrackPoint> points;
  for (int i = 1; i <= 1365; ++i) {
    points.push_back(TrackPoint{i, -179.0 + i * 0.01, -89.0 + i * 0.01});
  }
  const std::string csv =
      captureText([&](TextBlock& b) { trb2asc::writeCsvTrack(piece("t", points), true, b); });
  const std::string first = "t,1,-178.990000,-88.990000\r\n";
  const std::string last = "t,1365,-165.350000,-75.350000\r\n";
  EXPECT_EQ(csv.substr(0, first.size()), first);
  ASSERT_GE(csv.size(), last.size());
  EXPECT_EQ(csv.substr(csv.size() - last.size()), last);
  size_t rows = 0;
  for (char c : csv) {
    rows += c == '\n' ? 1 : 0;
  }
  EXPECT_EQ(rows, 1365u);
}

// The widest text each format can be given: full tracks of the longest six-decimal texts
// (three-digit negative longitudes; for csv, which keeps points off the globe, -359.999999),
// ten-digit record numbers, and 200-byte names of the byte its escape widens most (six bytes
// for a quote in XML or a control character in JSON, three for a byte that begins no
// character in CSV). Written through small blocks with the text starting at every place of
// them, every format comes out as through a large block, and the sanitizer build sees no
// byte written past the block.
TEST(FormatWriters, WidestTextComesThroughEveryPlaceOfTheBlock) {
  std::vector<TrackPoint> onGlobe;
  std::vector<TrackPoint> offGlobe;
  for (size_t i = 0; i < trb2asc::kMaxWalkRecords; ++i) {
    const int record = INT32_MAX - static_cast<int>(i);
    const double step = static_cast<double>(i % 2) * 0.000001;
    onGlobe.push_back(TrackPoint{record, -179.999999 + step, -89.999999 + step});
    offGlobe.push_back(TrackPoint{record, -359.999999 + step, -359.999999 + step});
  }
  const std::string xmlName(200, '"');
  const std::string jsonName(200, '\x01');
  const std::string csvName(200, '\xff');
  struct Format {
    const char* name;
    std::function<void(TextBlock&)> write;
  };
  const Format formats[] = {
      {"csv",
       [&](TextBlock& b) {
         trb2asc::writeCsvHead(true, b);
         trb2asc::writeCsvTrack(piece(csvName, offGlobe), true, b);
         trb2asc::writeCsvTrack(piece(csvName, offGlobe), true, b);
       }},
      {"gpx",
       [&](TextBlock& b) {
         trb2asc::writeGpxHead(b);
         trb2asc::writeGpxTrack(piece(xmlName, onGlobe), b);
         trb2asc::writeGpxTrack(piece(xmlName, onGlobe), b);
         trb2asc::writeGpxTail(b);
       }},
      {"kml",
       [&](TextBlock& b) {
         trb2asc::writeKmlHead(b);
         trb2asc::writeKmlTrack(piece(xmlName, onGlobe), b);
         trb2asc::writeKmlTrack(piece(xmlName, onGlobe), b);
         trb2asc::writeKmlTail(b);
       }},
      {"geojson",
       [&](TextBlock& b) {
         trb2asc::writeGeoJsonHead(b);
         trb2asc::writeGeoJsonTrack(piece(jsonName, onGlobe), true, b);
         trb2asc::writeGeoJsonTrack(piece(jsonName, onGlobe), false, b);
         trb2asc::writeGeoJsonTail(b);
       }},
      {"svg",
       [&](TextBlock& b) {
         const NamedTrack tracks[] = {piece(xmlName, onGlobe), piece(xmlName, onGlobe)};
         trb2asc::writeSvg(tracks, 2, b);
       }},
  };
  for (const Format& format : formats) {
    const std::string whole = captureText(format.write, size_t{1} << 22);
    ASSERT_GT(whole.size(), 2 * trb2asc::kMaxWalkRecords * 10) << format.name;
    for (size_t block : {size_t{1}, size_t{7}, size_t{256}}) {
      for (size_t offset = 0; offset <= block; ++offset) {
        ASSERT_EQ(captureText(format.write, block, offset), whole)
            << format.name << ": block " << block << " at " << offset;
      }
    }
  }
}

}  // namespace
