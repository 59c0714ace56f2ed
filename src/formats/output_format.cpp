#include "formats/output_format.h"

#include <string.h>

namespace trb2asc {

namespace {

struct FormatNames {
  OutputFormat format;
  const char* name;
  const char* extension;
};

constexpr FormatNames kFormatNames[] = {
    {OutputFormat::kAsc, "asc", ".asc"},
    {OutputFormat::kCsv, "csv", ".csv"},
    {OutputFormat::kGpx, "gpx", ".gpx"},
    {OutputFormat::kKml, "kml", ".kml"},
    {OutputFormat::kGeoJson, "geojson", ".geojson"},
    {OutputFormat::kSvg, "svg", ".svg"},
};

const FormatNames& namesOf(OutputFormat format) {
  for (const FormatNames& names : kFormatNames) {
    if (names.format == format) {
      return names;
    }
  }
  return kFormatNames[0];
}

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when text equals the zero-terminated lower-case word, ASCII letters in any case.
bool equalsIgnoringCase(TextView text, const char* word) {
  if (strlen(word) != text.length) {
    return false;
  }
  for (size_t i = 0; i < text.length; ++i) {
    if (lowerAscii(text.text[i]) != word[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool outputFormatFromName(const char* name, OutputFormat* format) {
  for (const FormatNames& names : kFormatNames) {
    if (strcmp(name, names.name) == 0) {
      *format = names.format;
      return true;
    }
  }
  return false;
}

bool outputFormatFromPath(const char* path, PathStyle style, OutputFormat* format) {
  const TextView extension = extensionOf(fileNameOf(path, style));
  if (equalsIgnoringCase(extension, ".json")) {
    *format = OutputFormat::kGeoJson;
    return true;
  }
  for (const FormatNames& names : kFormatNames) {
    if (equalsIgnoringCase(extension, names.extension)) {
      *format = names.format;
      return true;
    }
  }
  return false;
}

const char* outputFormatName(OutputFormat format) {
  return namesOf(format).name;
}

const char* outputFormatExtension(OutputFormat format) {
  return namesOf(format).extension;
}

bool holdsOneTrackOnly(OutputFormat format) {
  return format == OutputFormat::kAsc;
}

bool holdsPointsOnGlobeOnly(OutputFormat format) {
  return format != OutputFormat::kAsc && format != OutputFormat::kCsv;
}

}  // namespace trb2asc
