// Network blocks written: the kind of network in headers, a row per answer in each format.
#include "report/network_output.h"

#include <vector>

#include "report/shortest_number.h"
#include "report/text_table.h"

namespace ohmpair {

// Turns solver answers into listing text. Begin, a run of Append calls and End make one document
// between them: Begin writes the CSV header or opens the JSON array, Append adds a target's block
// in the chosen format, and End closes the array. Add solves and ranks, then hands its answers to
// Append. No position is kept between calls, so the separators are right only if the caller passes
// first and listedAny truthfully.
std::string NetworkKindText(const SolverOptions& options) {
  std::string text = options.MaxResistors == 1
                         ? "1 resistor"
                         : "up to " + std::to_string(options.MaxResistors) + " resistors";
  switch (options.Shapes) {
    case ShapeFilter::Any:
      return text;
    case ShapeFilter::SeriesOnly:
      return text + " in series";
    case ShapeFilter::ParallelOnly:
      return text + " in parallel";
  }
  // A Shapes value that no case names gets the plain text, as Any does.
  return text;
}

// Only a reference to the solver is kept, so the solver must outlive the writer; the listing is
// the writer's own.
NetworkWriter::NetworkWriter(const NetworkSolver& solver, NetworkListing listing)
    : solver_(solver), listing_(std::move(listing)) {}

void NetworkWriter::Begin(std::string& out) const {
  if (listing_.Format == ListFormat::Csv) out += kNetworkCsvHeader;
  if (listing_.Format == ListFormat::Json) out += "[";
}

// With nothing listed the bracket closes right after Begin's, giving []. Otherwise the last block
// left its line open, so a newline goes before the bracket.
void NetworkWriter::End(std::string& out, bool listedAny) const {
  if (listing_.Format == ListFormat::Json) out += listedAny ? "\n]\n" : "]\n";
}

void NetworkWriter::Add(std::string& out, double target, bool first) const {
  const std::vector<NetworkAnswer> answers =
      SolveRanked(solver_, listing_.Tolerances, target, listing_.Best, listing_.Rank);
  Append(out, target, answers, first);
}

void NetworkWriter::Append(std::string& out, double target, std::span<const NetworkAnswer> answers,
                           bool first) const {
  switch (listing_.Format) {
    case ListFormat::Text: {
      if (!first) out += '\n';
      out += "target ";
      out += PlainNumber(target);
      out += " ohms: " + NetworkKindText(solver_.Options()) + ", parts " + listing_.Parts;
      if (listing_.Rank == NetworkRank::WorstCase) out += ", by the worst case";
      out += '\n';
      std::vector<std::vector<std::string>> rows = {
          {"network", "total", "error", "error %", "min", "max"}};
      for (const NetworkAnswer& a : answers) {
        rows.push_back({NetworkRkmText(a.Net), PeopleNumber(a.Total), PeopleNumber(a.Error),
                        PeopleNumber(a.ErrorPercent), PeopleNumber(a.Min), PeopleNumber(a.Max)});
      }
      AppendTable(out, rows);
      break;
    }
    case ListFormat::Csv:
      // A target without answers leaves no CSV row, while JSON still names it with an empty
      // networks array.
      for (const NetworkAnswer& a : answers) {
        AppendShortest(out, target);
        out += ',';
        // Written without quotes, so the columns line up only while this text holds no comma.
        out += NetworkText(a.Net);
        out += ',';
        out += std::to_string(a.Net.Resistors());
        for (const double value : {a.Total, a.Error, a.ErrorPercent, a.Min, a.Max}) {
          out += ',';
          AppendShortest(out, value);
        }
        out += '\n';
      }
      break;
    case ListFormat::Json:
      // The comma goes ahead of every block but the first, so no call has to know whether its
      // target is the last.
      out += first ? "\n" : ",\n";
      out += "  {\"target\": ";
      AppendJsonNumber(out, target);
      out += ", \"networks\": [";
      for (std::size_t i = 0; i < answers.size(); ++i) {
        const NetworkAnswer& a = answers[i];
        out += i == 0 ? "\n    {\"network\": \"" : ",\n    {\"network\": \"";
        out += NetworkText(a.Net);
        out += "\", \"values\": [";
        const auto values = a.Net.UsedValues();
        for (std::size_t v = 0; v < values.size(); ++v) {
          if (v > 0) out += ", ";
          AppendJsonNumber(out, values[v]);
        }
        out += "], \"resistors\": " + std::to_string(a.Net.Resistors());
        out += ", \"total_ohms\": ";
        AppendJsonNumber(out, a.Total);
        out += ", \"error_ohms\": ";
        AppendJsonNumber(out, a.Error);
        out += ", \"error_percent\": ";
        AppendJsonNumber(out, a.ErrorPercent);
        out += ", \"min_ohms\": ";
        AppendJsonNumber(out, a.Min);
        out += ", \"max_ohms\": ";
        AppendJsonNumber(out, a.Max);
        out += '}';
      }
      // The rows leave their last line open; an empty list closes on the line that opened it.
      out += answers.empty() ? "]}" : "\n  ]}";
      break;
  }
}

}  // namespace ohmpair
