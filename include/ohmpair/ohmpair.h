// The whole public library in one include: the series, the pair lists, the exact solvers.
#pragma once

// The ohmpair library: standard resistor values for a target resistance.
// Everything is in namespace ohmpair and takes and returns plain values;
// errors are thrown as std::invalid_argument with the messages the
// ohmpair-list program prints.
//
//   series.h  the preferred-value series, by name or a caller's own list
//   pairs.h   the calculator's lists of series and parallel pairs
//   solver.h  the exact solvers: the best networks of up to four
//             resistors, and divider pairs for a ratio or a regulator

#include "ohmpair/pairs.h"
#include "ohmpair/series.h"
#include "ohmpair/solver.h"
