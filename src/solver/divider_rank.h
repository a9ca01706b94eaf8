// Divider (and gain) answers ranked by the worst error their tolerance band allows, exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "solver/divider.h"
#include "solver/divider_arms.h"
#include "values/parsed.h"

namespace ohmpair {

// How divider answers are ranked: by |wanted - actual ratio| (SolveDivider's
// order), or by the worst ratio error over the band, DividerWorstError.
enum class DividerRank : uint8_t { Nominal, WorstCase };

// max(|wanted - MinRatio|, |wanted - MaxRatio|): how far the ratio (or the
// gain, or R1 / R2) may end up from the goal with the parts anywhere within
// their tolerance.
double DividerWorstError(const DividerAnswer& answer, const DividerGoal& goal);

// SolveDivider's answers, ranked as `rank` asks: by the worst case they come
// in order of DividerWorstError, then in SolveDivider's order; exactly the
// first `best` of all it allows ranked so (with an impedance, of one pair
// per value). The same errors as SolveDivider.
Parsed<std::vector<DividerAnswer>> SolveDividerRanked(
    std::span<const double> parts, const DividerGoal& goal, const DividerBounds& bounds, int best,
    double tolerance, DividerRank rank, const DividerStock& stock = {},
    std::optional<double> impedance = std::nullopt);
// The same over dividers of network arms (SolveNetworkDivider).
Parsed<std::vector<DividerAnswer>> SolveDividerRanked(
    const DividerArms& arms, const DividerGoal& goal, const DividerBounds& bounds, int best,
    double tolerance, DividerRank rank, const DividerStock& stock = {},
    std::optional<double> impedance = std::nullopt);

}  // namespace ohmpair
