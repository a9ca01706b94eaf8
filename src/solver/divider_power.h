// What a divider draws from its input: the current through R1 and R2 and the power each takes.
#pragma once

namespace ohmpair {

struct DividerPower {
  double Current = 0.0;  // amperes, Vin / (R1 + R2)
  double R1Watts = 0.0;  // I^2 R1
  double R2Watts = 0.0;  // I^2 R2
};

// For `vin` volts across R1 + R2 (a regulator's feedback divider has its
// output across it). The load on the output is left out: a divider is
// chosen so that it draws far more than its load.
inline DividerPower PowerOf(double r1, double r2, double vin) {
  const double current = vin / (r1 + r2);
  return {current, current * current * r1, current * current * r2};
}

}  // namespace ohmpair
