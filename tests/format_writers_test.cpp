#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/csv_writer.h"
#include "formats/geojson_writer.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/name_escape.h"
#include "formats/text_block.h"
#include "text_capture.h"

using trb2asc::appendCsvField;
using trb2asc::appendJsonString;
using trb2asc::appendText;
using trb2asc::appendXmlText;
using trb2asc::kMinTextBlockSize;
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
    EXPECT_EQ(captureText([&](TextBlock& b) { appendXmlText(b, name); }), c.xml) << c.name;
    EXPECT_EQ(captureText([&](TextBlock& b) { appendJsonString(b, name); }), c.json) << c.name;
    EXPECT_EQ(captureText([&](TextBlock& b) { appendCsvField(b, name); }), c.csv) << c.name;
  }
}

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
              appendText(b, expected.data(), expected.size());
              appendXmlText(b, view(name));
            }),
            expected + escaped);
  static_assert(kMinTextBlockSize >= trb2asc::kMaxTextPiece, "a piece fits a block");
}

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

}  // namespace
