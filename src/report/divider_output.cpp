// Divider blocks written: the bounds in headers, the ratio and Vout columns, the JSON rows.
#include "report/divider_output.h"

#include <cmath>

#include "report/parts_text.h"
#include "report/shortest_number.h"
#include "report/text_table.h"
#include "values/rkm_text.h"

namespace ohmpair {

namespace {

std::string BoundsText(const DividerBounds& bounds) {
  std::string text = "R1 + R2 " + OhmRangeText(bounds.Total);
  if (bounds.Bottom) text += ", R2 " + OhmRangeText(*bounds.Bottom);
  return text;
}

}  // namespace

std::string NoPairText(const DividerSettings& settings) {
  return "no pair of the parts has " + BoundsText(settings.Bounds);
}

DividerWriter::DividerWriter(const DividerSettings& settings, DividerListing listing)
    : settings_(settings), listing_(std::move(listing)) {}

void DividerWriter::Begin(std::string& out) const {
  if (listing_.Format == ListFormat::Csv) {
    out += kDividerCsvHeader;
    if (settings_.Regulator) {
      out.pop_back();
      out += kVoutCsvColumns;
      out += '\n';
    }
  }
  if (listing_.Format == ListFormat::Json) out += "[";
}

void DividerWriter::End(std::string& out, bool listedAny) const {
  if (listing_.Format == ListFormat::Json) out += listedAny ? "\n]\n" : "]\n";
}

bool DividerWriter::Add(std::string& out, const DividerGoal& goal, bool first) const {
  const Parsed<std::vector<DividerAnswer>> answers = SolveDividerRanked(
      settings_.Parts, goal, settings_.Bounds, settings_.Best, settings_.Tolerance, settings_.Rank);
  if (!answers.Ok() || answers.Value.empty()) return false;
  Append(out, goal, answers.Value, first);
  return true;
}

void DividerWriter::Append(std::string& out, const DividerGoal& goal,
                           std::span<const DividerAnswer> answers, bool first) const {
  switch (listing_.Format) {
    case ListFormat::Text: {
      if (!first) out += '\n';
      std::vector<std::vector<std::string>> rows;
      if (goal.Feedback) {
        const Regulator& feedback = *goal.Feedback;
        out += "Vout " + GoalNumber(feedback.Vout) + " V from Vref " + GoalNumber(feedback.Vref) +
               " V";
        if (feedback.VrefMin != feedback.VrefMax) {
          out +=
              " (" + GoalNumber(feedback.VrefMin) + " to " + GoalNumber(feedback.VrefMax) + " V)";
        }
        rows.push_back({"R1", "R2", "Vout", "error V", "error %", "min Vout", "max Vout"});
      } else {
        out += "ratio " + GoalNumber(goal.Ratio);
        rows.push_back({"R1", "R2", "ratio", "error", "error %", "min ratio", "max ratio"});
      }
      out += ": R1 top, R2 bottom from " + listing_.Parts + ", " + BoundsText(settings_.Bounds) +
             ", " + GoalNumber(settings_.Tolerance * 100) + " % parts";
      if (settings_.Rank == DividerRank::WorstCase) out += ", by the worst case";
      out += '\n';
      for (const DividerAnswer& a : answers) {
        if (a.Vout) {
          // People think of a regulator in volts: its error here is the
          // output's, the files keep the ratio's.
          const double error = a.Vout->Wanted - a.Vout->Actual;
          rows.push_back({RkmText(a.R1), RkmText(a.R2), PeopleNumber(a.Vout->Actual),
                          PeopleNumber(error), PeopleNumber(error * 100 / a.Vout->Wanted),
                          PeopleNumber(a.Vout->Min), PeopleNumber(a.Vout->Max)});
        } else {
          rows.push_back({RkmText(a.R1), RkmText(a.R2), PeopleNumber(a.Ratio),
                          PeopleNumber(a.Error), PeopleNumber(a.ErrorPercent),
                          PeopleNumber(a.MinRatio), PeopleNumber(a.MaxRatio)});
        }
      }
      AppendTable(out, rows);
      break;
    }
    case ListFormat::Csv:
      for (const DividerAnswer& a : answers) {
        AppendShortest(out, goal.Ratio);
        for (const double value :
             {a.R1, a.R2, a.Ratio, a.Error, a.ErrorPercent, a.MinRatio, a.MaxRatio}) {
          out += ',';
          AppendShortest(out, value);
        }
        if (a.Vout) {
          for (const double value : {a.Vout->Wanted, a.Vout->Actual, a.Vout->Min, a.Vout->Max}) {
            out += ',';
            AppendShortest(out, value);
          }
        }
        out += '\n';
      }
      break;
    case ListFormat::Json:
      out += first ? "\n  {\"ratio\": " : ",\n  {\"ratio\": ";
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
        const auto field = [&](std::string_view name, double value, bool firstField = false) {
          if (!firstField) out += ", ";
          out += '"';
          out += name;
          out += "\": ";
          AppendJsonNumber(out, value);
        };
        field("ratio", goal.Ratio, true);
        field("r1_ohms", a.R1);
        field("r2_ohms", a.R2);
        field("actual_ratio", a.Ratio);
        field("error", a.Error);
        field("error_percent", a.ErrorPercent);
        field("min_ratio", a.MinRatio);
        field("max_ratio", a.MaxRatio);
        if (a.Vout) {
          field("vout", a.Vout->Wanted);
          field("actual_vout", a.Vout->Actual);
          field("min_vout", a.Vout->Min);
          field("max_vout", a.Vout->Max);
        }
        out += '}';
      }
      out += answers.empty() ? "]}" : "\n  ]}";
      break;
  }
}

}  // namespace ohmpair
