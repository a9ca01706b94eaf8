// Divider blocks written: the bounds in headers, the ratio, Vout and power columns, the JSON rows.
#include "report/divider_output.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "report/parts_text.h"
#include "report/shortest_number.h"
#include "report/text_table.h"
#include "solver/divider_power.h"
#include "values/rkm_text.h"

namespace ohmpair {

namespace {

// Writes solved resistor pairs as text tables, CSV rows or a JSON array, appended to a string the
// caller hands in. Begin puts out the CSV header or the opening bracket, Add solves one goal and
// passes its pairs to Append, and End closes the JSON array. Begin picks the optional CSV columns
// from the settings and Append fills them row by row, so the two must agree on which there are and
// in what order. When the best pair misses by more than the parts' tolerance, Add can also return
// a note, for which both ends of the reachable range are solved.
std::string BoundsText(const DividerBounds& bounds) {
  std::string text = "R1 + R2 " + OhmRangeText(bounds.Total);
  if (bounds.Top) text += ", R1 " + OhmRangeText(*bounds.Top);
  if (bounds.Bottom) text += ", R2 " + OhmRangeText(*bounds.Bottom);
  return text;
}

// Wanted minus actual, as the ratio's error is signed.
double VoutError(const VoutFigures& vout) { return vout.Wanted - vout.Actual; }
// Positive when the output comes out low: 3.3 V wanted and 3.234 V reached leave 0.066 V, which is
// 2 %. The wanted output must not be zero.
double VoutErrorPercent(const VoutFigures& vout) { return VoutError(vout) * 100 / vout.Wanted; }

// A regulator's divider sits across the output it makes; a plain one
// across --vin.
DividerPower AnswerPower(const DividerAnswer& a, std::optional<double> vin) {
  // The output this pair really gives counts, not the wanted one, and it goes before vin. With
  // neither the voltage is 0, but both callers ask first whether ShowsPower() holds.
  return PowerOf(a.R1, a.R2, a.Vout ? a.Vout->Actual : vin.value_or(0.0));
}

// "1" for the one tolerance, or "0.1 to 1" when the parts' own differ.
std::string TolerancesText(const DividerSettings& settings) {
  // Tolerances are kept as fractions and shown in percent, so 0.01 reads "1".
  if (settings.PartTolerances.empty()) return GoalNumber(settings.Tolerance * 100);
  const auto [low, high] =
      std::minmax_element(settings.PartTolerances.begin(), settings.PartTolerances.end());
  if (*low == *high) return GoalNumber(*low * 100);
  return GoalNumber(*low * 100) + " to " + GoalNumber(*high * 100);
}

// The tolerance a pair is held to: the run's, or with stock of their own
// the wider of its two parts'.
double PairTolerance(const DividerSettings& settings, const DividerAnswer& pair) {
  // An empty PartTolerances means that the run's one tolerance holds for all parts.
  if (settings.PartTolerances.empty()) return settings.Tolerance;
  const auto of = [&](double ohms) {
    // The binary search needs Parts in ascending order, and PartTolerances must run parallel to
    // it, as the index found in one is used in the other. With parts 1000 and 2200 at 0.01 and
    // 0.05, the pair of both is held to 0.05.
    const auto at = std::lower_bound(settings.Parts.begin(), settings.Parts.end(), ohms);
    if (at == settings.Parts.end()) return settings.Tolerance;
    return settings.PartTolerances[static_cast<std::size_t>(at - settings.Parts.begin())];
  };
  return std::max(of(pair.R1), of(pair.R2));
}

// How a quantity is named: in the files' columns, in the text's columns,
// and in the text's header with the parts' roles.
struct QuantityNames {
  std::string_view Field;
  std::string_view Column;
  // Must hold "{}" and, after it, a colon: GoalText puts the goal's number in place of the first,
  // and Append takes the parts' roles from the second on.
  std::string_view Goal;
};

// The views point at string literals, so they stay valid after the return. The divider ratio
// leaves the switch for the last line, which also gives a value for a quantity outside the cases.
QuantityNames NamesOf(PairQuantity quantity) {
  switch (quantity) {
    case PairQuantity::DividerRatio:
      break;
    case PairQuantity::Gain:
      return {"gain", "gain", "gain {}: R1 feedback, R2 to ground"};
    case PairQuantity::InvertingGain:
      return {"gain", "gain", "inverting gain {}: R1 feedback, R2 input"};
    case PairQuantity::R1OverR2:
      return {"r1_r2", "R1/R2", "R1/R2 {}: R1 and R2"};
  }
  return {"ratio", "ratio", "ratio {}: R1 top, R2 bottom"};
}

// Both gains share one header, so a CSV file doesn't tell an inverting gain from a plain one.
std::string_view CsvHeaderOf(PairQuantity quantity) {
  switch (quantity) {
    case PairQuantity::DividerRatio:
      break;
    case PairQuantity::Gain:
    case PairQuantity::InvertingGain:
      return kGainCsvHeader;
    case PairQuantity::R1OverR2:
      return kResistorRatioCsvHeader;
  }
  return kDividerCsvHeader;
}

// "ratio 0.25", "gain 10", "Vout 3.3 V from Vref 0.8 V".
std::string GoalText(const DividerGoal& goal) {
  // A regulator's goal is named by its voltages, and its ratio stays out of the text.
  if (goal.Feedback) {
    const Regulator& feedback = *goal.Feedback;
    std::string text =
        "Vout " + GoalNumber(feedback.Vout) + " V from Vref " + GoalNumber(feedback.Vref) + " V";
    // The reference's spread is shown just when it has one; equal ends would repeat Vref.
    if (feedback.VrefMin != feedback.VrefMax) {
      text += " (" + GoalNumber(feedback.VrefMin) + " to " + GoalNumber(feedback.VrefMax) + " V)";
    }
    return text;
  }
  const std::string_view label = NamesOf(goal.Quantity).Goal;
  const std::size_t slot = label.find("{}");
  // The middle piece runs from behind "{}" up to the colon. In "gain {}: R1 feedback" the slot is
  // at 5 and the colon at 7, so 7 - 5 - 2 = 0 characters are left and a goal of 10 reads "gain
  // 10".
  return std::string(label.substr(0, slot)) + GoalNumber(goal.Ratio) +
         std::string(label.substr(slot + 2, label.find(':') - slot - 2));
}

// Goals at the two ends of a quantity's range: the closest pair to each is
// the one with the lowest or the highest value of all. The high end of a
// gain or R1 / R2 lies just beyond what the parts can reach, so that the
// errors still tell the pairs apart (against the largest double they
// would all round to one).
std::pair<double, double> EndsOf(PairQuantity quantity, std::span<const double> parts) {
  // Parts are in ascending order, so back over front is the largest R1 / R2 of two single parts,
  // and twice that lies beyond it: 10 to 1000 ohms reach 100 and give 200. The test for empty
  // keeps front() and back() off an empty span.
  const double reach = parts.empty() ? 1.0 : 2.0 * parts.back() / parts.front();
  switch (quantity) {
    case PairQuantity::DividerRatio:
      break;
    case PairQuantity::Gain:
      // A gain is 1 + R1 / R2 and so stays above 1: the low goal is the next double after 1, and
      // the high one is moved up by the same 1.
      return {std::nextafter(1.0, 2.0), 1.0 + reach};
    case PairQuantity::InvertingGain:
    case PairQuantity::R1OverR2:
      // R1 / R2 has no lowest value but stays above 0, so the smallest normal double serves as the
      // low goal.
      return {std::numeric_limits<double>::min(), reach};
  }
  // A divider's ratio lies between 0 and 1, both left out, so the goals are the doubles just
  // inside.
  return {std::numeric_limits<double>::min(), std::nextafter(1.0, 0.0)};
}

}  // namespace

std::string NoPairText(const DividerSettings& settings) {
  // BoundsText words the text header's bounds too, so both read the same, and an R1 or R2 without
  // a bound goes unnamed.
  return "no pair of the parts has " + BoundsText(settings.Bounds);
}

DividerWriter::DividerWriter(const DividerSettings& settings, DividerListing listing)
    : settings_(settings), listing_(std::move(listing)) {}

// Call once before the first Add. The text format gets nothing here, as each of its blocks brings
// its own header.
void DividerWriter::Begin(std::string& out) const {
  if (listing_.Format == ListFormat::Csv) {
    out += CsvHeaderOf(settings_.Quantity);
    // Takes off the header's last character, which has to be its newline, so that further columns
    // can join the same line; the newline comes back after them.
    out.pop_back();
    // Vout, networks, power: Append writes its values in this same order, and a change here needs
    // the same change there.
    if (settings_.Regulator) out += kVoutCsvColumns;
    if (ShowsNetworks()) out += kNetworkCsvColumns;
    if (ShowsPower()) out += kPowerCsvColumns;
    out += '\n';
  }
  if (listing_.Format == ListFormat::Json) out += "[";
}

void DividerWriter::End(std::string& out, bool listedAny) const {
  // With nothing listed the bracket closes right behind Begin's and gives "[]". Otherwise the last
  // goal's object has no newline after it, so one is put first.
  if (listing_.Format == ListFormat::Json) out += listedAny ? "\n]\n" : "]\n";
}

// Ranks by the nominal error whatever settings_.Rank says, which is what the note needs. Arms must
// be set when ShowsNetworks() holds, as it is read without a test.
Parsed<std::vector<DividerAnswer>> DividerWriter::Solve(const DividerGoal& goal, int best) const {
  if (ShowsNetworks()) {
    return SolveNetworkDivider(*settings_.Arms, goal, settings_.Bounds, best, settings_.Tolerance,
                               settings_.Stock(), settings_.Impedance);
  }
  return SolveDivider(settings_.Parts, goal, settings_.Bounds, best, settings_.Tolerance,
                      settings_.Stock(), settings_.Impedance);
}

// Returns false and leaves out as it was when the solver refuses the goal or finds no pair. The
// caller must keep first true until one call has returned true, or the JSON array would start with
// a comma.
bool DividerWriter::Add(std::string& out, const DividerGoal& goal, bool first,
                        std::string* note) const {
  // Cleared before the solving, so that a call that returns false doesn't leave the last goal's
  // note behind.
  if (note != nullptr) note->clear();
  const Parsed<std::vector<DividerAnswer>> answers =
      ShowsNetworks() ? SolveDividerRanked(*settings_.Arms, goal, settings_.Bounds, settings_.Best,
                                           settings_.Tolerance, settings_.Rank, settings_.Stock(),
                                           settings_.Impedance)
                      : SolveDividerRanked(settings_.Parts, goal, settings_.Bounds, settings_.Best,
                                           settings_.Tolerance, settings_.Rank, settings_.Stock(),
                                           settings_.Impedance);
  if (!answers.Ok() || answers.Value.empty()) return false;
  Append(out, goal, answers.Value, first);
  if (note != nullptr) {
    // The note speaks of the nominal best, which the worst case may rank lower.
    *note = settings_.Rank == DividerRank::Nominal ? NoGoodAnswerNote(goal, answers.Value)
                                                   : NoGoodAnswerNote(goal, Solve(goal, 1).Value);
  }
  return true;
}

std::string DividerWriter::NoGoodAnswerNote(const DividerGoal& goal,
                                            std::span<const DividerAnswer> answers) const {
  // Also reached when the second, nominal solve gave nothing: the goal then goes without a note.
  if (answers.empty()) return {};
  // The error people read: the output's for a regulator, as its text shows.
  const DividerAnswer& best = answers.front();
  const double percent = best.Vout ? VoutErrorPercent(*best.Vout) : best.ErrorPercent;
  const double tolerancePercent = PairTolerance(settings_, best) * 100;
  // A miss just as large as the tolerance still counts as within it, and the negated test also
  // stops at a percent that is not a number. With 1 % parts, 0.8 % off gives no note and 1.4 %
  // off, high or low, does.
  if (!(std::fabs(percent) > tolerancePercent)) return {};
  // The solver finds both ends exactly, within the same bounds.
  const auto [lowGoal, highGoal] = EndsOf(goal.Quantity, settings_.Parts);
  // The ends are asked for as plain ratios without Feedback, for a regulator too; its volts are
  // worked out from the pairs below.
  const Parsed<std::vector<DividerAnswer>> lowest =
      Solve({lowGoal, std::nullopt, goal.Quantity}, 1);
  const Parsed<std::vector<DividerAnswer>> highest =
      Solve({highGoal, std::nullopt, goal.Quantity}, 1);
  // A range needs both ends, so if either is lacking the whole note is dropped.
  if (!lowest.Ok() || !highest.Ok() || lowest.Value.empty() || highest.Value.empty()) return {};
  std::string text = GoalText(goal) + ": no pair comes within the parts' " +
                     GoalNumber(tolerancePercent) + " % (the best is " +
                     PeopleNumber(std::fabs(percent)) +
                     " % off); the pairs within the bounds give ";
  const DividerAnswer& low = lowest.Value.front();
  const DividerAnswer& high = highest.Value.front();
  if (goal.Feedback) {
    // Vout = Vref x (1 + R1 / R2), highest where the ratio is lowest.
    const double vref = goal.Feedback->Vref;
    // The pair with the high ratio comes first, so that the volts rise. With Vref 0.8 V, equal
    // parts (ratio 0.5) give 1.6 V and R1 = 4 x R2 (ratio 0.2) gives 4 V: "1.6 V to 4 V".
    text += GoalNumber(vref * (1.0 + high.R1 / high.R2)) + " V to " +
            GoalNumber(vref * (1.0 + low.R1 / low.R2)) + " V";
  } else {
    const std::string_view plural = goal.Quantity == PairQuantity::DividerRatio ? "ratios"
                                    : goal.Quantity == PairQuantity::R1OverR2   ? "ratios R1/R2"
                                                                                : "gains";
    text += std::string(plural) + " " + GoalNumber(low.Ratio) + " to " + GoalNumber(high.Ratio);
  }
  return text;
}

// Writes one goal's block. In JSON and text, first decides what parts it from the block before;
// CSV rows need nothing between them.
void DividerWriter::Append(std::string& out, const DividerGoal& goal,
                           std::span<const DividerAnswer> answers, bool first) const {
  switch (listing_.Format) {
    case ListFormat::Text: {
      if (!first) out += '\n';
      std::vector<std::vector<std::string>> rows;
      out += GoalText(goal);
      if (goal.Feedback) {
        // Seven headings, matched by the seven cells of either kind of row below; the power
        // columns are then added to both.
        rows.push_back({"R1", "R2", "Vout", "Vout err", "Vout err %", "min Vout", "max Vout"});
        out += ": R1 top, R2 bottom";
      } else {
        const QuantityNames names = NamesOf(goal.Quantity);
        // Takes the label from its colon on, such as ": R1 top, R2 bottom", as GoalText has
        // already written what stands before it.
        out += names.Goal.substr(names.Goal.find(':'));
        const std::string column(names.Column);
        rows.push_back({"R1", "R2", column, "error", "error %", "min " + column, "max " + column});
      }
      // People read a divider's drain in milliamperes and milliwatts.
      if (ShowsPower()) rows.front().insert(rows.front().end(), {"current mA", "R1 mW", "R2 mW"});
      out += " from " + listing_.Parts + ", " + BoundsText(settings_.Bounds) + ", " +
             TolerancesText(settings_) + " % parts";
      if (settings_.Rank == DividerRank::WorstCase) out += ", by the worst case";
      out += '\n';
      for (const DividerAnswer& a : answers) {
        const std::string r1 = ShowsNetworks() ? NetworkRkmText(a.R1Network) : RkmText(a.R1);
        const std::string r2 = ShowsNetworks() ? NetworkRkmText(a.R2Network) : RkmText(a.R2);
        if (a.Vout) {
          // People think of a regulator in volts: its error here is the
          // output's; the files give the ratio's first, as they always did.
          rows.push_back({r1, r2, PeopleNumber(a.Vout->Actual), PeopleNumber(VoutError(*a.Vout)),
                          PeopleNumber(VoutErrorPercent(*a.Vout)), PeopleNumber(a.Vout->Min),
                          PeopleNumber(a.Vout->Max)});
        } else {
          rows.push_back({r1, r2, PeopleNumber(a.Ratio), PeopleNumber(a.Error),
                          PeopleNumber(a.ErrorPercent), PeopleNumber(a.MinRatio),
                          PeopleNumber(a.MaxRatio)});
        }
        if (ShowsPower()) {
          const DividerPower power = AnswerPower(a, settings_.Vin);
          // Goes at the end of the row just pushed, so it must follow both branches above. A
          // current of 0.0001 A shows as 0.1 here, while CSV and JSON keep amperes and watts.
          rows.back().insert(rows.back().end(),
                             {PeopleNumber(power.Current * 1e3), PeopleNumber(power.R1Watts * 1e3),
                              PeopleNumber(power.R2Watts * 1e3)});
        }
      }
      AppendTable(out, rows);
      break;
    }
    case ListFormat::Csv:
      for (const DividerAnswer& a : answers) {
        // The goal is repeated in each row, so rows of different goals can be told apart in one
        // file.
        AppendShortest(out, goal.Ratio);
        for (const double value :
             {a.R1, a.R2, a.Ratio, a.Error, a.ErrorPercent, a.MinRatio, a.MaxRatio}) {
          out += ',';
          AppendShortest(out, value);
        }
        // Depends on the answer, while the header depends on settings_.Regulator: the columns line
        // up as long as answers carry a Vout just when a regulator is set.
        if (a.Vout) {
          for (const double value : {a.Vout->Wanted, a.Vout->Actual, a.Vout->Min, a.Vout->Max,
                                     VoutError(*a.Vout), VoutErrorPercent(*a.Vout)}) {
            out += ',';
            AppendShortest(out, value);
          }
        }
        if (ShowsNetworks()) {
          // The networks go in without quotes, so a comma in their text would shift the columns
          // after it.
          out += ',' + NetworkText(a.R1Network) + ',' + NetworkText(a.R2Network);
        }
        if (ShowsPower()) {
          const DividerPower power = AnswerPower(a, settings_.Vin);
          for (const double value : {power.Current, power.R1Watts, power.R2Watts}) {
            out += ',';
            AppendShortest(out, value);
          }
        }
        out += '\n';
      }
      break;
    case ListFormat::Json: {
      const std::string_view name = NamesOf(goal.Quantity).Field;
      // The comma is written before an object, not after it, so the last one needs no special
      // care.
      out += first ? "\n  {\"" : ",\n  {\"";
      out += name;
      out += "\": ";
      AppendJsonNumber(out, goal.Ratio);
      if (goal.Feedback) {
        out += ", \"vout\": ";
        AppendJsonNumber(out, goal.Feedback->Vout);
        out += ", \"vref\": ";
        AppendJsonNumber(out, goal.Feedback->Vref);
        if (goal.Feedback->VrefMin != goal.Feedback->VrefMax) {
          out += ", \"vref_min\": ";
          AppendJsonNumber(out, goal.Feedback->VrefMin);
          out += ", \"vref_max\": ";
          AppendJsonNumber(out, goal.Feedback->VrefMax);
        }
      }
      out += ", \"pairs\": [";
      for (std::size_t i = 0; i < answers.size(); ++i) {
        const DividerAnswer& a = answers[i];
        out += i == 0 ? "\n    {" : ",\n    {";
        // Puts the comma before each field but the first. The name is written as it is, without
        // escaping, so it must be plain text.
        const auto field = [&](std::string_view name, double value, bool firstField = false) {
          if (!firstField) out += ", ";
          out += '"';
          out += name;
          out += "\": ";
          AppendJsonNumber(out, value);
        };
        field(name, goal.Ratio, true);
        field("r1_ohms", a.R1);
        field("r2_ohms", a.R2);
        // The keys follow the quantity: a gain gives "actual_gain", "min_gain" and "max_gain", a
        // plain divider "actual_ratio" and so on.
        field("actual_" + std::string(name), a.Ratio);
        field("error", a.Error);
        field("error_percent", a.ErrorPercent);
        field("min_" + std::string(name), a.MinRatio);
        field("max_" + std::string(name), a.MaxRatio);
        // These come beside the ratio's own figures, so "error" stays the ratio's and "vout_error"
        // is the output's in volts.
        if (a.Vout) {
          field("vout", a.Vout->Wanted);
          field("actual_vout", a.Vout->Actual);
          field("min_vout", a.Vout->Min);
          field("max_vout", a.Vout->Max);
          field("vout_error", VoutError(*a.Vout));
          field("vout_error_percent", VoutErrorPercent(*a.Vout));
        }
        if (ShowsNetworks()) {
          out += ", \"r1_network\": \"" + NetworkText(a.R1Network) + "\", \"r2_network\": \"" +
                 NetworkText(a.R2Network) + '"';
        }
        if (ShowsPower()) {
          const DividerPower power = AnswerPower(a, settings_.Vin);
          field("current_amps", power.Current);
          field("r1_watts", power.R1Watts);
          field("r2_watts", power.R2Watts);
        }
        out += '}';
      }
      // Without pairs the list closes on the same line as "[]"; Add doesn't pass an empty list,
      // but Append takes one.
      out += answers.empty() ? "]}" : "\n  ]}";
      break;
    }
  }
}

}  // namespace ohmpair
