#pragma once

// The ohmpair library: standard resistor values for a target resistance.
// Everything is in namespace ohmpair and takes and returns plain values;
// errors are thrown as std::invalid_argument with the messages the
// ohmpair-list program prints.
//
//   series.h  the preferred-value series, by name or a caller's own list
//   pairs.h   the calculator's lists of series and parallel pairs
//
// The exact solvers (networks of up to four resistors, dividers) are to
// join these as ohmpair/solver.h.

#include "ohmpair/pairs.h"
#include "ohmpair/series.h"
