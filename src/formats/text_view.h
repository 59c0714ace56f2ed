// A view of text held elsewhere: a pointer and a length, no terminating zero, no copy.
#ifndef TRB2ASC_FORMATS_TEXT_VIEW_H_
#define TRB2ASC_FORMATS_TEXT_VIEW_H_

#include <stddef.h>

namespace trb2asc {

// The text lives as long as what it points into (an argument, a static string).
struct TextView {
  const char* text;
  size_t length;
};

}  // namespace trb2asc

#endif  // TRB2ASC_FORMATS_TEXT_VIEW_H_
