#include "formats/antimeridian.h"

#include "formats/globe_filter.h"

namespace trb2asc {

bool crossesAntimeridian(int32_t from, int32_t to) {
  const int64_t step = static_cast<int64_t>(to) - from;
  return step > kMaxLongitudeMillionths || step < -kMaxLongitudeMillionths;
}

int32_t antimeridianLatitude(int32_t fromLongitude, int32_t fromLatitude, int32_t toLongitude,
                             int32_t toLatitude, bool* eastward) {
  *eastward = fromLongitude > toLongitude;
  // The distances in longitude from each point to the meridian, the short way.
  const int64_t half = kMaxLongitudeMillionths;
  const int64_t before = *eastward ? half - fromLongitude : fromLongitude + half;
  const int64_t after = *eastward ? toLongitude + half : half - toLongitude;
  if (before + after == 0) {
    return fromLatitude;
  }
  // fromLatitude + (toLatitude - fromLatitude) * before / (before + after), in whole
  // numbers (at most about 6.5e16), rounded once.
  const int64_t denominator = before + after;
  const int64_t latitudeStep = static_cast<int64_t>(toLatitude) - fromLatitude;
  const int64_t numerator =
      static_cast<int64_t>(fromLatitude) * denominator + latitudeStep * before;
  const int64_t rounded = numerator >= 0 ? (numerator + denominator / 2) / denominator
                                         : -((-numerator + denominator / 2) / denominator);
  return static_cast<int32_t>(rounded);
}

}  // namespace trb2asc
