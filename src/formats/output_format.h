// Output formats: the formats an output can have, found from the name given with -f or
// from an output path's extension, and what each implies for the output.
#ifndef TRB2ASC_FORMATS_OUTPUT_FORMAT_H_
#define TRB2ASC_FORMATS_OUTPUT_FORMAT_H_

#include "formats/track_name.h"

namespace trb2asc {

enum class OutputFormat { kAsc, kCsv, kGpx, kKml, kGeoJson, kSvg };

// Every format, in the order help lists them.
inline constexpr OutputFormat kOutputFormats[] = {
    OutputFormat::kAsc, OutputFormat::kCsv,     OutputFormat::kGpx,
    OutputFormat::kKml, OutputFormat::kGeoJson, OutputFormat::kSvg,
};

// The format named `name` (a zero-terminated string): "asc", "csv", "gpx", "kml",
// "geojson" or "svg", exactly so, in lower case as help writes them. Returns false, and
// leaves *format alone, for any other text.
bool outputFormatFromName(const char* name, OutputFormat* format);

// The format of the output path's file name extension (as extensionOf finds it), in any
// letter case: .asc .csv .gpx .kml .geojson .json .svg. Returns false, and leaves *format
// alone, for no extension or another one ("-" has none).
bool outputFormatFromPath(const char* path, PathStyle style, OutputFormat* format);

// The format's name as outputFormatFromName takes it: "asc", ..., "geojson", "svg".
const char* outputFormatName(OutputFormat format);

// The extension, dot included, of the outputs written with -d: ".asc", ..., ".geojson".
const char* outputFormatExtension(OutputFormat format);

// True for a format that holds one track only (asc): several inputs cannot share an output.
bool holdsOneTrackOnly(OutputFormat format);

// True for the map formats (gpx, kml, geojson, svg), which hold only points on the globe;
// asc and csv keep every point the range filter keeps.
bool holdsPointsOnGlobeOnly(OutputFormat format);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_OUTPUT_FORMAT_H_
