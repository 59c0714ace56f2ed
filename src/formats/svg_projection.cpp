/*
 * Fits a north-up projection to all points, places each point in tenths of a pixel, and picks a
 * round scale bar. It works in integer millionths of a degree and a fixed cosine series.
 * fitSvgProjection runs over every track first. projectSvgPoint then uses the resulting sums and
 * pixel factors, and chooseScaleBar uses its pixelsPerKilometre.
 */
#include "formats/svg_projection.h"

#include <math.h>

#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

constexpr int32_t kFullTurnMillionths = 360000000;

// 1 / (2k)! with the sign of the k-th term of the cosine's series, k = 0 to 11: at
// pi / 2 the first term left out is below 10^-19.
struct CosineTerms {
  double coefficient[12];
};

// Each step multiplies in (2k-1)(2k), so coefficient[1] is -1/2 and coefficient[2] is 1/24.
constexpr CosineTerms makeCosineTerms() {
  CosineTerms terms{};
  double factorial = 1.0;
  for (int k = 0; k < 12; ++k) {
    if (k > 0) {
      factorial *= static_cast<double>((2 * k - 1) * (2 * k));
    }
    terms.coefficient[k] = (k % 2 == 0 ? 1.0 : -1.0) / factorial;
  }
  return terms;
}

constexpr CosineTerms kCosineTerms = makeCosineTerms();

// The point's longitude in millionths, shifted east by a full turn when below zero and
// acrossDateLine is set.
int64_t longitudeMillionths(const TrackPoint& point, bool acrossDateLine) {
  const int64_t longitude = fixed6Millionths(point.longitude);
  // With the shift, -179.5 degrees becomes 180.5, next to 179.5, so a track across the 180th
  // meridian keeps a small extent.
  return (acrossDateLine && longitude < 0) ? longitude + kFullTurnMillionths : longitude;
}

// Nearest integer of value * 10 (halves upward), value within the picture.
int32_t tenths(double value) {
  return static_cast<int32_t>(floor(value * 10.0 + 0.5));
}

}  // namespace

double cosineOfDegrees(double degrees) {
  const double radians = fabs(degrees) * kRadiansPerDegree;
  const double square = radians * radians;
  double sum = 0.0;
  // Horner's rule from the highest term down: sum is c11, then c11*x2 + c10, and so on to c0, in
  // twelve multiply-adds.
  for (int k = 11; k >= 0; --k) {
    sum = sum * square + kCosineTerms.coefficient[k];
  }
  return sum;
}

SvgProjection fitSvgProjection(const NamedTrack* tracks, size_t trackCount) {
  SvgProjection projection{};
  projection.empty = true;
  int64_t minLatitude = 0;
  int64_t maxLatitude = 0;
  // Both extents are tracked in one pass so that the narrower can be chosen afterwards.
  int64_t minLongitude[2] = {0, 0};  // as they are, and with the shift
  int64_t maxLongitude[2] = {0, 0};
  for (size_t t = 0; t < trackCount; ++t) {
    for (size_t i = 0; i < tracks[t].count; ++i) {
      const TrackPoint& point = tracks[t].points[i];
      const int64_t latitude = fixed6Millionths(point.latitude);
      const int64_t longitude[2] = {longitudeMillionths(point, false),
                                    longitudeMillionths(point, true)};
      if (projection.empty) {
        projection.empty = false;
        minLatitude = maxLatitude = latitude;
        for (int s = 0; s < 2; ++s) {
          minLongitude[s] = maxLongitude[s] = longitude[s];
        }
        continue;
      }
      minLatitude = latitude < minLatitude ? latitude : minLatitude;
      maxLatitude = latitude > maxLatitude ? latitude : maxLatitude;
      for (int s = 0; s < 2; ++s) {
        minLongitude[s] = longitude[s] < minLongitude[s] ? longitude[s] : minLongitude[s];
        maxLongitude[s] = longitude[s] > maxLongitude[s] ? longitude[s] : maxLongitude[s];
      }
    }
  }
  // The shift is taken only when strictly narrower: points at 179 and -179 span 358 degrees plain
  // but 2 degrees shifted.
  const bool shift = maxLongitude[1] - minLongitude[1] < maxLongitude[0] - minLongitude[0];
  const int s = shift ? 1 : 0;
  projection.acrossDateLine = shift;
  // Keeping sums instead of halves keeps the middle exact in integers; projectSvgPoint doubles
  // each coordinate to match them.
  projection.longitudeSum = minLongitude[s] + maxLongitude[s];
  projection.latitudeSum = minLatitude + maxLatitude;

  const double middleLatitude = static_cast<double>(projection.latitudeSum) / 2e6;
  // At a middle latitude of 60 degrees the squeeze is 0.5: a degree of longitude counts as half a
  // degree of latitude.
  const double squeeze = cosineOfDegrees(middleLatitude);
  const double width = static_cast<double>(maxLongitude[s] - minLongitude[s]) * squeeze;
  const double height = static_cast<double>(maxLatitude - minLatitude);
  // Pixels per millionth of a degree along a great circle.
  double scale = kMaxPixelsPerKilometre * kKilometresPerDegree / 1e6;
  const double room[2] = {kSvgMapWidth - 2.0 * kSvgMapMargin, kSvgMapHeight - 2.0 * kSvgMapMargin};
  // A side with zero extent sets no limit, so a single point leaves the scale at its maximum zoom.
  if (width > 0.0 && room[0] / width < scale) {
    scale = room[0] / width;
  }
  if (height > 0.0 && room[1] / height < scale) {
    scale = room[1] / height;
  }
  projection.pixelsPerMillionthX = scale * squeeze;
  projection.pixelsPerMillionthY = scale;
  projection.pixelsPerKilometre = scale * 1e6 / kKilometresPerDegree;
  return projection;
}

SvgPixel projectSvgPoint(const SvgProjection& projection, const TrackPoint& point) {
  // Offsets from the middle, in millionths: halves of integers, exact in binary64.
  const double east =
      static_cast<double>(2 * longitudeMillionths(point, projection.acrossDateLine) -
                          projection.longitudeSum) /
      2.0;
  const double north =
      static_cast<double>(2 * int64_t{fixed6Millionths(point.latitude)} - projection.latitudeSum) /
      2.0;
  const double x = kSvgMapWidth / 2.0 + east * projection.pixelsPerMillionthX;
  const double y = kSvgMapHeight / 2.0 - north * projection.pixelsPerMillionthY;
  return SvgPixel{tenths(x), tenths(y)};
}

ScaleBar chooseScaleBar(double pixelsPerKilometre) {
  // Lengths run 1, 2, 5, 10 and so on up to 50,000,000 m in increasing order, so the last that
  // fits stays. At 1000 px/km that is 100 m (100 px), since 200 m would take 200 px.
  ScaleBar bar{1, tenths(pixelsPerKilometre / 1000.0)};
  const uint32_t steps[3] = {1, 2, 5};
  for (uint32_t power = 1; power <= 10000000; power *= 10) {
    for (uint32_t step : steps) {
      const uint32_t metres = step * power;
      const double pixels = static_cast<double>(metres) / 1000.0 * pixelsPerKilometre;
      if (pixels <= kMaxScaleBarPixels) {
        bar = ScaleBar{metres, tenths(pixels)};
      }
    }
  }
  return bar;
}

}  // namespace trb2asc
