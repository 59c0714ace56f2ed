#include "track/decimal_format.h"

namespace trb2asc {

size_t formatDecimal(unsigned value, char* out) {
  // Digits come out last first; a run writes only a few numbers, so no faster form pays.
  char digits[kMaxDecimalLength];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (size_t i = 0; i < count; ++i) {
    out[i] = digits[count - 1 - i];
  }
  return count;
}

}  // namespace trb2asc
