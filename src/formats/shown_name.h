// Names as messages and --info show them: any bytes a file name may hold, shown on one
// line with no control byte, so that a name can neither forge a line nor steer the
// terminal, and two different names never look the same. As coreutils quotes names:
//  - a backslash is shown as \\ (so that the escapes below are unambiguous);
//  - tab, line feed and carriage return as \t, \n and \r;
//  - every other byte below 0x20, DEL (0x7f), each byte that does not start a valid UTF-8
//    sequence, and the UTF-8 forms of the C1 controls (U+0080 to U+009F, which some
//    terminals obey as escape sequences) as \xHH, two lower-case hex digits a byte;
//  - every other byte, and each other valid UTF-8 character, as it is.
#ifndef TRB2ASC_FORMATS_SHOWN_NAME_H_
#define TRB2ASC_FORMATS_SHOWN_NAME_H_

#include <stddef.h>

#include "formats/text_block.h"
#include "formats/text_view.h"

namespace trb2asc {

// Most bytes one piece is shown as: "\x1b", or a UTF-8 character of four bytes.
inline constexpr size_t kMaxShownPiece = 4;

// Shows the piece at the start of text[0..length) (length > 0): writes its shown form to
// out (room for kMaxShownPiece bytes) and returns its length; *taken receives the bytes
// of text it stands for (1, or a whole UTF-8 character).
size_t showNamePiece(const char* text, size_t length, char* out, size_t* taken);

// Appends the whole name, shown piece by piece.
void appendShownName(TextBlock& block, TextView name);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_SHOWN_NAME_H_
