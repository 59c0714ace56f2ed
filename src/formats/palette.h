// The tracks' colours: one palette for every format that colours its tracks (the picture's
// lines, KML's line styles, GPX's line extension), so that a track has the same colour in
// each. Colours far from the green and red of the picture's start and end dots and from
// each other; an output's track number index takes colour index % kPaletteSize.
#ifndef TRB2ASC_FORMATS_PALETTE_H_
#define TRB2ASC_FORMATS_PALETTE_H_

#include <stddef.h>
#include <stdint.h>

namespace trb2asc {

struct TrackColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

inline constexpr TrackColour kPalette[] = {
    {0x1f, 0x77, 0xb4}, {0xff, 0x7f, 0x0e}, {0x94, 0x67, 0xbd}, {0x8c, 0x56, 0x4b},
    {0xe3, 0x77, 0xc2}, {0x17, 0xbe, 0xcf}, {0xbc, 0xbd, 0x22}, {0x7f, 0x7f, 0x7f},
    {0x39, 0x3b, 0x79}, {0xe7, 0xba, 0x52}, {0x7b, 0x41, 0x73}, {0x00, 0x00, 0x00},
    {0x6b, 0xae, 0xd6}, {0xa5, 0x51, 0x94}, {0x8c, 0x6d, 0x31}, {0x52, 0x54, 0xa3},
};
inline constexpr size_t kPaletteSize = sizeof kPalette / sizeof kPalette[0];

// The colour of an output's track number index (0 for its first).
inline TrackColour trackColour(size_t index) {
  return kPalette[index % kPaletteSize];
}

// Two lower-case hex digits per byte, red first: "1f77b4" (what SVG writes after '#' and
// GPX's line colour holds).
inline constexpr size_t kColourHexLength = 6;
inline size_t formatColourHex(TrackColour colour, char* out) {
  const char* const hex = "0123456789abcdef";
  const uint8_t bytes[] = {colour.red, colour.green, colour.blue};
  for (size_t i = 0; i < 3; ++i) {
    out[2 * i] = hex[bytes[i] >> 4];
    out[2 * i + 1] = hex[bytes[i] & 0xF];
  }
  return kColourHexLength;
}

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_PALETTE_H_
