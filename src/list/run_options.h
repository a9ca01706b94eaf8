// What one run of ohmpair-list was asked for, as the argument parser fills it in.
// The listers and writers read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/list_format.h"
#include "search/search_record.h"
#include "solver/divider.h"
#include "values/more_series.h"
#include "values/parts.h"
#include "values/tolerance_class.h"

namespace ohmpair {

// What a run lists: the pairs the calculator's walk visits (the default),
// the best networks of one to four resistors (--best, --resistors,
// --series-only), or the best divider pairs for a ratio or a regulator's
// output voltage (--divider, --vout, --vref), an amplifier's gain (--gain,
// --inverting-gain) or a ratio R1/R2 (--ratio).
enum class ListKind : int16_t { Pairs, Networks, Divider };

// How networks are ranked (--rank): by the error of their nominal total,
// or by the worst error their band allows.
enum class ListRank : int16_t { Nominal, Worst };

// More threads than this would only wait on each other.
inline constexpr int kMostJobs = 256;

// The networks and divider pairs answer this many when --best is not given.
inline constexpr int kDefaultBest = 10;
inline constexpr int kMostBest = 100000;

// --memory in mebibytes: up to 1 TiB, which no part list reaches (65535
// parts take about 120 GiB).
inline constexpr int kMostMemoryMib = 1 << 20;

// Volts from Min to Max, both included.
struct VoltRange {
  double Min = 0;
  double Max = 0;
};

struct ListOptions {
  SeriesName Series = SeriesName::E48;  // --class 2, the calculator's default
  Connection Mode = Connection::Series;
  bool Sorted = true;
  ListFormat Format = ListFormat::Text;
  bool Help = false;
  bool Version = false;
  // Threads listing targets from stdin; 0 leaves it to the program.
  int Jobs = 0;
  // The targets given as arguments; none means one per line on stdin. In
  // divider mode these are ratios, or output voltages with --vref.
  std::vector<double> Targets;

  ListKind Kind = ListKind::Pairs;
  // --series as given: one series, or a union (E96+E24) in the exact modes.
  SeriesUnion SeriesSet{SeriesName::E48};
  bool SeriesGiven = false;  // by --series or --class
  // The class of a --class that no later --series overrode: its tolerance
  // is the divider's default.
  std::optional<ohmpair::ToleranceClass> ToleranceClass;
  std::optional<int> Best;        // --best K
  std::optional<int> Resistors;   // --resistors N
  bool SeriesOnly = false;        // --series-only
  std::optional<int> MemoryMib;   // --memory MIB
  std::string ValuesFile;         // --values FILE
  bool EachOnce = false;          // --each-once
  std::vector<double> Exclude;    // --exclude V[,V...]
  std::optional<OhmRange> Range;  // --range MIN..MAX (open ends keep 1 ohm, 10 Mohm)
  std::optional<ListRank> Rank;   // --rank nominal|worst
  // Divider mode, which also lists gains and R1/R2.
  PairQuantity Quantity = PairQuantity::DividerRatio;  // by --gain, --inverting-gain, --ratio
  bool DividerStdin = false;        // --divider - (or --gain - ...): goals on standard input
  std::optional<double> Vref;       // --vref V, or the middle of --vref MIN..MAX
  std::optional<OhmRange> Total;    // --total MIN..MAX (open ends: no limit)
  std::optional<OhmRange> Top;      // --r1 MIN..MAX (open ends: no limit)
  std::optional<OhmRange> Bottom;   // --r2 MIN..MAX (open ends: no limit)
  std::optional<double> Tolerance;  // --tolerance PCT, as a fraction (networks too)
  std::optional<double> Vin;        // --vin V, for the divider's current and power
  std::optional<double> Impedance;  // --impedance Z: one answer per ratio nearest Z
  bool AllScales = false;           // --all-scales: every scale of a ratio
  // The reference's own spread, for the Vout band.
  std::optional<VoltRange> VrefRange;   // --vref MIN..MAX
  std::optional<double> VrefTolerance;  // --vref-tolerance PCT, as a fraction
};

}  // namespace ohmpair
