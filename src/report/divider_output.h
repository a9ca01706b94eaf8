// The divider listing's writer: the best pairs for each goal (a ratio, Vout, a gain) as text, CSV
// or JSON.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/list_format.h"
#include "solver/divider.h"

namespace ohmpair {

inline constexpr std::string_view kDividerCsvHeader =
    "ratio,r1_ohms,r2_ohms,actual_ratio,error,error_percent,min_ratio,max_ratio\n";
// The gains' and R1/R2's headers name their quantity in place of ratio.
inline constexpr std::string_view kGainCsvHeader =
    "gain,r1_ohms,r2_ohms,actual_gain,error,error_percent,min_gain,max_gain\n";
inline constexpr std::string_view kResistorRatioCsvHeader =
    "r1_r2,r1_ohms,r2_ohms,actual_r1_r2,error,error_percent,min_r1_r2,max_r1_r2\n";
// With --vout, these columns follow on every row.
inline constexpr std::string_view kVoutCsvColumns = ",vout,actual_vout,min_vout,max_vout";

// Everything a divider answer depends on besides its goal.
struct DividerSettings {
  std::vector<double> Parts;  // ascending, each value once
  DividerBounds Bounds;
  int Best = 10;
  double Tolerance = 0.01;  // a fraction
  bool Regulator = false;   // goals are output voltages (CSV gains the Vout columns)
  PairQuantity Quantity = PairQuantity::DividerRatio;  // what every goal asks for
  // One answer per ratio, at the scale nearest this R1 + R2; none lists
  // every scale.
  std::optional<double> Impedance;
};

struct DividerListing {
  ListFormat Format = ListFormat::Text;
  // For the text header of each goal: "E96, 1R to 10M".
  std::string Parts;
};

// Writes the best divider pairs, goal by goal, as NetworkWriter writes
// networks: no state, so threads may share one.
class DividerWriter {
 public:
  DividerWriter(const DividerSettings& settings, DividerListing listing);

  void Begin(std::string& out) const;
  // Solves for the goal and appends its block. False, with nothing written,
  // when the bounds leave no pair at all.
  bool Add(std::string& out, const DividerGoal& goal, bool first) const;
  void Append(std::string& out, const DividerGoal& goal, std::span<const DividerAnswer> answers,
              bool first) const;
  void End(std::string& out, bool listedAny) const;

 private:
  const DividerSettings& settings_;
  DividerListing listing_;
};

// The one-line notice for bounds that leave no pair.
std::string NoPairText(const DividerSettings& settings);

}  // namespace ohmpair
