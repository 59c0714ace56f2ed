#include "formats/svg_writer.h"

#include <stdint.h>

#include "formats/name_escape.h"
#include "formats/palette.h"
#include "formats/svg_projection.h"
#include "track/decimal_format.h"
#include "track/record_walk.h"

namespace trb2asc {

namespace {

// Each palette colour solid first, then in these dash patterns.
constexpr const char* kTrackDashes[4] = {"", " stroke-dasharray=\"12 6\"",
                                         " stroke-dasharray=\"3 4\"",
                                         " stroke-dasharray=\"12 4 3 4\""};
static_assert(kPaletteSize * (sizeof kTrackDashes / sizeof kTrackDashes[0]) == kMaxSvgTracks,
              "one line style per track");

constexpr const char* kStartColour = "#00c000";
constexpr const char* kEndColour = "#e00000";

constexpr int kCaptionTop = kSvgMapHeight + 8;
constexpr int kCaptionLineHeight = 20;

// The tracks of the picture being written, kept until its tail: it is fitted to them all.
TrackPoint gPoints[kMaxSvgTracks][kMaxWalkRecords];
NamedTrack gTracks[kMaxSvgTracks];
size_t gTrackCount = 0;

// Writes value10 / 10 with one decimal ("12.3", "-0.5").
void appendTenths(TextBlock& block, int32_t value10) {
  uint32_t magnitude = static_cast<uint32_t>(value10);
  if (value10 < 0) {
    appendChar(block, '-');
    magnitude = 0u - magnitude;
  }
  appendDecimal(block, magnitude / 10);
  appendChar(block, '.');
  appendChar(block, static_cast<char>('0' + magnitude % 10));
}

// A radius in tenths: whole pixels without the decimal ("5"), others with it ("2.5").
void appendRadius(TextBlock& block, int32_t radius10) {
  if (radius10 % 10 == 0) {
    appendDecimal(block, static_cast<unsigned>(radius10 / 10));
  } else {
    appendTenths(block, radius10);
  }
}

void appendInteger(TextBlock& block, int value) {
  appendDecimal(block, static_cast<unsigned>(value));
}

void appendTrackColour(TextBlock& block, size_t index) {
  appendChar(block, '#');
  appendFormatted<kColourHexLength>(block, formatColourHex, trackColour(index));
}

// The stroke attributes of track number index: colour, and dashes after the palette's
// first round.
void appendTrackStroke(TextBlock& block, size_t index) {
  appendLiteral(block, " fill=\"none\" stroke=\"");
  appendTrackColour(block, index);
  appendLiteral(block, "\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke-linecap=\"round\"");
  appendString(block, kTrackDashes[index / kPaletteSize]);
}

// Where a track lies on the map, in tenths of a pixel.
struct PixelBox {
  int32_t left10;
  int32_t top10;
  int32_t right10;
  int32_t bottom10;
};

// Widens box (first: starts it) to hold pixel.
void widenBox(PixelBox& box, SvgPixel pixel, bool first) {
  if (first) {
    box = PixelBox{pixel.x10, pixel.y10, pixel.x10, pixel.y10};
    return;
  }
  box.left10 = pixel.x10 < box.left10 ? pixel.x10 : box.left10;
  box.right10 = pixel.x10 > box.right10 ? pixel.x10 : box.right10;
  box.top10 = pixel.y10 < box.top10 ? pixel.y10 : box.top10;
  box.bottom10 = pixel.y10 > box.bottom10 ? pixel.y10 : box.bottom10;
}

// The track's line (it has points), and in *box where it lies: each point is projected
// once.
void writePolyline(const SvgProjection& projection, const NamedTrack& track, size_t index,
                   PixelBox* box, TextBlock& block) {
  appendLiteral(block, "<polyline points=\"");
  for (size_t i = 0; i < track.count; ++i) {
    const SvgPixel pixel = projectSvgPoint(projection, track.points[i]);
    widenBox(*box, pixel, i == 0);
    if (i > 0) {
      appendChar(block, ' ');
    }
    appendTenths(block, pixel.x10);
    appendChar(block, ',');
    appendTenths(block, pixel.y10);
  }
  appendChar(block, '"');
  appendTrackStroke(block, index);
  appendLiteral(block, "/>\n");
}

// The larger side of the track's box, in tenths of a pixel.
int32_t extent10Of(const PixelBox& box) {
  const int32_t width = box.right10 - box.left10;
  const int32_t height = box.bottom10 - box.top10;
  return width > height ? width : height;
}

// The start and end dots shrink with a small track (from 5 px down to 2), so that they do
// not hide its line.
int32_t dotRadius10(const PixelBox& box) {
  const int32_t radius10 = extent10Of(box) / 8;
  return radius10 < 20 ? 20 : radius10 > 50 ? 50 : radius10;
}

// Below this size a track is ringed in its colour, so that it shows at any scale.
constexpr int32_t kRingedBelow10 = 240;
constexpr int32_t kRingGap10 = 60;
// Rings about one place lie this far apart; their centres count as one place this close.
constexpr int32_t kRingStep10 = 40;
constexpr int32_t kSamePlace10 = 80;

void writeDot(const SvgProjection& projection, const TrackPoint& point, int32_t radius10,
              const char* colour, TextBlock& block) {
  const SvgPixel pixel = projectSvgPoint(projection, point);
  appendLiteral(block, "<circle cx=\"");
  appendTenths(block, pixel.x10);
  appendLiteral(block, "\" cy=\"");
  appendTenths(block, pixel.y10);
  appendLiteral(block, "\" r=\"");
  appendRadius(block, radius10);
  appendLiteral(block, "\" fill=\"");
  appendString(block, colour);
  appendLiteral(block, "\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>\n");
}

// The centre of the box.
SvgPixel centreOf(const PixelBox& box) {
  return SvgPixel{box.left10 + (box.right10 - box.left10) / 2,
                  box.top10 + (box.bottom10 - box.top10) / 2};
}

// A ring in the track's colour and dashes around a track too small to see; `outside` rings
// of earlier tracks at about the same place lie within it, so that each colour shows.
void writeRing(const PixelBox& box, size_t index, int32_t outside, TextBlock& block) {
  const SvgPixel centre = centreOf(box);
  appendLiteral(block, "<circle cx=\"");
  appendTenths(block, centre.x10);
  appendLiteral(block, "\" cy=\"");
  appendTenths(block, centre.y10);
  appendLiteral(block, "\" r=\"");
  // Beyond the box's half diagonal (at most 0.71 of its larger side): the ring crosses
  // none of the track's points.
  appendRadius(block, extent10Of(box) * 3 / 4 + kRingGap10 + outside * kRingStep10);
  appendLiteral(block, "\" fill=\"none\" stroke=\"");
  appendTrackColour(block, index);
  appendLiteral(block, "\" stroke-width=\"3\"");
  appendString(block, kTrackDashes[index / kPaletteSize]);
  appendLiteral(block, "/>\n");
}

// How many of the tracks before track index (boxes[t] for each with points) are ringed
// about the same place as it.
int32_t ringsAround(const NamedTrack* tracks, const PixelBox* boxes, size_t index) {
  const SvgPixel centre = centreOf(boxes[index]);
  int32_t rings = 0;
  for (size_t t = 0; t < index; ++t) {
    if (tracks[t].count == 0 || extent10Of(boxes[t]) >= kRingedBelow10) {
      continue;
    }
    const SvgPixel other = centreOf(boxes[t]);
    const int32_t dx = other.x10 > centre.x10 ? other.x10 - centre.x10 : centre.x10 - other.x10;
    const int32_t dy = other.y10 > centre.y10 ? other.y10 - centre.y10 : centre.y10 - other.y10;
    if (dx <= kSamePlace10 && dy <= kSamePlace10) {
      ++rings;
    }
  }
  return rings;
}

// The bar at the map's lower left, with ticks at both ends and its length beside it.
void writeScaleBar(const SvgProjection& projection, TextBlock& block) {
  const ScaleBar bar = chooseScaleBar(projection.pixelsPerKilometre);
  const int32_t left10 = kSvgMapMargin * 10;
  const int32_t right10 = left10 + bar.pixels10;
  const int base = kSvgMapHeight - kSvgMapMargin / 2;
  const struct {
    int32_t x10;
    int y;
  } corners[] = {{left10, base - 6}, {left10, base}, {right10, base}, {right10, base - 6}};
  appendLiteral(block, "<polyline points=\"");
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      appendChar(block, ' ');
    }
    appendTenths(block, corners[i].x10);
    appendChar(block, ',');
    appendInteger(block, corners[i].y);
  }
  appendLiteral(block, "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>\n");
  appendLiteral(block, "<text x=\"");
  appendTenths(block, right10 + 80);
  appendLiteral(block, "\" y=\"");
  appendInteger(block, base + 4);
  appendLiteral(block, "\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\">");
  if (bar.metres >= 1000) {
    appendDecimal(block, bar.metres / 1000);
    appendLiteral(block, " km</text>\n");
  } else {
    appendDecimal(block, bar.metres);
    appendLiteral(block, " m</text>\n");
  }
}

void writeNorthArrow(TextBlock& block) {
  appendLiteral(block,
                "<path d=\"M780,34 L780,8 M774,16 L780,8 L786,16\" fill=\"none\" "
                "stroke=\"#000000\" stroke-width=\"2\"/>\n"
                "<text x=\"768\" y=\"30\" text-anchor=\"end\" font-family=\"sans-serif\" "
                "font-size=\"14\" fill=\"#000000\">N</text>\n");
}

// The caption line of track number index: a stroke of its style, then "NAME: N points".
void writeCaptionLine(const NamedTrack& track, size_t index, TextBlock& block) {
  const int y = kCaptionTop + kCaptionLineHeight * (static_cast<int>(index) + 1);
  appendLiteral(block, "<polyline points=\"");
  appendInteger(block, kSvgMapMargin);
  appendChar(block, ',');
  appendInteger(block, y - 5);
  appendChar(block, ' ');
  appendInteger(block, kSvgMapMargin + 28);
  appendChar(block, ',');
  appendInteger(block, y - 5);
  appendChar(block, '"');
  appendTrackStroke(block, index);
  appendLiteral(block, "/>\n<text x=\"");
  appendInteger(block, kSvgMapMargin + 36);
  appendLiteral(block, "\" y=\"");
  appendInteger(block, y);
  appendLiteral(block, "\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\">");
  appendXmlText(block, track.name);
  if (track.count == 0) {
    appendLiteral(block, ": no points");
  } else if (track.count == 1) {
    appendLiteral(block, ": 1 point");
  } else {
    appendLiteral(block, ": ");
    appendDecimal(block, static_cast<unsigned>(track.count));
    appendLiteral(block, " points");
  }
  appendLiteral(block, "</text>\n");
}

}  // namespace

int svgHeight(size_t trackCount) {
  const size_t lines = trackCount > 0 ? trackCount : 1;
  return kCaptionTop + kCaptionLineHeight * static_cast<int>(lines) + 12;
}

bool writeSvg(const NamedTrack* tracks, size_t trackCount, TextBlock& block) {
  if (trackCount > kMaxSvgTracks) {
    return false;
  }
  const int height = svgHeight(trackCount);
  appendLiteral(block,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  appendInteger(block, kSvgMapWidth);
  appendLiteral(block, "\" height=\"");
  appendInteger(block, height);
  appendLiteral(block, "\" viewBox=\"0 0 ");
  appendInteger(block, kSvgMapWidth);
  appendChar(block, ' ');
  appendInteger(block, height);
  appendLiteral(block,
                "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
                "<rect x=\"0.5\" y=\"0.5\" width=\"");
  appendInteger(block, kSvgMapWidth - 1);
  appendLiteral(block, "\" height=\"");
  appendInteger(block, kSvgMapHeight - 1);
  appendLiteral(block, "\" fill=\"none\" stroke=\"#c0c0c0\"/>\n");

  const SvgProjection projection = fitSvgProjection(tracks, trackCount);
  if (projection.empty) {
    appendLiteral(block,
                  "<text x=\"400\" y=\"300\" text-anchor=\"middle\" font-family=\"sans-serif\" "
                  "font-size=\"20\" fill=\"#000000\">no points</text>\n");
  } else {
    PixelBox boxes[kMaxSvgTracks] = {};
    for (size_t t = 0; t < trackCount; ++t) {
      if (tracks[t].count >= 2) {
        writePolyline(projection, tracks[t], t, &boxes[t], block);
      } else if (tracks[t].count == 1) {
        widenBox(boxes[t], projectSvgPoint(projection, tracks[t].points[0]), true);
      }
    }
    // Every end below every start, so that no red dot hides where a track begins; the
    // rings above all.
    for (size_t t = 0; t < trackCount; ++t) {
      if (tracks[t].count >= 2) {
        writeDot(projection, tracks[t].points[tracks[t].count - 1], dotRadius10(boxes[t]),
                 kEndColour, block);
      }
    }
    for (size_t t = 0; t < trackCount; ++t) {
      if (tracks[t].count >= 1) {
        writeDot(projection, tracks[t].points[0], dotRadius10(boxes[t]), kStartColour, block);
      }
    }
    for (size_t t = 0; t < trackCount; ++t) {
      if (tracks[t].count >= 1 && extent10Of(boxes[t]) < kRingedBelow10) {
        writeRing(boxes[t], t, ringsAround(tracks, boxes, t), block);
      }
    }
    writeScaleBar(projection, block);
  }
  writeNorthArrow(block);
  if (trackCount == 0) {
    appendLiteral(block, "<text x=\"");
    appendInteger(block, kSvgMapMargin);
    appendLiteral(block, "\" y=\"");
    appendInteger(block, kCaptionTop + kCaptionLineHeight);
    appendLiteral(
        block,
        "\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\">no tracks</text>\n");
  }
  for (size_t t = 0; t < trackCount; ++t) {
    writeCaptionLine(tracks[t], t, block);
  }
  appendLiteral(block, "</svg>\n");
  return true;
}

void writeSvgHead(const OutputHead&, TextBlock&) {
  gTrackCount = 0;
}

void writeSvgTrack(const NamedTrack& track, size_t, TextBlock&) {
  if (gTrackCount == kMaxSvgTracks) {
    return;
  }
  // A walk keeps at most kMaxWalkRecords points; more are no track of this program's.
  size_t count = 0;
  for (; count < track.count && count < kMaxWalkRecords; ++count) {
    gPoints[gTrackCount][count] = track.points[count];
  }
  gTracks[gTrackCount] = NamedTrack{track.name, gPoints[gTrackCount], count};
  ++gTrackCount;
}

void writeSvgTail(TextBlock& block) {
  static_cast<void>(writeSvg(gTracks, gTrackCount, block));
  gTrackCount = 0;
}

}  // namespace trb2asc
