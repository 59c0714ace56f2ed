// Track summary: what --info tells about one input, from the points the walk kept, and
// its text: a header line and one tab-separated line per input, LF-ended (it is read in
// terminals and by scripts: cut, awk, a spreadsheet's import).
#ifndef TRB2ASC_FORMATS_TRACK_SUMMARY_H_
#define TRB2ASC_FORMATS_TRACK_SUMMARY_H_

#include <stddef.h>
#include <stdint.h>

#include "formats/text_block.h"
#include "track/earth.h"
#include "track/track_point.h"

namespace trb2asc {

struct TrackSummary {
  int32_t records;  // records examined by the walk
  size_t kept;      // points that passed the range filter
  size_t onGlobe;   // of them, points on the globe
  int32_t first;    // record number of the first kept point; 0 when none was kept
  int32_t last;     // and of the last
  // The extremes among the points on the globe (meaningful when onGlobe > 0), as stored:
  // their texts are formatFixed6's. Of points with the same text the first one counts.
  double minLongitude;
  double minLatitude;
  double maxLongitude;
  double maxLatitude;
  double lengthKm;  // sum of the distances between consecutive points on the globe
  bool overflow;    // the input had more bytes after the count than the store takes
  size_t atZero;    // kept points at exactly 0°,0° (countPointsAtZero)
};

// How many of points[0..count) lie at exactly longitude 0 and latitude 0 (either zero may
// be negative): what a receiver without a fix writes, and what zeroed or random bytes
// give; a track of real places rarely has one.
size_t countPointsAtZero(const TrackPoint* points, size_t count);

// The great-circle distance between a and b in kilometres on the sphere of kEarthRadiusKm,
// by the haversine formula, taken at the values of their six-decimal texts. Both must be
// on the globe (isOnGlobe).
double greatCircleKm(const TrackPoint& a, const TrackPoint& b);

// The summary of points[0..count) (the walk's kept points, in order), records examined and
// the overflow flag.
TrackSummary summarizeTrack(const TrackPoint* points, size_t count, int32_t records, bool overflow);

// Longest text formatKilometres writes: "4294967295.999".
inline constexpr size_t kMaxKilometresLength = 14;

// Writes km rounded to the nearest thousandth (halves up) with exactly three decimals
// ("111.195", "0.000") and returns the length. km must be finite, at least 0 and below
// 4,294,967,295.9995 (a track of 1,364 legs is at most about 27.3 million km).
size_t formatKilometres(double km, char* out);

// The header line: file records kept on_globe first last min_lon min_lat max_lon max_lat
// length_km overflow at_0_0, tab-separated.
void writeSummaryHead(TextBlock& block);

// The line of one input: path as given (a zero-terminated string), shown as messages show
// names (shown_name.h: a tab, LF, CR, backslash or control byte escaped, so that the line
// stays one line of the right fields and no two paths look alike), then the summary's
// figures: decimal counts, first and last empty when no point was kept, the extremes'
// six-decimal texts (all four empty when no point is on the globe), the length with three
// decimals, overflow "yes" or "no", and the points at 0°,0°.
void writeSummaryLine(const char* path, const TrackSummary& summary, TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_TRACK_SUMMARY_H_
