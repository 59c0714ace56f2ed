#include <string>

#include <gtest/gtest.h>

#include "formats/output_format.h"
#include "formats/track_name.h"

using trb2asc::extensionOf;
using trb2asc::fileNameOf;
using trb2asc::holdsOneTrackOnly;
using trb2asc::holdsPointsOnGlobeOnly;
using trb2asc::kOutputFormats;
using trb2asc::OutputFormat;
using trb2asc::outputFormatExtension;
using trb2asc::outputFormatFromName;
using trb2asc::outputFormatFromPath;
using trb2asc::outputFormatName;
using trb2asc::PathStyle;
using trb2asc::TextView;
using trb2asc::trackNameOf;

namespace {

std::string text(TextView view) {
  return std::string(view.text, view.length);
}

struct NameCase {
  const char* path;
  PathStyle style;
  const char* name;
};

TEST(TrackName, IsTheFileNameLessItsLastExtension) {
  const NameCase cases[] = {
      {"a/b/trip.trb", PathStyle::kPosix, "trip"},
      {"trip.trb", PathStyle::kPosix, "trip"},
      {"/abs/trip", PathStyle::kPosix, "trip"},
      {"trip.tar.trb", PathStyle::kPosix, "trip.tar"},
      {".hidden", PathStyle::kPosix, ".hidden"},
      {"dir/.hidden.trb", PathStyle::kPosix, ".hidden"},
      {"trip.", PathStyle::kPosix, "trip."},
      {"..", PathStyle::kPosix, ".."},
      {"a/b/", PathStyle::kPosix, "b"},
      {"a/trip.trb//", PathStyle::kPosix, "trip"},
      {"/", PathStyle::kPosix, ""},
      {"", PathStyle::kPosix, ""},
      {"-", PathStyle::kPosix, "stdin"},
      {"-", PathStyle::kWindows, "stdin"},
      {"./-", PathStyle::kPosix, "-"},
      {"dir.d/trip", PathStyle::kPosix, "trip"},
      {"Reise \xc3\xa4.trb", PathStyle::kPosix, "Reise \xc3\xa4"},
      // A backslash separates on Windows only; on POSIX it is part of the name.
      {"C:\\tracks\\trip.trb", PathStyle::kPosix, "C:\\tracks\\trip"},
      {"C:\\tracks\\trip.trb", PathStyle::kWindows, "trip"},
      {"C:trip.trb", PathStyle::kWindows, "trip"},
      {"tracks/sub\\trip.trb", PathStyle::kWindows, "trip"},
      {"\\\\server\\share\\trip.trb", PathStyle::kWindows, "trip"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(text(trackNameOf(c.path, c.style)), c.name) << c.path;
  }
}

TEST(TrackName, IsAViewIntoThePath) {
  const char* path = "a/b/trip.trb";
  const TextView name = trackNameOf(path, PathStyle::kPosix);
  EXPECT_EQ(name.text, path + 4);
  const TextView extension = extensionOf(fileNameOf(path, PathStyle::kPosix));
  EXPECT_EQ(extension.text, path + 8);
  EXPECT_EQ(text(extension), ".trb");
}

TEST(OutputFormat, NamesAreTakenInLowerCaseOnly) {
  const struct {
    const char* name;
    OutputFormat format;
  } known[] = {{"asc", OutputFormat::kAsc},         {"csv", OutputFormat::kCsv},
               {"gpx", OutputFormat::kGpx},         {"kml", OutputFormat::kKml},
               {"geojson", OutputFormat::kGeoJson}, {"svg", OutputFormat::kSvg}};
  for (const auto& k : known) {
    OutputFormat format = OutputFormat::kAsc;
    EXPECT_TRUE(outputFormatFromName(k.name, &format)) << k.name;
    EXPECT_EQ(format, k.format) << k.name;
    EXPECT_STREQ(outputFormatName(k.format), k.name);
  }
  for (const char* unknown : {"GPX", "Gpx", "json", ".gpx", "gpx ", "", "txt"}) {
    OutputFormat format = OutputFormat::kSvg;
    EXPECT_FALSE(outputFormatFromName(unknown, &format)) << unknown;
    EXPECT_EQ(format, OutputFormat::kSvg) << "left alone";
  }
}

TEST(OutputFormat, ComesFromTheExtensionInAnyCase) {
  const struct {
    const char* path;
    bool found;
    OutputFormat format;
  } cases[] = {
      {"out.asc", true, OutputFormat::kAsc},
      {"dir/out.CSV", true, OutputFormat::kCsv},
      {"out.Gpx", true, OutputFormat::kGpx},
      {"out.kml", true, OutputFormat::kKml},
      {"out.geojson", true, OutputFormat::kGeoJson},
      {"out.GeoJSON", true, OutputFormat::kGeoJson},
      {"out.json", true, OutputFormat::kGeoJson},
      {"a.b/out.svg", true, OutputFormat::kSvg},
      {"out.txt", false, OutputFormat::kAsc},
      {"out", false, OutputFormat::kAsc},
      {"gpx.d/out", false, OutputFormat::kAsc},
      {".gpx", false, OutputFormat::kAsc},  // a hidden file's name, not an extension
      {"out.gpx.bak", false, OutputFormat::kAsc},
      {"-", false, OutputFormat::kAsc},
      {"", false, OutputFormat::kAsc},
  };
  for (const auto& c : cases) {
    OutputFormat format = OutputFormat::kAsc;
    EXPECT_EQ(outputFormatFromPath(c.path, PathStyle::kPosix, &format), c.found) << c.path;
    EXPECT_EQ(format, c.format) << c.path;
  }
}

TEST(OutputFormat, ExtensionsAndKindsPerFormat) {
  for (OutputFormat format : kOutputFormats) {
    // Each -d output is found again as its own format.
    const std::string path = std::string("dir/trip") + outputFormatExtension(format);
    OutputFormat found = OutputFormat::kAsc;
    EXPECT_TRUE(outputFormatFromPath(path.c_str(), PathStyle::kPosix, &found)) << path;
    EXPECT_EQ(found, format) << path;
    EXPECT_EQ(holdsOneTrackOnly(format), format == OutputFormat::kAsc);
    EXPECT_EQ(holdsPointsOnGlobeOnly(format),
              format != OutputFormat::kAsc && format != OutputFormat::kCsv);
  }
  EXPECT_STREQ(outputFormatExtension(OutputFormat::kGeoJson), ".geojson");
}

}  // namespace
