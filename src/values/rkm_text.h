// Writing resistances for people in RKM form: 4k7, 0R47, 2M2, 2G2.
#pragma once

#include <string>

namespace ohmpair {

// A value in RKM (IEC 60062) form, exact for any positive finite double: the
// letter for the value's range, R below 1 k, k below 1 M, M below 1 G, G
// from there up (the letters ohmpair reads back; 1 T is 1000G), stands in
// for the decimal point of the value in that unit, and the digits are those
// of the value's shortest round-trip form, without trailing zeros after the
// letter: 0.1 -> 0R1, 4.7 -> 4R7, 100 -> 100R, 1000 -> 1k, 4700 -> 4k7,
// 1020 -> 1k02, 1234.5 -> 1k2345, 2.2e6 -> 2M2, 1.5e9 -> 1G5, 0.047 ->
// 0R047. Zero, negative or non-finite values get their plain shortest form.
std::string RkmText(double ohms);
// The same, appended to `out`.
void AppendRkmText(std::string& out, double ohms);

}  // namespace ohmpair
