// The six-decimal rounding rule of the coordinate text, spelt out step by step in the
// plainest way: the reference the fast number code is held to by the tests, the fuzz
// target and the search for contraction-sensitive values. Not used by the programs.
#ifndef TRB2ASC_TOOLS_FIXED6_RULE_H_
#define TRB2ASC_TOOLS_FIXED6_RULE_H_

#include <cmath>
#include <cstdint>

// D: the magnitude times 10^12, cut after the twelfth decimal with every binary64 product
// and difference rounded on its own, by bands of the magnitude. With fusedDifference the
// first difference of the top band is taken from the exact product instead, as a
// multiply-add would compute it (only to find the values where that would matter).
inline int64_t ruleTwelveDecimals(double magnitude, bool fusedDifference = false) {
  if (magnitude >= 0x1p-4) {
    const double s = magnitude * 1e4;
    const double hi = std::trunc(s);
    const double difference = fusedDifference ? std::fma(magnitude, 1e4, -hi) : s - hi;
    return static_cast<int64_t>(hi) * 100000000 +
           static_cast<int64_t>(std::trunc(difference * 1e8));
  }
  if (magnitude >= 0x1p-17) {
    return static_cast<int64_t>(std::trunc(magnitude * 1e8)) * 10000;
  }
  if (magnitude >= 0x1p-30) {
    const double s = magnitude * 1e4;
    return static_cast<int64_t>(std::trunc(s * 1e8));
  }
  return 0;
}

// M, the millionths the text shows: D div 10^6, plus one when the seventh decimal alone
// is 5 or more.
inline int64_t ruleMillionths(int64_t twelveDecimals) {
  return twelveDecimals / 1000000 + ((twelveDecimals / 100000) % 10 >= 5 ? 1 : 0);
}

#endif  // TRB2ASC_TOOLS_FIXED6_RULE_H_
