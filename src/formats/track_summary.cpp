/*
 * Builds what --info reports. summarizeTrack makes one pass over the kept points: it counts those
 * on the globe, keeps their extremes by comparing six-decimal millionths, and adds the haversine
 * leg from each on-globe point to the one before it. writeSummaryLine then prints that summary as
 * one tab-separated line under writeSummaryHead's header. Distances and extremes both use the
 * values of the printed texts, so the figures agree with the coordinates shown.
 */
#include "formats/track_summary.h"

#include <math.h>
#include <string.h>

#include "track/decimal_format.h"
#include "track/fixed6_format.h"
#include "formats/globe_filter.h"
#include "formats/shown_name.h"

namespace trb2asc {

namespace {

// The value of the value's six-decimal text, in radians.
double textRadians(double degrees) {
  return static_cast<double>(fixed6Millionths(degrees)) / 1e6 * kRadiansPerDegree;
}

double squared(double value) {
  return value * value;
}

void appendPathField(TextBlock& block, const char* path) {
  appendShownName(block, TextView{path, strlen(path)});
}

void appendCount(TextBlock& block, size_t count) {
  appendChar(block, '\t');
  appendDecimal(block, static_cast<unsigned>(count));
}

void appendCoordinate(TextBlock& block, double value) {
  appendChar(block, '\t');
  appendFixed6(block, value);
}

}  // namespace

double greatCircleKm(const TrackPoint& a, const TrackPoint& b) {
  const double latitudeA = textRadians(a.latitude);
  const double latitudeB = textRadians(b.latitude);
  // The step east, in millionths, taken within [-180, 180] (the same meridian at -180 and
  // 180 is no step at all).
  constexpr int64_t kFullTurn = 2 * int64_t{kMaxLongitudeMillionths};
  // For a at 179.5 and b at -179.5 the raw step is -359 degrees, below -180, so a full turn is
  // added: 1 degree east across the antimeridian.
  int64_t step = int64_t{fixed6Millionths(b.longitude)} - fixed6Millionths(a.longitude);
  if (step > kMaxLongitudeMillionths) {
    step -= kFullTurn;
  } else if (step < -kMaxLongitudeMillionths) {
    step += kFullTurn;
  }
  const double longitudeStep = static_cast<double>(step) / 1e6 * kRadiansPerDegree;
  double h = squared(sin((latitudeB - latitudeA) / 2.0)) +
             cos(latitudeA) * cos(latitudeB) * squared(sin(longitudeStep / 2.0));
  if (h > 1.0) {
    h = 1.0;  // rounding, for points nearly opposite
  }
  // For two points one degree apart on the equator, h is sin²(0.5°), so the result is
  // 2·R·asin(sin(π/360)) = R·π/180, with R = kEarthRadiusKm.
  return 2.0 * kEarthRadiusKm * asin(sqrt(h));
}

size_t countPointsAtZero(const TrackPoint* points, size_t count) {
  size_t atZero = 0;
  for (size_t i = 0; i < count; ++i) {
    atZero += points[i].longitude == 0.0 && points[i].latitude == 0.0 ? 1 : 0;
  }
  return atZero;
}

TrackSummary summarizeTrack(const TrackPoint* points, size_t count, int32_t records,
                            bool overflow) {
  // Zero-initialised: with no kept point, first and last stay 0; with none on the globe, the
  // extremes and lengthKm stay 0.
  TrackSummary summary{};
  summary.records = records;
  summary.kept = count;
  summary.overflow = overflow;
  summary.atZero = countPointsAtZero(points, count);
  if (count > 0) {
    summary.first = points[0].record;
    summary.last = points[count - 1].record;
  }
  const TrackPoint* previous = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const TrackPoint& point = points[i];
    if (!isOnGlobe(point)) {
      continue;
    }
    // The first on-globe point only sets all four extremes and has no leg. A later point whose
    // text equals the current extreme does not replace it, because the comparisons are strict.
    if (previous == nullptr) {
      summary.minLongitude = summary.maxLongitude = point.longitude;
      summary.minLatitude = summary.maxLatitude = point.latitude;
    } else {
      const int32_t longitude = fixed6Millionths(point.longitude);
      const int32_t latitude = fixed6Millionths(point.latitude);
      if (longitude < fixed6Millionths(summary.minLongitude)) {
        summary.minLongitude = point.longitude;
      }
      if (longitude > fixed6Millionths(summary.maxLongitude)) {
        summary.maxLongitude = point.longitude;
      }
      if (latitude < fixed6Millionths(summary.minLatitude)) {
        summary.minLatitude = point.latitude;
      }
      if (latitude > fixed6Millionths(summary.maxLatitude)) {
        summary.maxLatitude = point.latitude;
      }
      // previous is the last point on the globe, so an off-globe point between two others is
      // passed over and the leg joins its neighbours directly.
      summary.lengthKm += greatCircleKm(*previous, point);
    }
    previous = &point;
    ++summary.onGlobe;
  }
  return summary;
}

size_t formatKilometres(double km, char* out) {
  // Rounds to whole thousandths once, so the integer part and the fraction come from the same
  // value: 1.9996 gives 2000 and prints "2.000".
  const uint64_t thousandths = static_cast<uint64_t>(floor(km * 1000.0 + 0.5));
  size_t length = formatDecimal(static_cast<unsigned>(thousandths / 1000), out);
  const unsigned fraction = static_cast<unsigned>(thousandths % 1000);
  // The fraction is always three digits, zero-padded: 5 thousandths prints ".005".
  out[length++] = '.';
  out[length++] = static_cast<char>('0' + fraction / 100);
  out[length++] = static_cast<char>('0' + fraction / 10 % 10);
  out[length++] = static_cast<char>('0' + fraction % 10);
  return length;
}

void writeSummaryHead(TextBlock& block) {
  appendLiteral(block,
                "file\trecords\tkept\ton_globe\tfirst\tlast\tmin_lon\tmin_lat\tmax_lon\tmax_lat"
                "\tlength_km\toverflow\tat_0_0\n");
}

void writeSummaryLine(const char* path, const TrackSummary& summary, TextBlock& block) {
  appendPathField(block, path);
  appendCount(block, static_cast<size_t>(summary.records));
  appendCount(block, summary.kept);
  appendCount(block, summary.onGlobe);
  // With no kept point, the two empty fields still get their tabs, so every later column stays in
  // place.
  if (summary.kept > 0) {
    appendCount(block, static_cast<size_t>(summary.first));
    appendCount(block, static_cast<size_t>(summary.last));
  } else {
    appendLiteral(block, "\t\t");
  }
  if (summary.onGlobe > 0) {
    appendCoordinate(block, summary.minLongitude);
    appendCoordinate(block, summary.minLatitude);
    appendCoordinate(block, summary.maxLongitude);
    appendCoordinate(block, summary.maxLatitude);
  } else {
    appendLiteral(block, "\t\t\t\t");
  }
  appendChar(block, '\t');
  appendFormatted<kMaxKilometresLength>(block, formatKilometres, summary.lengthKm);
  if (summary.overflow) {
    appendLiteral(block, "\tyes");
  } else {
    appendLiteral(block, "\tno");
  }
  appendCount(block, summary.atZero);
  appendChar(block, '\n');
}

}  // namespace trb2asc
