// ohmpair-list --help: the fixed prose around the option lines, which come from the option table.
#include "list/list_usage.h"

#include <cstddef>
#include <string>

#include "list/list_input.h"
#include "list/option_table.h"

namespace ohmpair {
namespace {

// The number stands as plain text in kAfter, so a changed limit stops the build until the text and
// this check are changed with it.
static_assert(kMaxLineLength == 4096, "the usage text names the line length limit");

// The compiler joins the pieces into one literal, so each line needs its own \n; without it two
// lines of the help run together. The empty line at the end sets the prose apart from the first
// option line that UsageText appends.
constexpr std::string_view kBefore =
    "Usage: ohmpair-list [OPTION]... [TARGET]...\n"
    "       ohmpair-list --best K [--resistors N] [OPTION]... [TARGET]...\n"
    "       ohmpair-list --divider RATIO [OPTION]... [RATIO]...\n"
    "       ohmpair-list --vref V [--vout V] [OPTION]... [VOUT]...\n"
    "       ohmpair-list --gain|--inverting-gain|--ratio G [OPTION]... [G]...\n"
    "\n"
    "Lists, for each TARGET resistance (99 to 2000000 ohms), every pair of\n"
    "preferred resistor values the calculator's walk visits, one per line,\n"
    "as the ohmpair result page shows them: first value, second value, total,\n"
    "target minus total in ohms and in percent. The pairs are ordered by that\n"
    "signed error, from the total furthest below the target (the largest\n"
    "error) to the one furthest above it, so the closest stand in the middle;\n"
    "for the best answers first, use --best. On a terminal the list starts\n"
    "with a line naming its columns. With no TARGET, reads one target per line\n"
    "from standard input; blank lines and lines starting with # are skipped.\n"
    "\n"
    "With --best or --resistors it lists instead the K best networks of one\n"
    "to N resistors for each TARGET (0.1 ohm to 1 Gohm), exactly: no allowed\n"
    "network comes closer than the first, the others follow by |error|, then\n"
    "fewer resistors first, and none is listed twice in another order. With\n"
    "--divider or --vout/--vref it lists the K best divider pairs, R1 from\n"
    "the input to the output and R2 from the output to ground, each ratio\n"
    "once: at the scale whose R1 + R2 lies nearest the geometric middle of\n"
    "--total, or --impedance Z (--all-scales lists every scale). With --gain,\n"
    "--inverting-gain or --ratio it lists the K best pairs for an amplifier's\n"
    "gain (1 + R1/R2, or R1/R2 inverting) or a ratio R1/R2, ranked by the\n"
    "error of that quantity.\n"
    "\n";

// Starts with an empty line to part it from the last option. The \xCE\xA9 is the ohm sign's
// capital omega in UTF-8; a hex escape takes in every hex digit that follows it, so the full stop
// after it matters, and a letter from a to f there would be swallowed. Backslashes meant to be
// seen, as in the printf example, are doubled, while a percent sign stands single because the text
// is written out as bytes and never used as a format.
constexpr std::string_view kAfter =
    "\n"
    "Networks choose from E48 and dividers from E96 unless --class, --series\n"
    "or --values says otherwise. The pair listing walks one whole series, as\n"
    "the calculator does (unions and --values are for networks and dividers);\n"
    "--range and --exclude then keep only its pairs whose parts they allow.\n"
    "\n"
    "A TARGET may be plain (4700, 4700.5), with an exponent (4.7e3), RKM (4R7,\n"
    "4k7, 2M2) or carry a multiplier (4.7k, 2.2M, 470R), optionally followed\n"
    "by ohm or \xCE\xA9. Lines on standard input may be up to 4096 bytes long.\n"
    "k and K mean kilo, M mega, R and r ohms; a lower-case m is refused.\n"
    "Part values are written the same way.\n"
    "\n"
    "Text output with more than one target (or targets from standard input)\n"
    "puts a line naming target, class or series, and connection before each\n"
    "target's matches. CSV has the header\n"
    "target,first_ohms,second_ohms,total_ohms,error_ohms,error_percent\n"
    "and one row per match; JSON is one array with one object per target.\n"
    "Error is target minus total, so positive means the pair falls short.\n"
    "\n"
    "Networks print a header line per target, then network (RKM: 4k7 + (2k2\n"
    "|| 1k)), total, error, error % and the band, min and max: the total with\n"
    "every part at the low and at the high end of its tolerance. CSV has the\n"
    "header\n"
    "target,network,resistors,total_ohms,error_ohms,error_percent,min_ohms,max_ohms\n"
    "with the network in ohms (1000 + (2200 || 4700)); JSON gives per answer\n"
    "network, values, resistors, total_ohms, error_ohms, error_percent,\n"
    "min_ohms, max_ohms. --rank worst ranks them by the worst error over the\n"
    "band instead. When even the best is further off than the series'\n"
    "tolerance, a note on standard error says so and gives the lowest and\n"
    "highest total reached.\n"
    "\n"
    "Dividers print R1, R2, the ratio (or Vout), error, error % and the\n"
    "lowest and highest ratio (or Vout) the tolerance allows: R2 low with R1\n"
    "high gives the lowest ratio, the reverse the highest. A regulator's text\n"
    "shows the output's errors (Vout err in volts, Vout err % of Vout). With\n"
    "--vin the divider's current and each part's power follow (in mA and mW;\n"
    "a regulator's divider has Vout across it). CSV has the header\n"
    "ratio,r1_ohms,r2_ohms,actual_ratio,error,error_percent,min_ratio,max_ratio\n"
    "and with --vref also vout,actual_vout,min_vout,max_vout,vout_error,\n"
    "vout_error_percent; then, with --vin, current_amps,r1_watts,r2_watts.\n"
    "error is the wanted minus the actual ratio, vout_error the wanted minus\n"
    "the actual Vout. JSON has the same fields per pair. When even the best\n"
    "answer is further off than the tolerance, a note on standard error says\n"
    "so and gives the lowest and highest ratio (or Vout) the parts reach.\n"
    "Gains and ratios R1/R2 name their quantity in place of ratio: CSV has\n"
    "gain,r1_ohms,r2_ohms,actual_gain,error,error_percent,min_gain,max_gain\n"
    "or r1_r2,r1_ohms,r2_ohms,actual_r1_r2,... min_r1_r2,max_r1_r2; the\n"
    "lowest has R1 low and R2 high, the highest the reverse.\n"
    "\n"
    "Examples:\n"
    "  ohmpair-list 4k7                     best E48 series pairs for 4.7 kohm\n"
    "  ohmpair-list -c1 -p 1234.5           E96 pairs in parallel\n"
    "  ohmpair-list -s E192 -f csv 1M2 390R two targets as CSV\n"
    "  printf '4k7\\n10k\\n' | ohmpair-list -f json\n"
    "  ohmpair-list -n 3 -s E24 27k96        best networks of up to 3 E24 parts\n"
    "  ohmpair-list -n 3 -s E24 --rank worst 27k96   the same by the worst case\n"
    "  ohmpair-list -b 5 -n 4 -s E96 --range 10..1M 1234.5\n"
    "  ohmpair-list -n 2 --values stock.txt --exclude 4k7 -f csv 3k3 12k\n"
    "  ohmpair-list --vref 0.8 --vout 3.3    feedback pair for 3.3 V from 0.8 V\n"
    "  ohmpair-list --vref 0.788..0.812 --vout 3.3   and the reference's spread\n"
    "  ohmpair-list --divider 1/3 -s E24 --total 10k..100k\n"
    "  ohmpair-list --divider 0.25 --vin 12   with current and power from 12 V\n"
    "  ohmpair-list --gain 10 -s E24         amplifier resistors for a gain of 10\n"
    "\n"
    "Exit status: 0 when every target was listed, 1 when a target line on\n"
    "standard input was refused (the others are still listed), output\n"
    "failed, or the divider bounds leave no pair, 2 on a bad argument, a bad\n"
    "values file or no target at all (nothing is listed).\n";

// The option's name column is this wide; a longer name is followed by two
// spaces instead, and the help's further lines start at the column.
constexpr std::size_t kHelpColumn = 21;

// The heading put before a group's first option. Every has none, its options following the prose
// directly, and the one for Exact brings its own empty line, which the Networks and Dividers
// headings do without.
std::string_view GroupHeading(OptionGroup group) {
  switch (group) {
    case OptionGroup::Every:
      return {};
    case OptionGroup::Exact:
      return "\nNetworks and dividers:\n";
    case OptionGroup::Networks:
      return "Networks:\n";
    case OptionGroup::Dividers:
      return "Dividers:\n";
  }
  // Reached just for a value outside the enumerators, which then gets no heading.
  return {};
}

// Appends one option's entry to out: the names, padding up to the help column, then the help text
// with its further lines indented to the same column.
void AppendOption(const OptionEntry& option, std::string& out) {
  // The buffer already holds the text before this option, so the width of the names is measured
  // from here and not from zero.
  const std::size_t start = out.size();
  // Both forms are six characters wide, so the long names line up whether or not there is a short
  // one.
  out += option.Short == '\0' ? std::string("      ")
                              : std::string{' ', ' ', '-', option.Short, ',', ' '};
  out += "--";
  out += option.Long;
  // An option without a value gets no space here, as the padding below supplies the gap.
  if (!option.ValueName.empty()) {
    out += ' ';
    out += option.ValueName;
  }
  const std::size_t width = out.size() - start;
  // Names such as "  -n, --resistors N" are 19 wide and get 2 spaces, which puts the help at
  // column 21. At 20 wide a single space is left; from 21 on the subtraction would give nothing or
  // wrap around, the width being unsigned, so the fixed two spaces take over. Widths are counted
  // in bytes, so the names must be ASCII to line up.
  out.append(width < kHelpColumn ? kHelpColumn - width : 2, ' ');
  std::string_view help = option.Help;
  for (;;) {
    // On the last line end is npos, and substr then takes all that remains.
    const std::size_t end = help.find('\n');
    out += help.substr(0, end);
    out += '\n';
    // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would repeat the last line without end.
    if (end == std::string_view::npos) break;
    help.remove_prefix(end + 1);
    // Indents the next help line; a help text ending in a line feed would therefore leave a line
    // of blanks behind it.
    out.append(kHelpColumn, ' ');
  }
}

std::string UsageText() {
  std::string text(kBefore);
  const OptionEntry* previous = nullptr;
  for (const OptionEntry& option : ListOptionTable()) {
    // A heading is written whenever the group differs from the option before, so the table has to
    // keep each group's options together; a group split in two would get its heading twice. The
    // null check gives the first option its heading as well.
    if (previous == nullptr || previous->Group != option.Group) text += GroupHeading(option.Group);
    AppendOption(option, text);
    previous = &option;
  }
  text += kAfter;
  return text;
}

}  // namespace

std::string_view ListUsage() {
  // Built on the first call and kept until the program ends, so the returned view stays valid for
  // callers; the language makes sure that threads arriving together build it once. Returning a
  // view of a local string that is not static would leave it dangling.
  static const std::string kUsage = UsageText();
  return kUsage;
}

}  // namespace ohmpair
