#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/list_format.h"
#include "search/search_record.h"
#include "values/more_series.h"
#include "values/parts.h"

namespace ohmpair {

// What a run lists: the pairs the calculator's walk visits (the default),
// the best networks of one to four resistors (--best, --resistors,
// --series-only), or the best divider pairs for a ratio or a regulator's
// output voltage (--divider, --vout, --vref).
enum class ListKind : int16_t { Pairs, Networks, Divider };

// More threads than this would only wait on each other.
inline constexpr int kMostJobs = 256;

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
  std::optional<int16_t> ToleranceClass;
  std::optional<int> Best;        // --best K
  std::optional<int> Resistors;   // --resistors N
  bool SeriesOnly = false;        // --series-only
  std::string ValuesFile;         // --values FILE
  std::vector<double> Exclude;    // --exclude V[,V...]
  std::optional<OhmRange> Range;  // --range MIN..MAX (open ends keep 1 ohm, 10 Mohm)
  // Divider mode.
  bool DividerStdin = false;        // --divider -: ratios on standard input
  std::optional<double> Vref;       // --vref V
  std::optional<OhmRange> Total;    // --total MIN..MAX (open ends: no limit)
  std::optional<OhmRange> Bottom;   // --r2 MIN..MAX (open ends: no limit)
  std::optional<double> Tolerance;  // --tolerance PCT, as a fraction
};

// The networks and divider pairs answer this many when --best is not given.
inline constexpr int kDefaultBest = 10;
inline constexpr int kMostBest = 100000;

// Network targets, both ends included, and the same for messages.
inline constexpr double kLowestNetworkTarget = 0.1;
inline constexpr double kHighestNetworkTarget = 1e9;
inline constexpr std::string_view kNetworkTargetRangeText = "0.1 to 1000000000 ohms";

struct ListParse {
  ListOptions options;
  std::string error;  // empty when the arguments were good
};

// Reads ohmpair-list's arguments (without the program name). Options and
// targets may come in any order; the later of --class and --series wins.
// Which mode a run is in follows from all its options, so the targets are
// read once the options are known, and an error among them or the options
// is reported for the argument that comes first.
ListParse ParseListArguments(const std::vector<std::string_view>& args);

enum class TargetProblem : int16_t { None, Malformed, Milli, OutOfRange };

struct TargetReading {
  double Value = 0.0;
  TargetProblem Problem = TargetProblem::None;
};

// A target in any notation ReadResistance takes (4700, 4.7e3, 4k7, 4.7k,
// 470R, with an ohm unit or not); Problem is OutOfRange outside 99 to
// 2,000,000 ohms.
TargetReading ReadTarget(std::string_view text);

// The one-line message for a refused target, quoting it as QuotedInput
// does (escaped and cut short).
std::string TargetProblemText(std::string_view text, TargetProblem problem);

// Whether a network target lies within kLowestNetworkTarget to
// kHighestNetworkTarget, both included.
bool IsNetworkTarget(double ohms);

// The refusal of a network target outside that range, quoting `text`.
std::string NetworkTargetRangeProblem(std::string_view text);

// A network target in any notation ReadTarget takes, within the network
// range; on failure Error is the one-line message.
Parsed<double> ReadNetworkTarget(std::string_view text);

// One item of a run's input read as the run's mode takes it: a target of
// 99 to 2 Mohm for the pairs, 0.1 ohm to 1 Gohm for networks, a ratio
// (0.25, 1/4) or an output voltage (3.3, 3.3V, 3300mV) with --vref for a
// divider. On failure, Error is the one-line message.
Parsed<double> ReadGoal(const ListOptions& options, std::string_view text);

// Reads a part value from --values, --exclude or --range: any notation a
// target takes, any positive size.
ValueReading ReadPartValue(std::string_view text);

std::string_view ListUsage();

}  // namespace ohmpair
