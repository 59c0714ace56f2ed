// Names in the outputs: an input's name (any bytes, as a file name may hold on Linux)
// written as XML character data, as a JSON string or as a CSV field, always as valid
// UTF-8: each byte that does not begin a valid UTF-8 sequence (a stray or truncated byte,
// an overlong form, a surrogate, beyond U+10FFFF) is written as U+FFFD, the replacement
// character, so that one odd file name can never make a whole output unreadable.
#ifndef TRB2ASC_FORMATS_NAME_ESCAPE_H_
#define TRB2ASC_FORMATS_NAME_ESCAPE_H_

#include "formats/text_block.h"
#include "formats/text_view.h"

namespace trb2asc {

// XML 1.0 character data, fit for element content and for attribute values in double
// quotes: & < > " as entities; tab, LF and CR as character references (so that a parser
// keeps them as they are); the other control characters below U+0020 and U+FFFE, U+FFFF
// (which XML 1.0 does not allow at all, not even as references) as U+FFFD.
void appendXmlText(TextBlock& block, TextView name);

// A JSON string, quotes included: " and \ escaped with a backslash, the control
// characters below U+0020 as \u00XX.
void appendJsonString(TextBlock& block, TextView name);

// A CSV field as RFC 4180 writes it: enclosed in double quotes, with each quote doubled,
// when the name holds a comma, a double quote, CR or LF; as it stands otherwise.
void appendCsvField(TextBlock& block, TextView name);

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_NAME_ESCAPE_H_
