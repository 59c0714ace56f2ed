// trbconv's answers to --help and --version.
#ifndef TRB2ASC_TRBCONV_USAGE_TEXT_H_
#define TRB2ASC_TRBCONV_USAGE_TEXT_H_

namespace trb2asc {

inline constexpr const char* kTrbconvUsage =
    "Usage: trbconv [-f FORMAT] [-o OUTPUT] FILE...\n"
    "       trbconv [-f FORMAT] -d DIRECTORY FILE...\n"
    "       trbconv --info FILE...\n"
    "       trbconv --help | --version\n"
    "Converts track-tail files (any name; - reads standard input) to coordinate text,\n"
    "CSV, GPX, KML, GeoJSON or an SVG picture of the track.\n"
    "\n"
    "  -f, --format=FORMAT     asc, csv, gpx, kml, geojson or svg, in any case; by\n"
    "                          default from OUTPUT's extension (.asc .csv .gpx .kml\n"
    "                          .geojson .json .svg, any case), else asc\n"
    "  -o, --output=OUTPUT     write to OUTPUT (default and -: standard output); several\n"
    "                          inputs become one track each (asc holds one track only)\n"
    "  -d, --directory=DIR     write one output per input into DIR, named after the\n"
    "                          input with the format's extension (a/trip.trb -> DIR/trip.asc)\n"
    "      --info              print one tab-separated summary line per input instead\n"
    "  -h, --help              this text\n"
    "      --version           the program's version\n"
    "\n"
    "Map formats (gpx, kml, geojson, svg) hold only points on the globe (latitude within\n"
    "+-90, longitude within +-180); asc and csv keep every point.\n"
    "A file output is written to a temporary file beside it and put in place only when\n"
    "complete; no output may name an input.\n"
    "Exit status: 0 all converted, 1 an input or output failed, 2 usage error.\n"
    "Manual: man trbconv.\n";

// TRB2ASC_VERSION comes from project() in CMakeLists.txt, shared with trb2asc.
// The first line is the program and its version alone, for scripts; then the copyright
// and licence lines GNU programs print.
inline constexpr const char* kTrbconvVersion =
    "trbconv " TRB2ASC_VERSION "\n"
    "Copyright (c) 2026 the trb2asc developers\n"
    "License MIT (Expat): <https://opensource.org/license/mit>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace trb2asc

#endif  // TRB2ASC_TRBCONV_USAGE_TEXT_H_
