// The Earth as the programs measure it: a sphere of the mean radius, and pi, for the
// distances of --info and the scale of the picture.
#ifndef TRB2ASC_TRACK_EARTH_H_
#define TRB2ASC_TRACK_EARTH_H_

namespace trb2asc {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRadiansPerDegree = kPi / 180.0;
// The mean radius of the Earth (IUGG), in kilometres.
inline constexpr double kEarthRadiusKm = 6371.0088;
// Kilometres per degree of a great circle on that sphere (about 111.195).
inline constexpr double kKilometresPerDegree = kEarthRadiusKm * kRadiansPerDegree;

}  // namespace trb2asc

#endif  // TRB2ASC_TRACK_EARTH_H_
