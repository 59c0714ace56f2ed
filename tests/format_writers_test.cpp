/*
 * Checks each output writer (CSV, GPX, KML, GeoJSON) by capturing the text it writes into a
 * TextBlock and comparing it byte for byte with the expected output. Every output is built the
 * same way: a head call given an OutputHead (several inputs or one, a title, optional point
 * bounds), then one track call per NamedTrack with its index, then a tail call for GPX, KML and
 * GeoJSON. The shared track kTrack holds a negative zero, a gap in the record numbers and a
 * longitude that rounds to 180. Further tests pin PointBounds and the antimeridian helpers, and
 * check that text split across small blocks at every offset comes out whole.
 */
#include <stdint.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/antimeridian.h"
#include "formats/csv_writer.h"
#include "formats/geojson_writer.h"
#include "formats/gpx_writer.h"
#include "formats/kml_writer.h"
#include "formats/output_format.h"
#include "formats/point_bounds.h"
#include "text_capture.h"
#include "track/record_walk.h"

using trb2asc::NamedTrack;
using trb2asc::TextBlock;
using trb2asc::TextView;
using trb2asc::TrackPoint;

namespace {

// Borrows the string's bytes: the TextView holds only a pointer and a length, so the string must
// outlive every use of the view.
TextView view(const std::string& text) {
  return TextView{text.data(), text.size()};
}

// Neither the name nor the points are copied, so both must live until the writer call returns.
// This holds here because each piece(...) is an argument of that call, and a temporary lives to
// the end of the full expression.
NamedTrack piece(const std::string& name, const std::vector<TrackPoint>& points) {
  return NamedTrack{view(name), points.data(), points.size()};
}

// Matches may overlap, because the next search starts one byte after the last match and not after
// its end. For example, "aa" is counted twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The head of an output of one input, or of several.
trb2asc::OutputHead head(bool severalInputs) {
  // The title is always "t" and no bounds are given (null), so only the several-inputs flag
  // varies. Tests that check bounds build their OutputHead themselves.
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
  // With one input there is no track column, and each row ends with CR LF. -0.0 keeps its minus
  // sign, and 179.9999995 rounds up to the text 180.000000.
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeCsvHead(head(false), b);
              trb2asc::writeCsvTrack(piece("trip", kTrack), 0, b);
            }),
            "record,longitude,latitude\r\n"
            "1,8.545123,47.376887\r\n"
            "2,-0.000000,-0.000000\r\n"
            "4,180.000000,-90.000000\r\n");
  // With several inputs a track column comes first. A name holding a comma and quotes is quoted,
  // with each quote doubled. The empty track adds no line at all, and the track index passed (0,
  // 1, 2) appears nowhere in the rows.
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

// The bounds are those of the points as written: the 180th meridian as -180, the sign of
// zero as it stands.
TEST(GpxWriter, WritesMetadataColoursAndTracksInTheSchemasOrderWith180AsMinus180) {
  const std::vector<TrackPoint> none;
  // Bounds are gathered from the same points the track writes. 179.9999995 counts as -180 there,
  // which is why minlon is -180.000000 while maxlon is 8.545123.
  trb2asc::PointBounds bounds{};
  trb2asc::addToPointBounds(bounds, kTrack.data(), kTrack.size());
  // The title holds an ampersand, so the metadata name shows the XML escape.
  const trb2asc::OutputHead outputHead{true, TextView{"a & b", 5}, &bounds};
  // The expected text follows the order the GPX schema requires: metadata before trk, and name,
  // extensions and trkseg in that order. Each trkpt gives lat before lon and carries its record
  // number as its name. Tracks 0 and 1 get different palette colours.
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeGpxHead(outputHead, b);
              trb2asc::writeGpxTrack(piece("trip <1>", kTrack), 0, b);
              // A track with no points still writes its trk, name, colour and an empty trkseg.
              trb2asc::writeGpxTrack(piece("empty", none), 1, b);
              trb2asc::writeGpxTail(b);
            }),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx version=\"1.1\" creator=\"trbconv " TRB2ASC_VERSION
            "\" xmlns=\"http://www.topografix.com/GPX/1/1\""
            " xmlns:gpx_style=\"http://www.topografix.com/GPX/gpx_style/0/2\">\n"
            "<metadata>\n<name>a &amp; b</name>\n"
            "<bounds minlat=\"-90.000000\" minlon=\"-180.000000\" maxlat=\"47.376887\" "
            "maxlon=\"8.545123\"/>\n</metadata>\n"
            "<trk>\n<name>trip &lt;1&gt;</name>\n"
            "<extensions><gpx_style:line><gpx_style:color>1f77b4</gpx_style:color>"
            "</gpx_style:line></extensions>\n<trkseg>\n"
            "<trkpt lat=\"47.376887\" lon=\"8.545123\"><name>1</name></trkpt>\n"
            "<trkpt lat=\"-0.000000\" lon=\"-0.000000\"><name>2</name></trkpt>\n"
            "<trkpt lat=\"-90.000000\" lon=\"-180.000000\"><name>4</name></trkpt>\n"
            "</trkseg>\n</trk>\n"
            "<trk>\n<name>empty</name>\n"
            "<extensions><gpx_style:line><gpx_style:color>ff7f0e</gpx_style:color>"
            "</gpx_style:line></extensions>\n<trkseg>\n</trkseg>\n</trk>\n"
            "</gpx>\n");
  // No point: a name and no bounds.
  const trb2asc::PointBounds nothing{};
  // With bounds.any false, the head writes only the name in metadata and no bounds element. Only
  // the text from <metadata> onward is compared.
  const std::string empty = captureText([&](TextBlock& b) {
    trb2asc::writeGpxHead(trb2asc::OutputHead{false, TextView{"e", 1}, &nothing}, b);
  });
  EXPECT_EQ(empty.substr(empty.find("<metadata>")), "<metadata>\n<name>e</name>\n</metadata>\n");
}

// 179.9999996 is six-decimal 180, so as the first point it sets both west and east to -180.
// Latitudes are kept unrounded: north is 89.9999999, not its text 90.
TEST(PointBounds, AreTheExtremeTextsWith180AsMinus180) {
  const std::vector<TrackPoint> points = {
      {1, 179.9999996, 10.0}, {2, 170.5, -10.25}, {3, -0.0, 89.9999999}, {4, 12.0, 0.0}};
  trb2asc::PointBounds bounds{};
  // A zero-initialised PointBounds has any false. The first point then sets all four sides instead
  // of being compared with zeros; east becoming -180, not 0, shows this.
  EXPECT_FALSE(bounds.any);
  trb2asc::addToPointBounds(bounds, points.data(), 1);
  EXPECT_TRUE(bounds.any);
  EXPECT_EQ(bounds.west, -180.0);
  EXPECT_EQ(bounds.east, -180.0);
  // A second call adds to the same bounds. West stays -180, below every later longitude including
  // -0.0, while east widens to 170.5.
  trb2asc::addToPointBounds(bounds, points.data() + 1, points.size() - 1);
  EXPECT_EQ(bounds.west, -180.0);
  EXPECT_EQ(bounds.east, 170.5);
  EXPECT_EQ(bounds.south, -10.25);
  EXPECT_EQ(bounds.north, 89.9999999);
}

TEST(KmlWriter, WritesANamedDocumentAStyledLineAndHiddenPointsInAFolderOfTheirOwn) {
  // One input gives a single line style, line0, plus a point style whose label scale is 0. The
  // track becomes a Folder holding a Placemark with a tessellated LineString, and a hidden
  // sub-Folder with one Placemark per point. The escaped name appears in every place it is used,
  // and KML keeps 180.000000 as it stands.
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeKmlHead(trb2asc::OutputHead{false, TextView{"trip <1>", 8}, nullptr}, b);
              trb2asc::writeKmlTrack(piece("trip <1>", kTrack), 0, b);
              trb2asc::writeKmlTail(b);
            }),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
            "<name>trip &lt;1&gt;</name>\n"
            "<Style id=\"line0\"><LineStyle><color>ffb4771f</color><width>3</width>"
            "</LineStyle></Style>\n"
            "<Style id=\"point\"><IconStyle><scale>0.5</scale></IconStyle>"
            "<LabelStyle><scale>0</scale></LabelStyle></Style>\n"
            "<Folder>\n<name>trip &lt;1&gt;</name>\n"
            "<Placemark>\n<name>trip &lt;1&gt;</name>\n<styleUrl>#line0</styleUrl>\n"
            "<LineString>\n<tessellate>1</tessellate>\n<coordinates>\n"
            "8.545123,47.376887\n-0.000000,-0.000000\n180.000000,-90.000000\n"
            "</coordinates>\n</LineString>\n</Placemark>\n"
            "<Folder>\n<name>trip &lt;1&gt; points</name>\n<visibility>0</visibility>\n"
            "<Placemark><name>1</name><visibility>0</visibility><styleUrl>#point</styleUrl>"
            "<Point><coordinates>8.545123,47.376887</coordinates></Point></Placemark>\n"
            "<Placemark><name>2</name><visibility>0</visibility><styleUrl>#point</styleUrl>"
            "<Point><coordinates>-0.000000,-0.000000</coordinates></Point></Placemark>\n"
            "<Placemark><name>4</name><visibility>0</visibility><styleUrl>#point</styleUrl>"
            "<Point><coordinates>180.000000,-90.000000</coordinates></Point></Placemark>\n"
            "</Folder>\n</Folder>\n"
            "</Document>\n</kml>\n");
}

// Several inputs: a style per palette colour, each track's line in its own (the 17th in
// the first again); a line needs two points, points need one.
TEST(KmlWriter, GivesEachTrackItsColourAndALineOnlyFromTwoPoints) {
  const std::vector<TrackPoint> none;
  const std::string kml = captureText([&](TextBlock& b) {
    // Several inputs: the head writes sixteen line styles up front, one per palette colour, before
    // any track is written.
    trb2asc::writeKmlHead(head(true), b);
    // A one-point track gets its Folder and its points sub-Folder but no line Placemark, as the
    // expected text going straight from <name>one</name> to the inner <Folder> shows.
    trb2asc::writeKmlTrack(piece("one", {kTrack[0]}), 0, b);
    // An empty track leaves only a named, empty Folder.
    trb2asc::writeKmlTrack(piece("none", none), 1, b);
    trb2asc::writeKmlTrack(piece("trip", kTrack), 2, b);
    // Index 16 takes style line0 again, sixteen styles after index 0.
    trb2asc::writeKmlTrack(piece("again", kTrack), 16, b);
    trb2asc::writeKmlTail(b);
  });
  EXPECT_EQ(occurrences(kml, "<Style id=\"line"), 16u);
  EXPECT_NE(kml.find("<Style id=\"line1\"><LineStyle><color>ff0e7fff</color>"), std::string::npos);
  EXPECT_NE(kml.find("<Style id=\"line15\"><LineStyle><color>ffa35452</color>"), std::string::npos);
  EXPECT_NE(kml.find("<Folder>\n<name>one</name>\n<Folder>\n<name>one points</name>\n"
                     "<visibility>0</visibility>\n<Placemark><name>1</name>"),
            std::string::npos);
  EXPECT_NE(kml.find("<Folder>\n<name>none</name>\n</Folder>\n"), std::string::npos);
  EXPECT_NE(kml.find("<name>trip</name>\n<styleUrl>#line2</styleUrl>"), std::string::npos);
  EXPECT_NE(kml.find("<name>again</name>\n<styleUrl>#line0</styleUrl>"), std::string::npos);
  // Lines come only from the two three-point tracks. Points add up to 1 from "one" plus 3 each
  // from "trip" and "again", making 7.
  EXPECT_EQ(occurrences(kml, "<LineString>"), 2u);
  EXPECT_EQ(occurrences(kml, "<Point>"), 7u);
}

TEST(GeoJsonWriter, WritesALineStringAPointOrNullPerTrackWithBoxes) {
  const std::vector<TrackPoint> none;
  // Each track is one Feature: a LineString from two points, a Point from one, and a null geometry
  // with no bbox from none. A bbox is [west, south, east, north] over the written values, so
  // -0.000000 is west and 180.000000 is east. Record numbers are listed so the gap 1,2,4 stays
  // visible, and the collection's bbox covers the feature boxes.
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeGeoJsonHead(head(false), b);
              trb2asc::writeGeoJsonTrack(piece("trip \"x\"", kTrack), 0, b);
              trb2asc::writeGeoJsonTrack(piece("one", {kTrack[2]}), 1, b);
              trb2asc::writeGeoJsonTrack(piece("none", none), 2, b);
              trb2asc::writeGeoJsonTail(b);
            }),
            "{\"type\":\"FeatureCollection\",\"features\":[\n"
            "{\"type\":\"Feature\",\"bbox\":[-0.000000,-90.000000,180.000000,47.376887],"
            "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[\n"
            "[8.545123,47.376887],\n[-0.000000,-0.000000],\n[180.000000,-90.000000]\n]},"
            "\"properties\":{\"name\":\"trip \\\"x\\\"\",\"records\":[1,2,4]}},\n"
            "{\"type\":\"Feature\",\"bbox\":[180.000000,-90.000000,180.000000,-90.000000],"
            "\"geometry\":{\"type\":\"Point\",\"coordinates\":"
            "[180.000000,-90.000000]},\"properties\":{\"name\":\"one\",\"records\":[4]}},\n"
            "{\"type\":\"Feature\",\"geometry\":null,"
            "\"properties\":{\"name\":\"none\",\"records\":[]}}\n"
            "],\"bbox\":[-0.000000,-90.000000,180.000000,47.376887]}\n");
  // With no track, the features array is still opened and closed on lines of its own, and no
  // collection bbox is written.
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeGeoJsonHead(head(false), b);
              trb2asc::writeGeoJsonTail(b);
            }),
            "{\"type\":\"FeatureCollection\",\"features\":[\n\n]}\n");
}

// A track near Fiji crossing the 180th meridian three times: a MultiLineString whose parts
// end and start at 180 and -180 at the interpolated latitude, no step over 180 degrees, and
// boxes with west > east; a track elsewhere widens the collection's box the short way.
TEST(GeoJsonWriter, CutsALineAtThe180thMeridian) {
  // Worked crossing: from 179.99 to -179.99 the meridian lies halfway, so the latitude is -17.815.
  // From -179.97 to 179.98 the distances to it are 0.03 and 0.02, so the cut lies 0.6 of the way,
  // at -17.83 - 0.006 = -17.836. The second track spans -171.76 to -171.75, so the collection's
  // east edge moves from -179.97 to -171.75 and its west edge stays 179.97.
  const std::vector<TrackPoint> fiji = {{1, 179.97, -17.8},   {2, 179.99, -17.81},
                                        {3, -179.99, -17.82}, {4, -179.97, -17.83},
                                        {5, 179.98, -17.84},  {6, -179.98, -17.85}};
  const std::vector<TrackPoint> samoa = {{1, -171.75, -13.83}, {2, -171.76, -13.84}};
  EXPECT_EQ(captureText([&](TextBlock& b) {
              trb2asc::writeGeoJsonHead(head(true), b);
              trb2asc::writeGeoJsonTrack(piece("fiji", fiji), 0, b);
              trb2asc::writeGeoJsonTrack(piece("samoa", samoa), 1, b);
              trb2asc::writeGeoJsonTail(b);
            }),
            "{\"type\":\"FeatureCollection\",\"features\":[\n"
            "{\"type\":\"Feature\",\"bbox\":[179.970000,-17.850000,-179.970000,-17.800000],"
            "\"geometry\":{\"type\":\"MultiLineString\",\"coordinates\":[[\n"
            "[179.970000,-17.800000],\n[179.990000,-17.810000],\n[180.000000,-17.815000]\n],[\n"
            "[-180.000000,-17.815000],\n[-179.990000,-17.820000],\n[-179.970000,-17.830000],\n"
            "[-180.000000,-17.836000]\n],[\n"
            "[180.000000,-17.836000],\n[179.980000,-17.840000],\n[180.000000,-17.845000]\n],[\n"
            "[-180.000000,-17.845000],\n[-179.980000,-17.850000]\n]]},"
            "\"properties\":{\"name\":\"fiji\",\"records\":[1,2,3,4,5,6]}},\n"
            "{\"type\":\"Feature\",\"bbox\":[-171.760000,-13.840000,-171.750000,-13.830000],"
            "\"geometry\":{\"type\":\"LineString\",\"coordinates\":[\n"
            "[-171.750000,-13.830000],\n[-171.760000,-13.840000]\n]},"
            "\"properties\":{\"name\":\"samoa\",\"records\":[1,2]}}\n"
            "],\"bbox\":[179.970000,-17.850000,-171.750000,-13.830000]}\n");
}

TEST(Antimeridian, CrossesOnlyOnStepsOverHalfATurnAndInterpolatesTheLatitude) {
  // Longitudes are integers in the units the comments count as degrees times a million. A step of
  // exactly 180000000 does not cross; one unit more does.
  EXPECT_FALSE(trb2asc::crossesAntimeridian(-90000000, 90000000));  // exactly 180: no
  EXPECT_TRUE(trb2asc::crossesAntimeridian(-90000000, 90000001));
  EXPECT_TRUE(trb2asc::crossesAntimeridian(179000000, -179000000));
  EXPECT_FALSE(trb2asc::crossesAntimeridian(179000000, 178000000));
  const struct {
    int32_t fromLongitude, fromLatitude, toLongitude, toLatitude;
    int32_t latitude;
    bool eastward;
  } cases[] = {
      {179000000, 10000000, -179000000, 20000000, 15000000, true},  // halfway
      {-179500000, 0, 179000000, -3000000, -1000000, false},        // a third of the way
      {179999999, 0, -179999998, 3, 1, true},                       // a third of 3
      {180000000, 5000000, -180000000, 7000000, 5000000, true},     // along the meridian
      {179000000, -1, -179000000, 0, -1, true},                     // -0.5: away from 0
      {179000000, 0, -179000000, 1, 1, true},                       // 0.5: away from 0
  };
  for (const auto& c : cases) {
    // eastward starts as the opposite of the expected value, so the check fails if the function
    // leaves it unwritten.
    bool eastward = !c.eastward;
    EXPECT_EQ(trb2asc::antimeridianLatitude(c.fromLongitude, c.fromLatitude, c.toLongitude,
                                            c.toLatitude, &eastward),
              c.latitude)
        << c.fromLongitude << " " << c.toLongitude;
    EXPECT_EQ(eastward, c.eastward);
  }
}

TEST(FormatWriters, LongTracksComeThroughASmallBlockWhole) {
  std::vector<TrackPoint> points;
  // Row 1365 lies at -179 + 13.65 = -165.35 and -89 + 13.65 = -75.35, the last row expected below.
  for (int i = 1; i <= 1365; ++i) {
    points.push_back(TrackPoint{i, -179.0 + i * 0.01, -89.0 + i * 0.01});
  }
  // The 1365 rows go through captureText's default block. The first row, the last row and the
  // newline count together show that no row was lost or split at a block edge.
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
  // The count is one header line plus 1365 rows; each CR LF holds a single newline.
  EXPECT_EQ(rows, 1 + 1365u) << "the header and a row per point";
}

// The widest text each format can be given: full tracks of the longest six-decimal texts
// (three-digit longitudes on the globe, across the 180th meridian at every step; for asc
// and csv, which keep points off it, -359.999999), ten-digit record numbers, and 200-byte names of
// the byte its escape widens most (six bytes for a quote in XML or a control character in JSON,
// three for a byte that begins no character in CSV). Every row of the format table, written through
// small blocks with the text starting at every place of them, comes out as through a large
// block, and the sanitizer build sees no byte written past the block.
TEST(FormatWriters, WidestTextComesThroughEveryPlaceOfTheBlock) {
  std::vector<TrackPoint> onGlobe;
  std::vector<TrackPoint> offGlobe;
  for (size_t i = 0; i < trb2asc::kMaxWalkRecords; ++i) {
    // Records count down from INT32_MAX, the largest record numbers, each ten digits long.
    const int record = INT32_MAX - static_cast<int>(i);
    // Every odd point moves its latitude one millionth, so neighbouring points differ.
    const double step = static_cast<double>(i % 2) * 0.000001;
    // Across the 180th meridian at every step: GeoJSON cuts each.
    onGlobe.push_back(TrackPoint{record, i % 2 == 0 ? -179.999999 : 179.999999, -89.999999 + step});
    // Off the globe, -359.999999 gives the longest six-decimal text for both coordinates.
    offGlobe.push_back(TrackPoint{record, -359.999999 + step, -359.999999 + step});
  }
  const trb2asc::FormatTable table = trb2asc::formatTable();
  for (size_t row = 0; row < table.count; ++row) {
    const trb2asc::FormatRow& format = table.rows[row];
    const std::string formatName = format.name;
    const std::string name(200, formatName == "csv"       ? '\xff'
                                : formatName == "geojson" ? '\x01'
                                                          : '"');
    // Formats marked pointsOnGlobeOnly get the points that cross the meridian at every step; the
    // others get the off-globe points.
    const NamedTrack track = piece(name, format.pointsOnGlobeOnly ? onGlobe : offGlobe);
    trb2asc::PointBounds bounds{};
    trb2asc::addToPointBounds(bounds, track.points, track.count);
    // Formats limited to one track write it once; the others write it twice, with indexes 0 and 1,
    // and the head is told there are several inputs.
    const size_t tracks = format.oneTrackOnly ? 1 : 2;
    const trb2asc::OutputHead outputHead{tracks > 1, view(name), &bounds};
    const auto write = [&](TextBlock& b) {
      format.writer.begin(outputHead, b);
      for (size_t i = 0; i < tracks; ++i) {
        format.writer.track(track, i, b);
      }
      format.writer.end(b);
    };
    // A 4 MiB block (1 << 22) gives the reference text. The size check of more than ten bytes per
    // point makes sure the whole track was written.
    const std::string whole = captureText(write, size_t{1} << 22);
    ASSERT_GT(whole.size(), tracks * trb2asc::kMaxWalkRecords * 10) << formatName;
    // Blocks of 1, 7 and 256 bytes, each with every start offset from 0 up to the block size, must
    // give exactly the reference bytes.
    for (size_t block : {size_t{1}, size_t{7}, size_t{256}}) {
      for (size_t offset = 0; offset <= block; ++offset) {
        ASSERT_EQ(captureText(write, block, offset), whole)
            << formatName << ": block " << block << " at " << offset;
      }
    }
  }
}

}  // namespace
