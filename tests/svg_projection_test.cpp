#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/svg_projection.h"
#include "track/earth.h"

using trb2asc::chooseScaleBar;
using trb2asc::cosineOfDegrees;
using trb2asc::fitSvgProjection;
using trb2asc::kPi;
using trb2asc::NamedTrack;
using trb2asc::projectSvgPoint;
using trb2asc::SvgPixel;
using trb2asc::SvgProjection;
using trb2asc::TextView;
using trb2asc::TrackPoint;

namespace {

NamedTrack piece(const char* name, const std::vector<TrackPoint>& points) {
  return NamedTrack{TextView{name, std::char_traits<char>::length(name)}, points.data(),
                    points.size()};
}

TEST(SvgProjection, CosineMatchesTheLibraryWithinAFewUlps) {
  for (int tenth = -900; tenth <= 900; ++tenth) {
    const double degrees = tenth / 10.0;
    EXPECT_NEAR(cosineOfDegrees(degrees), std::cos(degrees * kPi / 180.0), 1e-15) << degrees;
  }
  EXPECT_EQ(cosineOfDegrees(0.0), 1.0);
}

TEST(SvgProjection, FitsTheExtentIntoTheMapNorthUpAndScaledByTheMiddleLatitude) {
  // One degree each way at 47.5 N: the height decides, 520 px for one degree of latitude,
  // and a degree of longitude is cos(47.5) as wide.
  const std::vector<TrackPoint> points = {{1, 8.0, 47.0}, {2, 9.0, 48.0}};
  const NamedTrack track = piece("t", points);
  const SvgProjection projection = fitSvgProjection(&track, 1);
  ASSERT_FALSE(projection.empty);
  EXPECT_FALSE(projection.acrossDateLine);
  const SvgPixel first = projectSvgPoint(projection, points[0]);
  const SvgPixel second = projectSvgPoint(projection, points[1]);
  EXPECT_EQ(first.x10, 2243);  // 400 - 260 * cos(47.5 deg) = 224.35
  EXPECT_EQ(first.y10, 5600);  // south at the bottom
  EXPECT_EQ(second.x10, 5757);
  EXPECT_EQ(second.y10, 400);
  EXPECT_NEAR(projection.pixelsPerKilometre, 520.0 / 111.19508023, 1e-6);
  const trb2asc::ScaleBar bar = chooseScaleBar(projection.pixelsPerKilometre);
  EXPECT_EQ(bar.metres, 20000u);
  EXPECT_EQ(bar.pixels10, 935);
}

TEST(SvgProjection, KeepsATrackAcrossTheDateLineTogether) {
  const std::vector<TrackPoint> points = {{1, 179.5, -17.0}, {2, -179.5, -17.0}};
  const NamedTrack track = piece("t", points);
  const SvgProjection projection = fitSvgProjection(&track, 1);
  EXPECT_TRUE(projection.acrossDateLine);
  const SvgPixel west = projectSvgPoint(projection, points[0]);
  const SvgPixel east = projectSvgPoint(projection, points[1]);
  EXPECT_EQ(west.x10, 400);  // the full width of the map: one degree apart, not 359
  EXPECT_EQ(east.x10, 7600);
  EXPECT_EQ(west.y10, 3000);
}

TEST(SvgProjection, ScaleBarIsTheLongestRoundLengthThatFits) {
  const struct {
    double pixelsPerKilometre;
    unsigned metres;
    int pixels10;
  } cases[] = {
      {1000.0, 100, 1000},  // the closest zoom: 100 m
      {160.0, 1000, 1600},  // exactly the longest bar
      {161.0, 500, 805},    // 1 km would be just too long
      {3.125, 50000, 1563},    {1.0, 100000, 1000},
      {0.5, 200000, 1000},     {0.018, 5000000, 900},  // the whole globe
      {0.0016, 50000000, 800},                         // the longest there is
  };
  for (const auto& c : cases) {
    const trb2asc::ScaleBar bar = chooseScaleBar(c.pixelsPerKilometre);
    EXPECT_EQ(bar.metres, c.metres) << c.pixelsPerKilometre;
    EXPECT_EQ(bar.pixels10, c.pixels10) << c.pixelsPerKilometre;
  }
}

}  // namespace
