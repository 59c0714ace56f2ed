/*
 * Checks the SVG text that writeSvg produces, by capturing it into a string and searching for
 * exact fragments: the header and size, the polyline of each track, its start and end dots, rings
 * around tracks too small to see, the scale bar and the captions. The pixel values match the
 * projection tests, so the same two points at 8/47 and 9/48 give the same coordinates here,
 * written with one decimal.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/svg_writer.h"
#include "text_capture.h"

using trb2asc::kMaxSvgTracks;
using trb2asc::NamedTrack;
using trb2asc::TextBlock;
using trb2asc::TextView;
using trb2asc::TrackPoint;
using trb2asc::writeSvg;

namespace {

// The track keeps the vector's data pointer, so the vector must outlive it.
NamedTrack piece(const char* name, const std::vector<TrackPoint>& points) {
  return NamedTrack{TextView{name, std::char_traits<char>::length(name)}, points.data(),
                    points.size()};
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Advancing by one from each match counts overlapping matches too: "aa" is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(SvgWriter, DrawsEachTrackWithItsDotsScaleBarAndCaption) {
  const std::vector<TrackPoint> a = {{1, 8.0, 47.0}, {2, 8.5, 47.2}, {3, 9.0, 48.0}};
  const std::vector<TrackPoint> b = {{5, 8.2, 47.1}};
  const std::vector<TrackPoint> none;
  // Track c has no points, so it gets a caption but no dots; the name of a carries all three XML
  // special characters.
  const NamedTrack tracks[] = {piece("a<&>", a), piece("b", b), piece("c", none)};
  const std::string svg = captureText([&](TextBlock& block) { writeSvg(tracks, 3, block); });
  // rfind from position 0 only matches at the start, so this checks the output opens with the XML
  // declaration.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("width=\"800\" height=\"680\" viewBox=\"0 0 800 680\""), std::string::npos);
  // 224.3,560.0 is the first point of a, the west-south corner of the fitted extent.
  EXPECT_EQ(occurrences(svg, "<polyline points=\"224.3,560.0 "), 1u) << "the first track";
  EXPECT_EQ(occurrences(svg, "fill=\"#00c000\""), 2u) << "a green dot per track with points";
  // Only a has a line to end; b's single point gets a green dot but no red one.
  EXPECT_EQ(occurrences(svg, "fill=\"#e00000\""), 1u) << "a red dot where a line ends";
  EXPECT_NE(svg.find("<circle cx=\"224.3\" cy=\"560.0\" r=\"5\" fill=\"#00c000\""),
            std::string::npos);
  // The same extent as the projection test, so the same 20 km bar.
  EXPECT_NE(svg.find(">20 km</text>"), std::string::npos);
  EXPECT_NE(svg.find(">a&lt;&amp;&gt;: 3 points</text>"), std::string::npos);
  EXPECT_NE(svg.find(">b: 1 point</text>"), std::string::npos);
  EXPECT_NE(svg.find(">c: no points</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("href"), std::string::npos);
  // Seven characters: the closing tag and its newline.
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // Every green dot is drawn after every red one.
  EXPECT_LT(svg.rfind("#e00000"), svg.find("#00c000"));
}

TEST(SvgWriter, OnePointOrOneSpotIsADotWithA100MetreBar) {
  const std::vector<TrackPoint> one = {{1, 8.5, 47.5}};
  const std::vector<TrackPoint> same = {{1, 8.5, 47.5}, {2, 8.5, 47.5}};
  // A single point and two equal points both have no extent, so both are drawn the same way,
  // centred on the map.
  for (const std::vector<TrackPoint>* points : {&one, &same}) {
    const NamedTrack track = piece("t", *points);
    const std::string svg = captureText([&](TextBlock& block) { writeSvg(&track, 1, block); });
    EXPECT_NE(svg.find("<circle cx=\"400.0\" cy=\"300.0\" r=\"2\" fill=\"#00c000\""),
              std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"400.0\" cy=\"300.0\" r=\"6\" fill=\"none\" "
                       "stroke=\"#1f77b4\" stroke-width=\"3\"/>"),
              std::string::npos)
        << "ringed in its colour";
    EXPECT_NE(svg.find(">100 m</text>"), std::string::npos);
    // The bar runs from x 40 to x 140 at y 580.
    EXPECT_NE(svg.find("40.0,580 140.0,580"), std::string::npos) << "100 px at 1 m a pixel";
  }
}

// Tracks of a few km 5,000 km apart are each under a pixel: each is ringed in its own
// colour (dashed after the palette's first round), its dots shrunk to 2 px; a track that
// fills the map has 5 px dots and no ring.
TEST(SvgWriter, EveryTrackShowsInItsColourAtAnyScale) {
  const std::vector<TrackPoint> zurich = {{1, 8.54, 47.37}, {2, 8.56, 47.38}, {3, 8.58, 47.36}};
  const std::vector<TrackPoint> lagos = {{1, 3.38, 6.52}, {2, 3.40, 6.53}};
  std::vector<NamedTrack> tracks = {piece("zurich", zurich), piece("lagos", lagos)};
  std::string svg =
      captureText([&](TextBlock& block) { writeSvg(tracks.data(), tracks.size(), block); });
  EXPECT_EQ(occurrences(svg, "fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"3\"/>"), 1u);
  EXPECT_EQ(occurrences(svg, "fill=\"none\" stroke=\"#ff7f0e\" stroke-width=\"3\"/>"), 1u);
  // Both tracks have more than one point, so each has a shrunk green dot and a shrunk red one.
  EXPECT_EQ(occurrences(svg, "r=\"2\" fill=\"#00c000\""), 2u);
  EXPECT_EQ(occurrences(svg, "r=\"2\" fill=\"#e00000\""), 2u);

  // A third track where the first is: its ring lies around the first's, both colours show.
  const std::vector<TrackPoint> zurichAgain = {{1, 8.56, 47.37}};
  tracks.push_back(piece("again", zurichAgain));
  svg = captureText([&](TextBlock& block) { writeSvg(tracks.data(), tracks.size(), block); });
  // Exactly one ring of each radius and colour, so the two rings at the same place differ in size.
  EXPECT_EQ(occurrences(svg, "r=\"6.3\" fill=\"none\" stroke=\"#1f77b4\""), 1u) << svg;
  EXPECT_EQ(occurrences(svg, "r=\"10\" fill=\"none\" stroke=\"#9467bd\""), 1u) << svg;

  const NamedTrack alone = piece("zurich", zurich);
  svg = captureText([&](TextBlock& block) { writeSvg(&alone, 1, block); });
  EXPECT_EQ(occurrences(svg, "stroke-width=\"3\""), 0u);
  // Alone, zurich fills the map: its start and end dots are 5 px and no ring is drawn.
  EXPECT_EQ(occurrences(svg, "r=\"5\" fill="), 2u);

  // The 17th track: the first colour again, dashed.
  tracks.assign(17, piece("lagos", lagos));
  // Without this distant track, the 17 identical lagos tracks would fill the map and none would be
  // ringed.
  tracks[0] = piece("zurich", zurich);
  svg = captureText([&](TextBlock& block) { writeSvg(tracks.data(), tracks.size(), block); });
  // Only the 17th track wraps round to the first colour, so exactly one dashed ring in it.
  EXPECT_EQ(occurrences(svg, "stroke=\"#1f77b4\" stroke-width=\"3\" stroke-dasharray=\"12 6\"/>"),
            1u);
}

// Tracks on both sides of the 180th meridian, a few km apart, share a frame of their own
// size: the map is not stretched round the globe.
TEST(SvgWriter, TracksOnBothSidesOf180KeepAFrameOfTheirOwnSize) {
  const std::vector<TrackPoint> east = {{1, 179.95, -16.8}, {2, 179.99, -16.81}};
  const std::vector<TrackPoint> west = {{1, -179.99, -16.82}, {2, -179.95, -16.83}};
  const NamedTrack tracks[] = {piece("east", east), piece("west", west)};
  const std::string svg = captureText([&](TextBlock& block) { writeSvg(tracks, 2, block); });
  // A 2 km bar shows the frame fits the few kilometres of the tracks, not a span round the globe.
  EXPECT_NE(svg.find(">2 km</text>"), std::string::npos) << svg;
  EXPECT_EQ(occurrences(svg, "stroke-width=\"3\""), 0u) << "both big enough to see";
}

TEST(SvgWriter, SaysSoWhenThereIsNothingToDraw) {
  const std::vector<TrackPoint> none;
  const NamedTrack track = piece("empty", none);
  const std::string svg = captureText([&](TextBlock& block) { writeSvg(&track, 1, block); });
  EXPECT_NE(svg.find(">no points</text>"), std::string::npos);
  EXPECT_NE(svg.find(">empty: no points</text>"), std::string::npos);
  EXPECT_EQ(svg.find("<circle"), std::string::npos);
  EXPECT_EQ(svg.find(" m</text>"), std::string::npos) << "no scale bar";
  // A null pointer with a count of zero is accepted and still gives a document.
  const std::string noTracks = captureText([&](TextBlock& block) { writeSvg(nullptr, 0, block); });
  EXPECT_NE(noTracks.find(">no tracks</text>"), std::string::npos);
}

TEST(SvgWriter, RefusesMoreTracksThanItHasStylesFor) {
  const std::vector<TrackPoint> points = {{1, 8.0, 47.0}, {2, 9.0, 48.0}};
  std::vector<NamedTrack> tracks(kMaxSvgTracks + 1, piece("t", points));
  bool written = true;
  // Over the limit, nothing at all is written and the call returns false.
  EXPECT_EQ(captureText(
                [&](TextBlock& block) { written = writeSvg(tracks.data(), tracks.size(), block); }),
            "");
  EXPECT_FALSE(written);
  // The most it takes: each track its own stroke.
  const std::string svg = captureText(
      [&](TextBlock& block) { written = writeSvg(tracks.data(), kMaxSvgTracks, block); });
  EXPECT_TRUE(written);
  std::vector<std::string> styles;
  // All tracks are alike, so each polyline starts at the same pixel; for each, the text from its
  // fill attribute to the tag's end holds its stroke style.
  for (size_t at = svg.find("<polyline points=\"224.3"); at != std::string::npos;
       at = svg.find("<polyline points=\"224.3", at + 1)) {
    const size_t stroke = svg.find(" fill=\"none\"", at);
    styles.push_back(svg.substr(stroke, svg.find("/>", stroke) - stroke));
  }
  ASSERT_EQ(styles.size(), kMaxSvgTracks);
  std::sort(styles.begin(), styles.end());
  // After sorting, unique returns the end only if no two styles are equal.
  EXPECT_EQ(std::unique(styles.begin(), styles.end()), styles.end());
}

}  // namespace
