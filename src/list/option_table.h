// The one list of ohmpair-list's options: names, what each takes, shell words and --help lines.
// The parser, the usage text and the consistency test of the man page and the shell completions
// all read it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ohmpair {

// In the order --help lists them.
enum class ListOption : int16_t {
  Class,
  Series,
  Parallel,
  Unsorted,
  Format,
  Jobs,
  Help,
  Version,
  Best,
  Values,
  EachOnce,
  Exclude,
  Range,
  Rank,
  Tolerance,
  Resistors,
  SeriesOnly,
  Memory,
  Divider,
  Gain,
  InvertingGain,
  ResistorRatio,
  Vref,
  VrefTolerance,
  Vout,
  Total,
  R1,
  R2,
  Vin,
  Impedance,
  AllScales,
};

// What an option's value is, which is also what a shell can offer for it.
enum class ValueKind : int16_t {
  None,       // a flag
  Choice,     // one of Choices, all of them listed
  Count,      // a whole number
  File,       // a file name
  ValueList,  // part values joined by commas
  Range,      // MIN..MAX ohms
  Ratio,      // 0.25 or 1/3
  Voltage,    // 3.3, 800mV
  Percent,    // a tolerance in percent
};

// The headings --help sorts the options under.
enum class OptionGroup : int16_t { Every, Exact, Networks, Dividers };

struct OptionEntry {
  ListOption Id;
  std::string_view Long;  // without the "--"
  char Short = '\0';      // none: a long-only option
  ValueKind Kind = ValueKind::None;
  // The value's name in --help (N, FMT); empty for a flag.
  std::string_view ValueName = {};
  // What "needs a value: ..." tells; for a Choice it is the choices joined.
  std::string_view Hint = {};
  // Every word the option takes (Choice), or none.
  std::span<const std::string_view> Choices = {};
  // Further words a shell offers though the option takes others too.
  std::span<const std::string_view> Suggestions = {};
  OptionGroup Group = OptionGroup::Every;
  // The option's lines in --help, after its name column, split by '\n'.
  std::string_view Help;
};

// By ListFormat, as --format takes them.
inline constexpr std::array<std::string_view, 3> kFormatNames = {"text", "csv", "json"};

// Every option once, in ListOption's order.
std::span<const OptionEntry> ListOptionTable();

const OptionEntry& OptionOf(ListOption id);

// The option of a long name (without "--") or a short letter, or null.
const OptionEntry* FindLongOption(std::string_view name);
const OptionEntry* FindShortOption(char letter);

// The text after "needs a value: " and "must be ": "1, 2 or 3".
std::string ValueHint(const OptionEntry& option);

}  // namespace ohmpair
