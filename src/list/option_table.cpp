// ohmpair-list's option table and the look-ups on it.
#include "list/option_table.h"

#include <cstddef>

#include "solver/network.h"

namespace ohmpair {
namespace {

// Holds the fixed table that describes each command-line option, and answers questions about it by
// enum value, by long name or by short letter. The word lists come first because the table's
// entries refer to them through spans instead of copying them. TableIsSound then checks the table
// while compiling, and the look-ups lean on what it proves: OptionOf indexes with no check of its
// own, the two searches can stop at their first match, and ValueHint can tell a choice by its word
// list alone. Nothing here changes at run time, so the look-ups share no mutable state and need no
// set-up call.
constexpr std::array<std::string_view, 3> kClassNames = {"1", "2", "3"};
// The list layer's own test checks these against the values layer's names.
constexpr std::array<std::string_view, 7> kSeriesNames = {"E3",  "E6",  "E12", "E24",
                                                          "E48", "E96", "E192"};
// Kept apart from kSeriesNames because these are suggestions, not choices: the hint for --series
// is joined from the seven single names and leaves the unions out.
constexpr std::array<std::string_view, 2> kSeriesUnions = {"E96+E24", "E48+E24"};
// These are the words as typed, so they are strings and not numbers. Their count is tied to the
// solver's limit by the check below.
constexpr std::array<std::string_view, 4> kResistorCounts = {"1", "2", "3", "4"};
// Raising or lowering the solver's limit without changing the words above stops the build. Only
// the number of words is compared, not what they say, so the words themselves have to be kept
// right by hand.
static_assert(kResistorCounts.size() == kMaxNetworkResistors, "--resistors offers every count");
// With two words the joined hint has no comma: ValueHint gives "nominal or worst".
constexpr std::array<std::string_view, 2> kRankNames = {"nominal", "worst"};
// Shared by --tolerance and --vref-tolerance, as suggestions only. Both options are of the Percent
// kind and carry a hint of their own, so these words do not appear in what ValueHint returns.
constexpr std::array<std::string_view, 7> kTolerances = {"0.1", "0.5", "1", "2", "5", "10", "20"};

// An entry's place must equal its enumerator's value, so a new option goes in at the same place in
// ListOption and here, and the array's size goes up by one. Designated initializers must follow
// the order in which OptionEntry declares its fields. A field left out takes its default there:
// --parallel names no Kind and is therefore a flag, and --values names no Short and is therefore
// long-only. If the size is raised without an entry, the last element is filled with defaults and
// the soundness check fails on it.
constexpr std::array<OptionEntry, 31> kTable = {{
    {.Id = ListOption::Class,
     .Long = "class",
     .Short = 'c',
     .Kind = ValueKind::Choice,
     .ValueName = "N",
     .Choices = kClassNames,
     .Group = OptionGroup::Every,
     .Help = "tolerance class: 1 = 0.1 % (E96), 2 = 1 % (E48,\n"
             "the default), 3 = 5 % (E12)"},
    {.Id = ListOption::Series,
     .Long = "series",
     .Short = 's',
     .Kind = ValueKind::Choice,
     .ValueName = "NAME",
     .Choices = kSeriesNames,
     .Suggestions = kSeriesUnions,
     .Group = OptionGroup::Every,
     .Help = "preferred-value series: E3, E6, E12, E24, E48, E96 or E192\n"
             "(the later of --class and --series wins); networks and\n"
             "dividers also take a union such as E96+E24"},
    {.Id = ListOption::Parallel,
     .Long = "parallel",
     .Short = 'p',
     .Group = OptionGroup::Every,
     .Help = "pairs in parallel (default: in series); with networks,\n"
             "all-parallel networks only"},
    {.Id = ListOption::Unsorted,
     .Long = "unsorted",
     .Short = 'u',
     .Group = OptionGroup::Every,
     .Help = "keep the order in which the search found the pairs"},
    {.Id = ListOption::Format,
     .Long = "format",
     .Short = 'f',
     .Kind = ValueKind::Choice,
     .ValueName = "FMT",
     .Choices = kFormatNames,
     .Group = OptionGroup::Every,
     .Help = "text (default), csv or json"},
    {.Id = ListOption::Jobs,
     .Long = "jobs",
     .Short = 'j',
     .Kind = ValueKind::Count,
     .ValueName = "N",
     .Hint = "a number of threads",
     .Group = OptionGroup::Every,
     .Help = "list targets from standard input on N threads\n"
             "(default: one per core); the output is the same"},
    {.Id = ListOption::Help,
     .Long = "help",
     .Short = 'h',
     .Group = OptionGroup::Every,
     .Help = "show this text"},
    {.Id = ListOption::Version,
     .Long = "version",
     .Short = 'V',
     .Group = OptionGroup::Every,
     .Help = "show the version"},
    {.Id = ListOption::Best,
     .Long = "best",
     .Short = 'b',
     .Kind = ValueKind::Count,
     .ValueName = "K",
     .Hint = "how many answers, 1 to 100000",
     .Group = OptionGroup::Exact,
     .Help = "how many answers, 1 to 100000 (default 10)"},
    {.Id = ListOption::Values,
     .Long = "values",
     .Kind = ValueKind::File,
     .ValueName = "FILE",
     .Hint = "a file of part values",
     .Group = OptionGroup::Exact,
     .Help = "your own parts instead of a series: one value a line,\n"
             "then a tolerance and a quantity if known (4k7 1% x2),\n"
             "# comments and blank lines allowed; or a CSV or tab-\n"
             "separated table with the columns value, tolerance and\n"
             "quantity; a value listed twice adds up"},
    {.Id = ListOption::EachOnce,
     .Long = "each-once",
     .Group = OptionGroup::Exact,
     .Help = "a --values line without a quantity is one part (a\n"
             "drawer of measured resistors), not as many as needed"},
    {.Id = ListOption::Exclude,
     .Long = "exclude",
     .Kind = ValueKind::ValueList,
     .ValueName = "V,..",
     .Hint = "values such as 4k7,10k",
     .Group = OptionGroup::Exact,
     .Help = "leave these values out (4k7,10k)"},
    {.Id = ListOption::Range,
     .Long = "range",
     .Kind = ValueKind::Range,
     .ValueName = "MIN..MAX",
     .Hint = "MIN..MAX such as 10..1M",
     .Group = OptionGroup::Exact,
     .Help = "part values from MIN to MAX ohms (default 1..10M;\n"
             "an end left out keeps its default: 10.., ..1M)"},
    {.Id = ListOption::Rank,
     .Long = "rank",
     .Kind = ValueKind::Choice,
     .ValueName = "HOW",
     .Choices = kRankNames,
     .Group = OptionGroup::Exact,
     .Help = "nominal (default): by the error of the total or\n"
             "ratio; worst: by the worst error the parts'\n"
             "tolerances allow (a regulator: of its ratio)"},
    {.Id = ListOption::Tolerance,
     .Long = "tolerance",
     .Kind = ValueKind::Percent,
     .ValueName = "PCT",
     .Hint = "a percentage such as 1",
     .Suggestions = kTolerances,
     .Group = OptionGroup::Exact,
     .Help = "part tolerance for bands and the worst case (default\n"
             "the class's 0.1/1/5 % with --class, else the series's:\n"
             "E3, E6 20 %, E12 10 %, E24 5 %, E48 2 %, E96 1 %,\n"
             "E192 0.5 %, each part its own in a network of a union;\n"
             "with --values each line's own, this filling in for\n"
             "lines without: dividers need one then, networks\n"
             "take those parts as exact)"},
    {.Id = ListOption::Resistors,
     .Long = "resistors",
     .Short = 'n',
     .Kind = ValueKind::Choice,
     .ValueName = "N",
     .Choices = kResistorCounts,
     .Group = OptionGroup::Networks,
     .Help = "networks of 1 to N resistors, N = 1 to 4 (default 2);\n"
             "every series-parallel shape, values may repeat; with\n"
             "--divider, --vout, --gain and --ratio, 2 to 4 parts in\n"
             "both arms together, each arm a network (R1 = a + b)"},
    {.Id = ListOption::SeriesOnly,
     .Long = "series-only",
     .Group = OptionGroup::Networks,
     .Help = "all-series networks only"},
    {.Id = ListOption::Memory,
     .Long = "memory",
     .Kind = ValueKind::Count,
     .ValueName = "MIB",
     .Hint = "a number of mebibytes",
     .Group = OptionGroup::Networks,
     .Help = "let the tables of three and four resistors take up\n"
             "to MIB mebibytes (default 1024); more is refused"},
    {.Id = ListOption::Divider,
     .Long = "divider",
     .Kind = ValueKind::Ratio,
     .ValueName = "RATIO",
     .Hint = "a ratio such as 0.25 or 1/3",
     .Group = OptionGroup::Dividers,
     .Help = "the output over the input, 0 < RATIO < 1, such as\n"
             "0.25 or 1/3 (--divider - reads ratios from stdin)"},
    {.Id = ListOption::Gain,
     .Long = "gain",
     .Kind = ValueKind::Ratio,
     .ValueName = "G",
     .Hint = "a gain above 1 such as 10 or 47/4.7",
     .Group = OptionGroup::Dividers,
     .Help = "a non-inverting amplifier's gain, G = 1 + R1/R2 > 1\n"
             "(R1 feedback, R2 to ground; --gain - reads stdin)"},
    {.Id = ListOption::InvertingGain,
     .Long = "inverting-gain",
     .Kind = ValueKind::Ratio,
     .ValueName = "G",
     .Hint = "a gain above 0 such as 10 or 47/4.7",
     .Group = OptionGroup::Dividers,
     .Help = "an inverting amplifier's gain, G = R1/R2 > 0\n"
             "(R1 feedback, R2 input; --inverting-gain - reads stdin)"},
    {.Id = ListOption::ResistorRatio,
     .Long = "ratio",
     .Kind = ValueKind::Ratio,
     .ValueName = "X",
     .Hint = "a ratio above 0 such as 2.2 or 1/3",
     .Group = OptionGroup::Dividers,
     .Help = "a ratio of two resistors, R1/R2 = X > 0\n"
             "(--ratio - reads ratios from stdin)"},
    {.Id = ListOption::Vref,
     .Long = "vref",
     .Kind = ValueKind::Voltage,
     .ValueName = "V",
     .Hint = "a voltage such as 3.3 or 800mV",
     .Group = OptionGroup::Dividers,
     .Help = "a regulator's reference voltage (3.3, 800mV): the\n"
             "goals are then output voltages, ratio = Vref / Vout;\n"
             "MIN..MAX (0.788..0.812) puts the reference's own\n"
             "spread into the Vout band, the middle as nominal"},
    {.Id = ListOption::VrefTolerance,
     .Long = "vref-tolerance",
     .Kind = ValueKind::Percent,
     .ValueName = "PCT",
     .Hint = "a percentage such as 1",
     .Suggestions = kTolerances,
     .Group = OptionGroup::Dividers,
     .Help = "the reference's own tolerance, in the Vout band:\n"
             "Vref x (1 - PCT %) to Vref x (1 + PCT %)"},
    {.Id = ListOption::Vout,
     .Long = "vout",
     .Kind = ValueKind::Voltage,
     .ValueName = "V",
     .Hint = "a voltage such as 3.3 or 800mV",
     .Group = OptionGroup::Dividers,
     .Help = "an output voltage, above Vref"},
    {.Id = ListOption::Total,
     .Long = "total",
     .Kind = ValueKind::Range,
     .ValueName = "MIN..MAX",
     .Hint = "MIN..MAX such as 10..1M",
     .Group = OptionGroup::Dividers,
     .Help = "bounds R1 + R2 (default 1k..1M; an end left out\n"
             "is no limit)"},
    {.Id = ListOption::R1,
     .Long = "r1",
     .Kind = ValueKind::Range,
     .ValueName = "MIN..MAX",
     .Hint = "MIN..MAX such as 10..1M",
     .Group = OptionGroup::Dividers,
     .Help = "bounds the top (or feedback) resistor R1"},
    {.Id = ListOption::R2,
     .Long = "r2",
     .Kind = ValueKind::Range,
     .ValueName = "MIN..MAX",
     .Hint = "MIN..MAX such as 10..1M",
     .Group = OptionGroup::Dividers,
     .Help = "bounds the bottom resistor R2"},
    {.Id = ListOption::Vin,
     .Long = "vin",
     .Kind = ValueKind::Voltage,
     .ValueName = "V",
     .Hint = "a voltage such as 3.3 or 800mV",
     .Group = OptionGroup::Dividers,
     .Help = "the input voltage: adds the divider's current and\n"
             "each part's power (a regulator's divider has its\n"
             "Vout across it)"},
    {.Id = ListOption::Impedance,
     .Long = "impedance",
     .Kind = ValueKind::ValueList,
     .ValueName = "Z",
     .Hint = "a resistance such as 10k",
     .Group = OptionGroup::Dividers,
     .Help = "each ratio (or gain) is listed once, at the scale\n"
             "whose R1 + R2 lies nearest Z (default the geometric\n"
             "middle of --total)"},
    {.Id = ListOption::AllScales,
     .Long = "all-scales",
     .Group = OptionGroup::Dividers,
     .Help = "list a ratio at every scale (1k02/340R, 10k2/3k4...)"},
}};

// What the look-ups and the parser rely on, checked where the table is.
constexpr bool TableIsSound() {
  // Runs during compilation, so comparing each entry with all the earlier ones costs nothing when
  // the program starts.
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    const OptionEntry& entry = kTable[i];
    // OptionOf indexes by the enum.
    if (static_cast<std::size_t>(entry.Id) != i) return false;
    // A value has a name in --help; a flag has none.
    if ((entry.Kind == ValueKind::None) != entry.ValueName.empty()) return false;
    // A choice's words make its hint; any other value tells its own.
    const bool ownHint = entry.Kind != ValueKind::None && entry.Kind != ValueKind::Choice;
    // One comparison catches both mistakes. A count or a voltage without a hint gives true == true
    // and fails; a flag or a choice that carries a hint gives false == false and fails too.
    if (ownHint == entry.Hint.empty()) return false;
    // Words are present exactly when the kind is Choice. ValueHint relies on this, as it looks at
    // Choices and never at Kind.
    if ((entry.Kind == ValueKind::Choice) != !entry.Choices.empty()) return false;
    // An empty long name would be found by FindLongOption with an empty string.
    if (entry.Long.empty()) return false;
    // Looking only at earlier entries still compares each pair once. A repeated name has to be
    // refused because the searches return the first match, which would leave the later entry out
    // of reach.
    for (std::size_t j = 0; j < i; ++j) {
      if (kTable[j].Long == entry.Long) return false;
      // The '\0' of long-only options is left out of the comparison, since many entries share it:
      // --values and --each-once, for example, would otherwise count as a clash.
      if (entry.Short != '\0' && kTable[j].Short == entry.Short) return false;
    }
    // --help lists the groups one after another.
    if (i > 0 && kTable[i - 1].Group > entry.Group) return false;
  }
  return true;
}
// A table that breaks one of the rules above fails to compile, so the functions below need no
// run-time checks for them.
static_assert(TableIsSound(), "every option once, by its enum, with a value name and a hint");

}  // namespace

// The span points at static storage, so it stays valid for the whole run and callers may keep it,
// along with the entries and the text they refer to.
std::span<const OptionEntry> ListOptionTable() { return kTable; }

// Works without a search because the table follows the enum: ListOption::Best has the value 8, and
// kTable[8] is the entry for --best. The index is not checked, so id must be a real enumerator and
// not a number cast to the type.
const OptionEntry& OptionOf(ListOption id) { return kTable[static_cast<std::size_t>(id)]; }

// Matches the whole name, case included, and accepts no abbreviations: "resistors" is found,
// "resist" gives null, and "vref" cannot be taken for "vref-tolerance". The caller strips the
// leading dashes first. A result points into the static table, so it never needs freeing and does
// not go stale.
const OptionEntry* FindLongOption(std::string_view name) {
  for (const OptionEntry& entry : kTable) {
    if (entry.Long == name) return &entry;
  }
  return nullptr;
}

// Case matters here: 'V' finds --version, while 'v' belongs to no option and gives null.
const OptionEntry* FindShortOption(char letter) {
  // Long-only options store '\0' as their letter, so without this test a '\0' would match the
  // first of them, --values, instead of nothing.
  if (letter == '\0') return nullptr;
  for (const OptionEntry& entry : kTable) {
    if (entry.Short == letter) return &entry;
  }
  return nullptr;
}

// Builds a new string on each call. A flag has neither choices nor a hint, so it yields an empty
// string.
std::string ValueHint(const OptionEntry& option) {
  if (option.Choices.empty()) return std::string(option.Hint);
  std::string hint;
  for (std::size_t i = 0; i < option.Choices.size(); ++i) {
    // The separator goes before each word but the first, and the last word gets " or ". For
    // --class, i = 0 adds "1", i = 1 adds ", 2" as 2 is not the size 3, and i = 2 adds " or 3",
    // which gives "1, 2 or 3". The conditional is evaluated as a whole before it is appended,
    // because += binds more loosely than ==, + and ?: do in this expression.
    if (i > 0) hint += i + 1 == option.Choices.size() ? " or " : ", ";
    hint += option.Choices[i];
  }
  return hint;
}

}  // namespace ohmpair
