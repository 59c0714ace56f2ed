#include "formats/svg_writer.h"

#include <stdint.h>

#include "formats/name_escape.h"
#include "formats/svg_projection.h"
#include "track/decimal_format.h"
#include "track/record_walk.h"

namespace trb2asc {

namespace {

// Colours far from the green and red of the dots and from each other.
constexpr const char* kTrackColours[16] = {
    "#1f77b4", "#ff7f0e", "#9467bd", "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#7f7f7f",
    "#393b79", "#e7ba52", "#7b4173", "#000000", "#6baed6", "#a55194", "#8c6d31", "#5254a3",
};
// Each colour solid first, then in these dash patterns.
constexpr const char* kTrackDashes[4] = {"", " stroke-dasharray=\"12 6\"",
                                         " stroke-dasharray=\"3 4\"",
                                         " stroke-dasharray=\"12 4 3 4\""};
static_assert(sizeof kTrackColours / sizeof kTrackColours[0] *
                      (sizeof kTrackDashes / sizeof kTrackDashes[0]) ==
                  kMaxSvgTracks,
              "one line style per track");

constexpr const char* kStartColour = "#00c000";
constexpr const char* kEndColour = "#e00000";

constexpr int kCaptionTop = kSvgMapHeight + 8;

// The tracks of the picture being written, kept until its tail: it is fitted to them all.
TrackPoint gPoints[kMaxSvgTracks][kMaxWalkRecords];
NamedTrack gTracks[kMaxSvgTracks];
size_t gTrackCount = 0;
constexpr int kCaptionLineHeight = 20;

// Writes value10 / 10 with one decimal ("12.3", "-0.5").
char* putTenths(int32_t value10, char* out) {
  uint32_t magnitude = static_cast<uint32_t>(value10);
  if (value10 < 0) {
    *out++ = '-';
    magnitude = 0u - magnitude;
  }
  out += formatDecimal(magnitude / 10, out);
  *out++ = '.';
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

char* putInteger(int value, char* out) {
  return out + formatDecimal(static_cast<unsigned>(value), out);
}

// The stroke attributes of track number index: colour, and dashes after the first 16.
char* putTrackStroke(size_t index, char* out) {
  out = putText(" fill=\"none\" stroke=\"", out);
  out = putText(kTrackColours[index % 16], out);
  out = putText("\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke-linecap=\"round\"", out);
  return putText(kTrackDashes[index / 16], out);
}

void writePolyline(const SvgProjection& projection, const NamedTrack& track, size_t index,
                   TextBlock& block) {
  appendLiteral(block, "<polyline points=\"");
  for (size_t i = 0; i < track.count; ++i) {
    const SvgPixel pixel = projectSvgPoint(projection, track.points[i]);
    char* next = textRoom(block, 32);
    if (i > 0) {
      *next++ = ' ';
    }
    next = putTenths(pixel.x10, next);
    *next++ = ',';
    textDone(block, putTenths(pixel.y10, next));
  }
  char* next = putTrackStroke(index, putText("\"", textRoom(block, 200)));
  textDone(block, putText("/>\n", next));
}

void writeDot(const SvgProjection& projection, const TrackPoint& point, const char* colour,
              TextBlock& block) {
  const SvgPixel pixel = projectSvgPoint(projection, point);
  char* next = putTenths(pixel.x10, putText("<circle cx=\"", textRoom(block, 120)));
  next = putTenths(pixel.y10, putText("\" cy=\"", next));
  next = putText(colour, putText("\" r=\"5\" fill=\"", next));
  textDone(block, putText("\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>\n", next));
}

// The bar at the map's lower left, with ticks at both ends and its length beside it.
void writeScaleBar(const SvgProjection& projection, TextBlock& block) {
  const ScaleBar bar = chooseScaleBar(projection.pixelsPerKilometre);
  const int32_t left10 = kSvgMapMargin * 10;
  const int32_t right10 = left10 + bar.pixels10;
  const int base = kSvgMapHeight - kSvgMapMargin / 2;
  char* next = putText("<polyline points=\"", textRoom(block, 200));
  next = putTenths(left10, next);
  next = putInteger(base - 6, putText(",", next));
  next = putTenths(left10, putText(" ", next));
  next = putInteger(base, putText(",", next));
  next = putTenths(right10, putText(" ", next));
  next = putInteger(base, putText(",", next));
  next = putTenths(right10, putText(" ", next));
  next = putInteger(base - 6, putText(",", next));
  textDone(block, putText("\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>\n", next));
  next = putTenths(right10 + 80, putText("<text x=\"", textRoom(block, 120)));
  next = putInteger(base + 4, putText("\" y=\"", next));
  next = putText("\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\">", next);
  if (bar.metres >= 1000) {
    next = putText(" km</text>\n", next + formatDecimal(bar.metres / 1000, next));
  } else {
    next = putText(" m</text>\n", next + formatDecimal(bar.metres, next));
  }
  textDone(block, next);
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
  char* next = putText("<polyline points=\"", textRoom(block, 250));
  next = putInteger(kSvgMapMargin, next);
  next = putInteger(y - 5, putText(",", next));
  next = putInteger(kSvgMapMargin + 28, putText(" ", next));
  next = putInteger(y - 5, putText(",", next));
  textDone(block, putText("/>\n", putTrackStroke(index, putText("\"", next))));
  next = putInteger(kSvgMapMargin + 36, putText("<text x=\"", textRoom(block, 100)));
  next = putInteger(y, putText("\" y=\"", next));
  textDone(block,
           putText("\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\">", next));
  appendXmlText(block, track.name);
  next = textRoom(block, 40);
  if (track.count == 0) {
    next = putText(": no points", next);
  } else if (track.count == 1) {
    next = putText(": 1 point", next);
  } else {
    next = putText(": ", next);
    next += formatDecimal(static_cast<unsigned>(track.count), next);
    next = putText(" points", next);
  }
  textDone(block, putText("</text>\n", next));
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
  char* next = putText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"",
      textRoom(block, 250));
  next = putInteger(kSvgMapWidth, next);
  next = putInteger(height, putText("\" height=\"", next));
  next = putInteger(kSvgMapWidth, putText("\" viewBox=\"0 0 ", next));
  next = putInteger(height, putText(" ", next));
  next = putText("\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n", next);
  textDone(block, next);
  next = putText("<rect x=\"0.5\" y=\"0.5\" width=\"", textRoom(block, 120));
  next = putInteger(kSvgMapWidth - 1, next);
  next = putInteger(kSvgMapHeight - 1, putText("\" height=\"", next));
  textDone(block, putText("\" fill=\"none\" stroke=\"#c0c0c0\"/>\n", next));

  const SvgProjection projection = fitSvgProjection(tracks, trackCount);
  if (projection.empty) {
    appendLiteral(block,
                  "<text x=\"400\" y=\"300\" text-anchor=\"middle\" font-family=\"sans-serif\" "
                  "font-size=\"20\" fill=\"#000000\">no points</text>\n");
  } else {
    for (size_t t = 0; t < trackCount; ++t) {
      if (tracks[t].count >= 2) {
        writePolyline(projection, tracks[t], t, block);
      }
    }
    // Every end below every start, so that no red dot hides where a track begins.
    for (size_t t = 0; t < trackCount; ++t) {
      if (tracks[t].count >= 2) {
        writeDot(projection, tracks[t].points[tracks[t].count - 1], kEndColour, block);
      }
    }
    for (size_t t = 0; t < trackCount; ++t) {
      if (tracks[t].count >= 1) {
        writeDot(projection, tracks[t].points[0], kStartColour, block);
      }
    }
    writeScaleBar(projection, block);
  }
  writeNorthArrow(block);
  if (trackCount == 0) {
    next = putInteger(kSvgMapMargin, putText("<text x=\"", textRoom(block, 150)));
    next = putInteger(kCaptionTop + kCaptionLineHeight, putText("\" y=\"", next));
    textDone(block, putText("\" font-family=\"sans-serif\" font-size=\"14\" "
                            "fill=\"#000000\">no tracks</text>\n",
                            next));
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
