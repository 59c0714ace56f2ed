#include "formats/geojson_writer.h"

#include <stdint.h>

#include "formats/antimeridian.h"
#include "formats/globe_filter.h"
#include "formats/name_escape.h"
#include "track/decimal_format.h"
#include "track/fixed6_format.h"

namespace trb2asc {

namespace {

constexpr int64_t kFullTurn = 2 * int64_t{kMaxLongitudeMillionths};

// One end of an extent: the extreme in millionths and the stored value whose text it is.
struct Extreme {
  int64_t millionths;
  double value;
};

// The box of some points: latitudes, longitudes as they are, and longitudes with those
// below zero taken a full turn further east (the box of a line across the 180th meridian).
struct Box {
  bool any;
  bool crosses;  // a line of these points is cut at the 180th meridian
  Extreme south, north, west, east, shiftedWest, shiftedEast;
};

void widen(Extreme& low, Extreme& high, int64_t millionths, double value, bool first) {
  if (first || millionths < low.millionths) {
    low = Extreme{millionths, value};
  }
  if (first || millionths > high.millionths) {
    high = Extreme{millionths, value};
  }
}

// Adds point, whose longitude's text is `longitude` millionths.
void addToBox(Box& box, const TrackPoint& point, int64_t longitude) {
  const bool first = !box.any;
  widen(box.south, box.north, fixed6Millionths(point.latitude), point.latitude, first);
  widen(box.west, box.east, longitude, point.longitude, first);
  widen(box.shiftedWest, box.shiftedEast, longitude < 0 ? longitude + kFullTurn : longitude,
        point.longitude, first);
  box.any = true;
}

void addBoxToBox(Box& into, const Box& part) {
  if (!part.any) {
    return;
  }
  const bool first = !into.any;
  widen(into.south, into.north, part.south.millionths, part.south.value, first);
  widen(into.south, into.north, part.north.millionths, part.north.value, false);
  widen(into.west, into.east, part.west.millionths, part.west.value, first);
  widen(into.west, into.east, part.east.millionths, part.east.value, false);
  widen(into.shiftedWest, into.shiftedEast, part.shiftedWest.millionths, part.shiftedWest.value,
        first);
  widen(into.shiftedWest, into.shiftedEast, part.shiftedEast.millionths, part.shiftedEast.value,
        false);
  into.any = true;
  into.crosses = into.crosses || part.crosses;
}

// "[west,south,east,north]": a box across the 180th meridian, when its lines cross it and
// that box is narrower than the whole turn, has west > east (RFC 7946, 5.2); one whose
// lines cross but go all the way round spans -180 to 180.
void appendBox(TextBlock& block, const Box& box) {
  appendLiteral(block, "[");
  if (box.crosses && box.shiftedEast.millionths - box.shiftedWest.millionths < kFullTurn) {
    appendFixed6(block, box.shiftedWest.value);
    appendChar(block, ',');
    appendFixed6(block, box.south.value);
    appendChar(block, ',');
    appendFixed6(block, box.shiftedEast.value);
  } else if (box.crosses) {
    appendLiteral(block, "-180.000000,");
    appendFixed6(block, box.south.value);
    appendLiteral(block, ",180.000000");
  } else {
    appendFixed6(block, box.west.value);
    appendChar(block, ',');
    appendFixed6(block, box.south.value);
    appendChar(block, ',');
    appendFixed6(block, box.east.value);
  }
  appendChar(block, ',');
  appendFixed6(block, box.north.value);
  appendChar(block, ']');
}

// The six-decimal text of a value in millionths ("-17.805000"); at most
// 1 + kMaxDecimalLength + 7 bytes.
constexpr size_t kMaxMillionthsLength = 1 + kMaxDecimalLength + 7;
size_t formatMillionths(int32_t value, char* out) {
  size_t length = 0;
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    out[length++] = '-';
    magnitude = 0u - magnitude;
  }
  length += formatDecimal(magnitude / 1000000, out + length);
  out[length++] = '.';
  uint32_t fraction = magnitude % 1000000;
  for (size_t i = 6; i > 0; --i) {
    out[length + i - 1] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return length + 6;
}

// "[lon,lat]" of point.
void appendPosition(TextBlock& block, const TrackPoint& point) {
  appendChar(block, '[');
  appendFixed6(block, point.longitude);
  appendChar(block, ',');
  appendFixed6(block, point.latitude);
  appendChar(block, ']');
}

// Where the step from a to b meets the 180th meridian: the end of one part and the start
// of the next, "[180.000000,lat]\n],[\n[-180.000000,lat]" going east.
void appendCut(TextBlock& block, const TrackPoint& a, const TrackPoint& b) {
  bool eastward = false;
  const int32_t latitude =
      antimeridianLatitude(fixed6Millionths(a.longitude), fixed6Millionths(a.latitude),
                           fixed6Millionths(b.longitude), fixed6Millionths(b.latitude), &eastward);
  appendLiteral(block, "[");
  if (eastward) {
    appendLiteral(block, "180.000000,");
  } else {
    appendLiteral(block, "-180.000000,");
  }
  appendFormatted<kMaxMillionthsLength>(block, formatMillionths, latitude);
  appendLiteral(block, "]\n],[\n");
  if (eastward) {
    appendLiteral(block, "[-180.000000,");
  } else {
    appendLiteral(block, "[180.000000,");
  }
  appendFormatted<kMaxMillionthsLength>(block, formatMillionths, latitude);
  appendLiteral(block, "],\n");
}

// The collection's box, widened by each feature: written after the features.
Box gCollectionBox;

}  // namespace

void writeGeoJsonHead(const OutputHead&, TextBlock& block) {
  gCollectionBox = Box{};
  appendLiteral(block, "{\"type\":\"FeatureCollection\",\"features\":[\n");
}

void writeGeoJsonTrack(const NamedTrack& track, size_t index, TextBlock& block) {
  if (index > 0) {
    appendLiteral(block, ",\n");
  }
  Box box{};
  int32_t previous = 0;
  for (size_t i = 0; i < track.count; ++i) {
    const int32_t longitude = fixed6Millionths(track.points[i].longitude);
    addToBox(box, track.points[i], longitude);
    box.crosses = box.crosses || (i > 0 && crossesAntimeridian(previous, longitude));
    previous = longitude;
  }
  addBoxToBox(gCollectionBox, box);
  appendLiteral(block, "{\"type\":\"Feature\",");
  if (box.any) {
    appendLiteral(block, "\"bbox\":");
    appendBox(block, box);
    appendChar(block, ',');
  }
  appendLiteral(block, "\"geometry\":");
  if (track.count == 0) {
    appendLiteral(block, "null");
  } else if (track.count == 1) {
    appendLiteral(block, "{\"type\":\"Point\",\"coordinates\":");
    appendPosition(block, track.points[0]);
    appendLiteral(block, "}");
  } else {
    if (box.crosses) {
      appendLiteral(block, "{\"type\":\"MultiLineString\",\"coordinates\":[[\n");
    } else {
      appendLiteral(block, "{\"type\":\"LineString\",\"coordinates\":[\n");
    }
    for (size_t i = 0; i < track.count; ++i) {
      appendPosition(block, track.points[i]);
      if (i + 1 < track.count) {
        appendLiteral(block, ",\n");
        if (box.crosses && crossesAntimeridian(fixed6Millionths(track.points[i].longitude),
                                               fixed6Millionths(track.points[i + 1].longitude))) {
          appendCut(block, track.points[i], track.points[i + 1]);
        }
      }
    }
    if (box.crosses) {
      appendLiteral(block, "\n]]}");
    } else {
      appendLiteral(block, "\n]}");
    }
  }
  appendLiteral(block, ",\"properties\":{\"name\":");
  appendJsonString(block, track.name);
  appendLiteral(block, ",\"records\":[");
  for (size_t i = 0; i < track.count; ++i) {
    if (i > 0) {
      appendChar(block, ',');
    }
    appendDecimal(block, static_cast<unsigned>(track.points[i].record));
  }
  appendLiteral(block, "]}}");
}

void writeGeoJsonTail(TextBlock& block) {
  appendLiteral(block, "\n]");
  if (gCollectionBox.any) {
    appendLiteral(block, ",\"bbox\":");
    appendBox(block, gCollectionBox);
  }
  appendLiteral(block, "}\n");
}

}  // namespace trb2asc
