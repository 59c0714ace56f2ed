/*
 * Tests the path helpers trackNameOf, fileNameOf, extensionOf and namesStandardStream, which
 * answer with TextView slices (pointer and length) of the path they are given, under POSIX or
 * Windows separator rules.
 */
#include <string>

#include <gtest/gtest.h>

#include "formats/track_name.h"

using trb2asc::extensionOf;
using trb2asc::fileNameOf;
using trb2asc::namesStandardStream;
using trb2asc::PathStyle;
using trb2asc::TextView;
using trb2asc::trackNameOf;

namespace {

// Copies exactly length bytes, because a view into a path does not end with a NUL of its own.
std::string text(TextView view) {
  return std::string(view.text, view.length);
}

// One table row: a path, the separator rules to apply, and the track name expected.
struct NameCase {
  const char* path;
  PathStyle style;
  const char* name;
};

TEST(TrackName, IsTheFileNameLessItsLastExtension) {
  // Only the last extension is dropped; a leading dot alone is not an extension and a trailing dot
  // stays; trailing separators are skipped; and "-" alone becomes "stdin" under both styles.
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
  // The view starts at path+4, the "t" of "trip.trb", and its length ends it before ".trb".
  EXPECT_EQ(name.text, path + 4);
  const TextView extension = extensionOf(fileNameOf(path, PathStyle::kPosix));
  // The extension of the file-name view starts at the last dot, offset 8 into the path.
  EXPECT_EQ(extension.text, path + 8);
  EXPECT_EQ(text(extension), ".trb");
}

TEST(TrackName, OnlyADashAloneIsAStandardStream) {
  EXPECT_TRUE(namesStandardStream("-"));
  // A leading "./", a second dash, a suffix, a leading space and a directory part each keep the
  // path from naming a stream.
  for (const char* path : {"./-", "--", "-.trb", "", " -", "a/-"}) {
    EXPECT_FALSE(namesStandardStream(path)) << path;
  }
  // A null path is not a stream either.
  EXPECT_FALSE(namesStandardStream(nullptr));
}

}  // namespace
