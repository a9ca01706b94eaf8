// ohmpair-list's option table and the look-ups on it.
#include "list/option_table.h"

#include <cstddef>

#include "solver/network.h"

namespace ohmpair {
namespace {

constexpr std::array<std::string_view, 3> kClassNames = {"1", "2", "3"};
// The list layer's own test checks these against the values layer's names.
constexpr std::array<std::string_view, 7> kSeriesNames = {"E3",  "E6",  "E12", "E24",
                                                          "E48", "E96", "E192"};
constexpr std::array<std::string_view, 2> kSeriesUnions = {"E96+E24", "E48+E24"};
constexpr std::array<std::string_view, 4> kResistorCounts = {"1", "2", "3", "4"};
static_assert(kResistorCounts.size() == kMaxNetworkResistors, "--resistors offers every count");
constexpr std::array<std::string_view, 7> kTolerances = {"0.1", "0.5", "1", "2", "5", "10", "20"};

constexpr std::array<OptionEntry, 20> kTable = {{
    {ListOption::Class,
     "class",
     'c',
     ValueKind::Choice,
     "N",
     {},
     kClassNames,
     {},
     OptionGroup::Every,
     "tolerance class: 1 = 0.1 % (E96), 2 = 1 % (E48,\n"
     "the default), 3 = 5 % (E12)"},
    {ListOption::Series,
     "series",
     's',
     ValueKind::Choice,
     "NAME",
     {},
     kSeriesNames,
     kSeriesUnions,
     OptionGroup::Every,
     "preferred-value series: E3, E6, E12, E24, E48, E96 or E192\n"
     "(the later of --class and --series wins); networks and\n"
     "dividers also take a union such as E96+E24"},
    {ListOption::Parallel,
     "parallel",
     'p',
     ValueKind::None,
     {},
     {},
     {},
     {},
     OptionGroup::Every,
     "pairs in parallel (default: in series); with networks,\n"
     "all-parallel networks only"},
    {ListOption::Unsorted,
     "unsorted",
     'u',
     ValueKind::None,
     {},
     {},
     {},
     {},
     OptionGroup::Every,
     "keep the order in which the search found the pairs"},
    {ListOption::Format,
     "format",
     'f',
     ValueKind::Choice,
     "FMT",
     {},
     kFormatNames,
     {},
     OptionGroup::Every,
     "text (default), csv or json"},
    {ListOption::Jobs,
     "jobs",
     'j',
     ValueKind::Count,
     "N",
     "a number of threads",
     {},
     {},
     OptionGroup::Every,
     "list targets from standard input on N threads\n"
     "(default: one per core); the output is the same"},
    {ListOption::Help,
     "help",
     'h',
     ValueKind::None,
     {},
     {},
     {},
     {},
     OptionGroup::Every,
     "show this text"},
    {ListOption::Version,
     "version",
     'V',
     ValueKind::None,
     {},
     {},
     {},
     {},
     OptionGroup::Every,
     "show the version"},
    {ListOption::Best,
     "best",
     'b',
     ValueKind::Count,
     "K",
     "how many answers, 1 to 100000",
     {},
     {},
     OptionGroup::Exact,
     "how many answers, 1 to 100000 (default 10)"},
    {ListOption::Values,
     "values",
     '\0',
     ValueKind::File,
     "FILE",
     "a file of part values",
     {},
     {},
     OptionGroup::Exact,
     "your own parts instead of a series: one value a line,\n"
     "# comments and blank lines allowed"},
    {ListOption::Exclude,
     "exclude",
     '\0',
     ValueKind::ValueList,
     "V,..",
     "values such as 4k7,10k",
     {},
     {},
     OptionGroup::Exact,
     "leave these values out (4k7,10k)"},
    {ListOption::Range,
     "range",
     '\0',
     ValueKind::Range,
     "MIN..MAX",
     "MIN..MAX such as 10..1M",
     {},
     {},
     OptionGroup::Exact,
     "part values from MIN to MAX ohms (default 1..10M;\n"
     "an end left out keeps its default: 10.., ..1M)"},
    {ListOption::Resistors,
     "resistors",
     'n',
     ValueKind::Choice,
     "N",
     {},
     kResistorCounts,
     {},
     OptionGroup::Networks,
     "networks of 1 to N resistors, N = 1 to 4 (default 2);\n"
     "every series-parallel shape, values may repeat"},
    {ListOption::SeriesOnly,
     "series-only",
     '\0',
     ValueKind::None,
     {},
     {},
     {},
     {},
     OptionGroup::Networks,
     "all-series networks only"},
    {ListOption::Divider,
     "divider",
     '\0',
     ValueKind::Ratio,
     "RATIO",
     "a ratio such as 0.25 or 1/3",
     {},
     {},
     OptionGroup::Dividers,
     "the output over the input, 0 < RATIO < 1, such as\n"
     "0.25 or 1/3 (--divider - reads ratios from stdin)"},
    {ListOption::Vref,
     "vref",
     '\0',
     ValueKind::Voltage,
     "V",
     "a voltage such as 3.3 or 800mV",
     {},
     {},
     OptionGroup::Dividers,
     "a regulator's reference voltage (3.3, 800mV): the\n"
     "goals are then output voltages, ratio = Vref / Vout"},
    {ListOption::Vout,
     "vout",
     '\0',
     ValueKind::Voltage,
     "V",
     "a voltage such as 3.3 or 800mV",
     {},
     {},
     OptionGroup::Dividers,
     "an output voltage, above Vref"},
    {ListOption::Total,
     "total",
     '\0',
     ValueKind::Range,
     "MIN..MAX",
     "MIN..MAX such as 10..1M",
     {},
     {},
     OptionGroup::Dividers,
     "bounds R1 + R2 (default 1k..1M; an end left out\n"
     "is no limit)"},
    {ListOption::R2,
     "r2",
     '\0',
     ValueKind::Range,
     "MIN..MAX",
     "MIN..MAX such as 10..1M",
     {},
     {},
     OptionGroup::Dividers,
     "bounds the bottom resistor R2"},
    {ListOption::Tolerance,
     "tolerance",
     '\0',
     ValueKind::Percent,
     "PCT",
     "a percentage such as 1",
     {},
     kTolerances,
     OptionGroup::Dividers,
     "part tolerance for the worst case (default the\n"
     "class's 0.1/1/5 % with --class, else the series's:\n"
     "E3, E6 20 %, E12 10 %, E24 5 %, E48 2 %, E96 1 %,\n"
     "E192 0.5 %; required with --values)"},
}};

// What the look-ups and the parser rely on, checked where the table is.
constexpr bool TableIsSound() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    const OptionEntry& entry = kTable[i];
    // OptionOf indexes by the enum.
    if (static_cast<std::size_t>(entry.Id) != i) return false;
    // A value has a name in --help; a flag has none.
    if ((entry.Kind == ValueKind::None) != entry.ValueName.empty()) return false;
    // A choice's words make its hint; any other value tells its own.
    const bool ownHint = entry.Kind != ValueKind::None && entry.Kind != ValueKind::Choice;
    if (ownHint == entry.Hint.empty()) return false;
    if ((entry.Kind == ValueKind::Choice) != !entry.Choices.empty()) return false;
    if (entry.Long.empty()) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kTable[j].Long == entry.Long) return false;
      if (entry.Short != '\0' && kTable[j].Short == entry.Short) return false;
    }
    // --help lists the groups one after another.
    if (i > 0 && kTable[i - 1].Group > entry.Group) return false;
  }
  return true;
}
static_assert(TableIsSound(), "every option once, by its enum, with a value name and a hint");

}  // namespace

std::span<const OptionEntry> ListOptionTable() { return kTable; }

const OptionEntry& OptionOf(ListOption id) { return kTable[static_cast<std::size_t>(id)]; }

const OptionEntry* FindLongOption(std::string_view name) {
  for (const OptionEntry& entry : kTable) {
    if (entry.Long == name) return &entry;
  }
  return nullptr;
}

const OptionEntry* FindShortOption(char letter) {
  if (letter == '\0') return nullptr;
  for (const OptionEntry& entry : kTable) {
    if (entry.Short == letter) return &entry;
  }
  return nullptr;
}

std::string ValueHint(const OptionEntry& option) {
  if (option.Choices.empty()) return std::string(option.Hint);
  std::string hint;
  for (std::size_t i = 0; i < option.Choices.size(); ++i) {
    if (i > 0) hint += i + 1 == option.Choices.size() ? " or " : ", ";
    hint += option.Choices[i];
  }
  return hint;
}

}  // namespace ohmpair
