// The divider listing's writer: the best pairs for each goal (a ratio, Vout, a gain) as text, CSV
// or JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/list_format.h"
#include "solver/divider.h"
#include "solver/divider_arms.h"
#include "solver/divider_rank.h"

namespace ohmpair {

inline constexpr std::string_view kDividerCsvHeader =
    "ratio,r1_ohms,r2_ohms,actual_ratio,error,error_percent,min_ratio,max_ratio\n";
// The gains' and R1/R2's headers name their quantity in place of ratio.
inline constexpr std::string_view kGainCsvHeader =
    "gain,r1_ohms,r2_ohms,actual_gain,error,error_percent,min_gain,max_gain\n";
inline constexpr std::string_view kResistorRatioCsvHeader =
    "r1_r2,r1_ohms,r2_ohms,actual_r1_r2,error,error_percent,min_r1_r2,max_r1_r2\n";
// With --vout, these columns follow on every row. error and error_percent
// stay the ratio's, as they always were; the output's own error follows.
inline constexpr std::string_view kVoutCsvColumns =
    ",vout,actual_vout,min_vout,max_vout,vout_error,vout_error_percent";
// Last, with --vin: the divider's current and the power in each part.
inline constexpr std::string_view kPowerCsvColumns = ",current_amps,r1_watts,r2_watts";
// With arms of networks (more than two resistors), after the Vout columns:
// each arm as NetworkText writes it.
inline constexpr std::string_view kNetworkCsvColumns = ",r1_network,r2_network";

// Everything a divider answer depends on besides its goal.
struct DividerSettings {
  std::vector<double> Parts;  // ascending, each value once
  DividerBounds Bounds;
  int Best = 10;
  double Tolerance = 0.01;  // a fraction
  bool Regulator = false;   // goals are output voltages (CSV gains the Vout columns)
  DividerRank Rank = DividerRank::Nominal;
  // --vin: the input voltage, for the divider's current and power. A
  // regulator's feedback divider has the output across it, so its figures
  // come from each answer's Vout.
  std::optional<double> Vin;
  // From a values file, beside Parts (each empty, or one per part): each
  // part's own tolerance, in place of Tolerance, and how many there are.
  std::vector<double> PartTolerances;
  std::vector<uint32_t> Quantities;

  DividerStock Stock() const { return {PartTolerances, Quantities}; }
  PairQuantity Quantity = PairQuantity::DividerRatio;  // what every goal asks for
  // One answer per ratio, at the scale nearest this R1 + R2; none lists
  // every scale.
  std::optional<double> Impedance;
  // --resistors above 2: the arms may be networks of these parts, R1 and
  // R2 are their totals; none for pairs of parts.
  std::shared_ptr<const DividerArms> Arms;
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
  // when the bounds leave no pair at all. `note`, when given, receives
  // NoGoodAnswerNote's line or is emptied.
  bool Add(std::string& out, const DividerGoal& goal, bool first,
           std::string* note = nullptr) const;
  void Append(std::string& out, const DividerGoal& goal, std::span<const DividerAnswer> answers,
              bool first) const;
  void End(std::string& out, bool listedAny) const;

  // One line for when even the best answer is further off than the parts'
  // tolerance, naming the lowest and highest ratio (or output voltage) any
  // pair within the bounds gives; empty when the best answer is good.
  std::string NoGoodAnswerNote(const DividerGoal& goal,
                               std::span<const DividerAnswer> answers) const;

 private:
  Parsed<std::vector<DividerAnswer>> Solve(const DividerGoal& goal, int best) const;
  bool ShowsPower() const { return settings_.Vin.has_value(); }
  bool ShowsNetworks() const { return settings_.Arms != nullptr; }

  const DividerSettings& settings_;
  DividerListing listing_;
};

// The one-line notice for bounds that leave no pair.
std::string NoPairText(const DividerSettings& settings);

}  // namespace ohmpair
