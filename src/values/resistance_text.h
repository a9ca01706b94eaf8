// A resistance as people write it: plain, with an exponent, RKM or with a multiplier.
#pragma once

#include <cstdint>
#include <string_view>

namespace ohmpair {

enum class ResistanceProblem : int16_t { None, Malformed, Milli };

struct ResistanceReading {
  double Value = 0.0;
  ResistanceProblem Problem = ResistanceProblem::None;
};

// A resistance as people write it: plain (4700, 4700.5, .5), with an
// exponent (1e3, 4.7E3, 47e-1; D works as E, as in the calculator's
// entry), RKM (4R7, 4k7, 2M2, 2G2) or with a multiplier suffix (4.7k,
// 2.2M, 1.5G, 470R), optionally signed and followed by "ohm", "ohms" or the
// ohm sign, with or without spaces or tabs between. k/K is kilo, M mega, G
// giga, R/r ohms; m, which would be milli, is refused. The value is the double nearest to
// the decimal value written, however many digits it has, so "4.7k",
// "4.7e3" and "4700.000" are the same double; beyond the range of doubles
// it is infinity or zero. No range is checked: that is the caller's.
ResistanceReading ReadResistance(std::string_view text);

}  // namespace ohmpair
