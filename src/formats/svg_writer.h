// SVG output: a picture of the tracks of one output, which any browser shows. The map
// area (svg_projection.h) holds one polyline per input in a style of its own, a green dot
// at each input's first point and a red one at its last, a scale bar and a north arrow;
// below it a caption names each input with its point count. No script, no external
// reference, no text whose digits depend on the platform.
#ifndef TRB2ASC_FORMATS_SVG_WRITER_H_
#define TRB2ASC_FORMATS_SVG_WRITER_H_

#include <stddef.h>

#include "formats/output_format.h"

namespace trb2asc {

// Most inputs one picture holds: each gets one of as many distinct line styles (16
// colours, each solid and in three dash patterns), and the caption a line of its own.
inline constexpr size_t kMaxSvgTracks = 64;

// Caption lines below the map area: the picture is kSvgMapWidth wide and this high.
int svgHeight(size_t trackCount);

// Writes the whole picture of tracks[0..trackCount) (their points on the globe) and
// returns true; writes nothing and returns false when trackCount exceeds kMaxSvgTracks.
// An input of one point is a dot (green); when all points fall on one spot the map is at
// its closest zoom, with a 100 m scale bar; with no points at all the map says
// "no points" and has no scale bar. The caption gives "NAME: N points" ("1 point",
// "no points") per input in input order.
bool writeSvg(const NamedTrack* tracks, size_t trackCount, TextBlock& block);

// The row's writer: the head forgets the tracks of any earlier output; each track is kept
// (its points copied, its name held as a view: it must stay valid until the tail), at
// most kMaxSvgTracks of them, later ones are left out; the tail draws them all with
// writeSvg. The head writes nothing, as the picture is fitted to every track.
void writeSvgHead(const OutputHead& head, TextBlock& block);
void writeSvgTrack(const NamedTrack& track, size_t index, TextBlock& block);
void writeSvgTail(TextBlock& block);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_SVG_WRITER_H_
