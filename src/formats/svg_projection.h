// The projection of the SVG picture: points on the globe, at their six-decimal values,
// onto a map area of fixed size, north up, longitudes scaled by the cosine of the middle
// latitude so that shapes are true, fitted with a margin and centred; and the scale bar
// that goes with it.
//
// Every figure is computed with the basic operations only (no C library function whose
// last bit may differ between C libraries: the cosine is the series below) and pixel
// coordinates are kept in tenths, so the picture's text is the same on every platform.
#ifndef TRB2ASC_FORMATS_SVG_PROJECTION_H_
#define TRB2ASC_FORMATS_SVG_PROJECTION_H_

#include <stddef.h>
#include <stdint.h>

#include "formats/named_track.h"
#include "track/earth.h"

namespace trb2asc {

// The map area, in pixels: the points are fitted into [margin, width - margin] by
// [margin, height - margin], the middle of their extent at the middle of the map.
inline constexpr int kSvgMapWidth = 800;
inline constexpr int kSvgMapHeight = 600;
inline constexpr int kSvgMapMargin = 40;

// The closest zoom: one pixel a metre. One point, or points all equal, or all within a few
// metres, are shown at this scale (then the scale bar is 100 m).
inline constexpr double kMaxPixelsPerKilometre = 1000.0;
// The longest scale bar: the longest round length that fits is taken.
inline constexpr double kMaxScaleBarPixels = 160.0;

struct SvgProjection {
  bool empty;                  // no points at all: nothing to place
  bool acrossDateLine;         // longitudes below zero are taken 360 degrees further east
  int64_t longitudeSum;        // twice the middle longitude, in millionths (after the shift)
  int64_t latitudeSum;         // twice the middle latitude, in millionths
  double pixelsPerMillionthX;  // per millionth of a degree of longitude
  double pixelsPerMillionthY;  // per millionth of a degree of latitude
  double pixelsPerKilometre;   // along the middle latitude and along a meridian
};

// A pixel position in tenths of a pixel: (x10 / 10, y10 / 10), x to the right, y down.
struct SvgPixel {
  int32_t x10;
  int32_t y10;
};

// A scale bar: a round length (1, 2 or 5 times a power of ten metres) and its pixels.
struct ScaleBar {
  uint32_t metres;
  int32_t pixels10;  // length in tenths of a pixel
};

// The cosine of an angle in degrees within [-90, 90], from its series in the basic
// operations: the same bits on every platform. Accurate to a few units in the last place.
double cosineOfDegrees(double degrees);

// The projection that fits every point of tracks[0..trackCount) (points on the globe).
// The longitudes are taken as they are, or with those below zero shifted by 360 when that
// makes their extent smaller (a track across the 180th meridian stays together). The
// scale is the largest at which the extent fits into the map less its margins, and at
// most kMaxPixelsPerKilometre.
SvgProjection fitSvgProjection(const NamedTrack* tracks, size_t trackCount);

// Where projection puts point, rounded to the nearest tenth of a pixel (halves upward).
SvgPixel projectSvgPoint(const SvgProjection& projection, const TrackPoint& point);

// The longest round length (1, 2 or 5 times 10^k metres, from 1 m to 50,000 km) whose bar
// is at most kMaxScaleBarPixels long at pixelsPerKilometre (at most kMaxPixelsPerKilometre).
ScaleBar chooseScaleBar(double pixelsPerKilometre);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_SVG_PROJECTION_H_
