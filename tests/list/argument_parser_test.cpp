// ohmpair-list's command line: option forms, targets, modes, and the messages that refuse.
#include "list/argument_parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "list/argument_parser.h"

namespace ohmpair {
namespace {

// Lets a test write its arguments as a braced list. The views point at string literals in nearly
// all calls, so they stay valid after the vector is gone. An empty Error in the result means the
// arguments were accepted.
ListParse Parse(std::vector<std::string_view> args) { return ParseListArguments(args); }

// Class 3 stands for E12, class 2 for E48 and class 1 for E96. With no class given the series is
// E48.
TEST(ListArguments, ReadsOptionsInAnyOrder) {
  const ListParse p =
      Parse({"--parallel", "4700", "--class", "3", "--unsorted", "--format", "csv"});
  ASSERT_EQ(p.Error, "");
  EXPECT_EQ(p.Options.Series, SeriesName::E12);
  EXPECT_EQ(p.Options.Mode, Connection::Parallel);
  EXPECT_FALSE(p.Options.Sorted);
  EXPECT_EQ(p.Options.Format, ListFormat::Csv);
  // This check is fatal because the next line indexes the first element, which an empty vector
  // does not have.
  ASSERT_EQ(p.Options.Targets.size(), 1U);
  EXPECT_EQ(p.Options.Targets[0], 4700.0);

  const ListParse defaults = Parse({"150.5"});
  ASSERT_EQ(defaults.Error, "");
  EXPECT_EQ(defaults.Options.Series, SeriesName::E48);
  EXPECT_EQ(defaults.Options.Mode, Connection::Series);
  EXPECT_TRUE(defaults.Options.Sorted);
  EXPECT_EQ(defaults.Options.Format, ListFormat::Text);
  EXPECT_EQ(defaults.Options.Targets, std::vector<double>{150.5});
  EXPECT_TRUE(Parse({"--help"}).Options.Help);
  EXPECT_TRUE(Parse({"--version"}).Options.Version);
  EXPECT_EQ(Parse({"--class=1", "99"}).Options.Series, SeriesName::E96);
}

// In a bundle each letter is an option of its own, so -pu sets both parallel and unsorted. A
// valued option takes the rest of its argument, as in -c1 and -sE192, or else the next argument,
// as in -f json. Series and format words are read in either case.
TEST(ListArguments, ShortOptionsBundleAndTakeAttachedOrFollowingValues) {
  const ListParse p = Parse({"-pu", "-c1", "-f", "json", "100", "-sE192"});
  ASSERT_EQ(p.Error, "");
  EXPECT_EQ(p.Options.Mode, Connection::Parallel);
  EXPECT_FALSE(p.Options.Sorted);
  EXPECT_EQ(p.Options.Format, ListFormat::Json);
  // The later of class and series wins.
  EXPECT_EQ(p.Options.Series, SeriesName::E192);
  EXPECT_EQ(Parse({"-s", "e24", "-c", "2", "100"}).Options.Series, SeriesName::E48);
  EXPECT_EQ(Parse({"--series=E24", "100"}).Options.Series, SeriesName::E24);
  EXPECT_EQ(Parse({"-fCSV", "100"}).Options.Format, ListFormat::Csv);
  EXPECT_TRUE(Parse({"-h"}).Options.Help);
  EXPECT_TRUE(Parse({"-V"}).Options.Version);
}

// Options between targets do not disturb their order, and after "--" the remaining argument is
// still taken as a target. Having no target is not an error here: the list is simply left empty
// for the caller to act on.
TEST(ListArguments, TakesEveryTargetInOrderAndNoneMeansStandardInput) {
  const ListParse p = Parse({"4k7", "-p", "100", "--", "2M"});
  ASSERT_EQ(p.Error, "");
  EXPECT_EQ(p.Options.Targets, (std::vector<double>{4700.0, 100.0, 2000000.0}));
  const ListParse none = Parse({"--class", "3"});
  EXPECT_EQ(none.Error, "");
  EXPECT_TRUE(none.Options.Targets.empty());
}

// The offending text is quoted with its control characters escaped, so an ESC byte appears as \x1b
// and cannot drive the terminal that shows the message. The option is named as it was typed, -c or
// --class. A dash before a number, as in -500, makes a target and not an option, and after "--"
// even --bogus is judged as a target. In -px the p is accepted and only the x is named.
TEST(ListArguments, RejectsBadArgumentsWithAMessageNamingThem) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"abc"}, "target 'abc' is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)"},
      {{"100", "1e3k"},
       "target '1e3k' is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)"},
      {{"4.7\tk"},
       "target '4.7\\tk' is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)"},
      {{"\x1b[2J"},
       "target '\\x1b[2J' is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)"},
      {{"--bogus\r"}, "unknown option '--bogus\\r'"},
      {{"--class", "\x1b]0;x\a", "100"}, "--class must be 1, 2 or 3, not '\\x1b]0;x\\x07'"},
      {{"4m7"}, "target '4m7': a lower-case m would mean milli (write M for mega, k for kilo)"},
      {{"98.99"}, "target '98.99' is out of range (99 to 2000000 ohms)"},
      {{"2M1"}, "target '2M1' is out of range (99 to 2000000 ohms)"},
      {{"-500"}, "target '-500' is out of range (99 to 2000000 ohms)"},
      {{"--class", "4", "100"}, "--class must be 1, 2 or 3, not '4'"},
      {{"-c0", "100"}, "-c must be 1, 2 or 3, not '0'"},
      {{"100", "--class"}, "--class needs a value: 1, 2 or 3"},
      {{"100", "-s"}, "-s needs a value: E3, E6, E12, E24, E48, E96 or E192"},
      {{"--series", "E5", "100"}, "--series must be E3, E6, E12, E24, E48, E96 or E192, not 'E5'"},
      {{"--format=xml", "100"}, "--format must be text, csv or json, not 'xml'"},
      {{"--parallel=yes", "100"}, "--parallel takes no value"},
      {{"--bogus", "100"}, "unknown option '--bogus'"},
      {{"--", "--bogus"},
       "target '--bogus' is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)"},
      {{"-px", "100"}, "unknown option '-x'"},
      {{"--=3"}, "unknown option '--'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).Error, c.message);
}

// Zero means that no count was given, and it cannot be typed because the accepted range starts at
// 1. In -pj the j ends the bundle and takes the next argument. That argument is taken as the value
// even when it starts with a dash, so "-3" is refused as a count and not as an unknown option.
TEST(ListArguments, JobsTakesAThreadCountInEveryOptionForm) {
  EXPECT_EQ(Parse({}).Options.Jobs, 0);  // the program decides
  EXPECT_EQ(Parse({"-j4"}).Options.Jobs, 4);
  EXPECT_EQ(Parse({"-pj", "2"}).Options.Jobs, 2);
  EXPECT_EQ(Parse({"--jobs=1"}).Options.Jobs, 1);
  EXPECT_EQ(Parse({"--jobs", "256"}).Options.Jobs, 256);
  // Holds the long name's wording only; the -j messages below are written out because they start
  // with the name as typed.
  const char* const kRange = "--jobs must be a whole number from 1 to 256, not ";
  EXPECT_EQ(Parse({"--jobs", "0"}).Error, kRange + std::string("'0'"));
  EXPECT_EQ(Parse({"--jobs=257"}).Error, kRange + std::string("'257'"));
  EXPECT_EQ(Parse({"-j", "4x"}).Error, "-j must be a whole number from 1 to 256, not '4x'");
  EXPECT_EQ(Parse({"-j", "-3"}).Error, "-j must be a whole number from 1 to 256, not '-3'");
  EXPECT_EQ(Parse({"--jobs"}).Error, "--jobs needs a value: a number of threads");
}

// Targets can be judged only once all options are known, since the mode sets their range and
// meaning: 4R7 is 4.7 ohms, refused by the pair listing, which starts at 99, but accepted for
// networks.
TEST(ListArguments, TheOptionsPickTheModeAndTheModeReadsTheTargets) {
  // 4R7 is below the pair listing's range but a network target, even when
  // the option that makes it one comes after it.
  const ListParse networks = Parse({"4R7", "-b", "3", "-n", "4", "--series-only", "-s", "E96+E24"});
  ASSERT_EQ(networks.Error, "");
  EXPECT_EQ(networks.Options.Kind, ListKind::Networks);
  EXPECT_EQ(networks.Options.Targets, std::vector<double>{4.7});
  EXPECT_EQ(networks.Options.Best, 3);
  EXPECT_EQ(networks.Options.Resistors, 4);
  // The union compares equal whatever order its members were typed in: E96+E24 here against E24,
  // E96.
  EXPECT_EQ(networks.Options.SeriesSet, (SeriesUnion{SeriesName::E24, SeriesName::E96}));
  EXPECT_EQ(Parse({"4R7"}).Error, "target '4R7' is out of range (99 to 2000000 ohms)");
  // --rank alone asks for networks, and --tolerance goes with them.
  const ListParse worst = Parse({"--rank", "worst", "--tolerance=0.5", "4R7"});
  ASSERT_EQ(worst.Error, "");
  EXPECT_EQ(worst.Options.Kind, ListKind::Networks);
  EXPECT_EQ(worst.Options.Rank, ListRank::Worst);
  // The option is given in percent and stored as a fraction: 0.5 becomes 0.005.
  EXPECT_EQ(worst.Options.Tolerance, 0.005);
  EXPECT_EQ(Parse({"--rank=nominal", "-n", "2", "1k"}).Options.Rank, ListRank::Nominal);
  // --rank asks for networks only when nothing else sets the mode; with --divider the kind stays
  // Divider.
  EXPECT_EQ(Parse({"--rank", "worst", "--divider", "1/3"}).Options.Kind, ListKind::Divider);

  // A range may leave out one end. "10k.." sets the minimum and keeps the maximum of kAnyOhms,
  // while "..4k7" sets the maximum. Ratios may be fractions or decimals, so 1/4 and 0.5 become
  // 0.25 and 0.5.
  const ListParse divider = Parse({"--divider", "1/4", "0.5", "--total", "10k..", "--r2", "..4k7"});
  ASSERT_EQ(divider.Error, "");
  EXPECT_EQ(divider.Options.Kind, ListKind::Divider);
  EXPECT_EQ(divider.Options.Targets, (std::vector<double>{0.25, 0.5}));
  // Both optionals must hold a value before the lines below dereference them, hence the fatal
  // check.
  ASSERT_TRUE(divider.Options.Total && divider.Options.Bottom);
  EXPECT_EQ(divider.Options.Total->Min, 10000.0);
  EXPECT_EQ(divider.Options.Total->Max, kAnyOhms.Max);
  EXPECT_EQ(divider.Options.Bottom->Max, 4700.0);

  // Output voltages from --vout and from the arguments, in order.
  const ListParse regulator = Parse({"5", "--vref", "800mV", "--vout=3.3V", "-f", "csv"});
  ASSERT_EQ(regulator.Error, "");
  EXPECT_EQ(regulator.Options.Targets, (std::vector<double>{5.0, 3.3}));
  EXPECT_EQ(regulator.Options.Vref, 0.8);
  // A class sets the divider's tolerance, a later series takes it back.
  EXPECT_EQ(Parse({"-c1", "--divider", "0.5"}).Options.ToleranceClass,
            ToleranceClass::PointOnePercent);
  EXPECT_FALSE(Parse({"-c1", "-s", "E24", "--divider", "0.5"}).Options.ToleranceClass);
}

// Of several faults the earliest argument is reported: with --vref 1.25, the output 0.9 is named
// before the later --bogus, although judging it needs the reference. A repeated option has each
// value checked, so a valid 2/3 does not hide a later 3/2.
TEST(ListArguments, RefusesOptionsOutsideTheirModeAndReportsTheEarliestBadArgument) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  // Some limits depend on the mode: -n 1 is a valid count for networks but too few for a divider,
  // which has two arms. A reference range counts by its middle, so 0.7..0.9 means 0.8 V and an
  // output of 0.75 V is refused though it lies above 0.7. Unlike a resistance range, a voltage
  // range needs both ends. 2G is a readable value beyond the limit, whereas 2T is not readable at
  // all. A refused union is printed in series order, not as typed.
  const std::vector<Case> cases = {
      {{"-b", "0", "100"}, "-b must be a whole number from 1 to 100000, not '0'"},
      {{"--resistors=5", "100"}, "--resistors must be 1, 2, 3 or 4, not '5'"},
      {{"-n", "2", "2T"},
       "target '2T' is not a resistance (write it like 4700, 4k7, 4.7k, 2M2 or 470R)"},
      {{"-n", "2", "2G"}, "target '2G' is out of range (0.1 to 1000000000 ohms)"},
      {{"-n", "2", "1001M"}, "target '1001M' is out of range (0.1 to 1000000000 ohms)"},
      {{"5k", "--series", "E96+E5"},
       "--series: 'E5' is not a series (E3, E6, E12, E24, E48, E96 or E192)"},
      {{"5k", "--series", "E96+E24"},
       "a union of series (E24+E96) works with --best, --resistors or --divider only"},
      {{"--values", "parts.txt", "100"},
       "--values works with --best, --resistors or --divider only"},
      {{"--tolerance", "1", "100"}, "--tolerance works with --best, --resistors or --divider only"},
      {{"-n", "3", "--total", "1k..", "100"}, "--total works with --divider or --vout only"},
      {{"--rank", "best", "100"}, "--rank must be nominal or worst, not 'best'"},
      {{"--divider", "0.5", "--vref-tolerance", "1"}, "--vref-tolerance works with --vref only"},
      {{"--vref", "0.7..0.9", "--vref-tolerance", "1", "3.3"},
       "--vref MIN..MAX and --vref-tolerance both give the reference's spread: give one"},
      {{"--vref", "0.9..0.7", "3.3"},
       "--vref: range '0.9..0.7' is empty (its lower end is above its upper end)"},
      {{"--vref", "0.7..", "3.3"},
       "--vref: '' is not a voltage (write it like 3.3, 3.3V or 800mV)"},
      {{"--vref", "0.7..0.9", "0.75"},
       "output '0.75': the output voltage (0.75 V) must be above the reference (0.8 V)"},
      {{"-n", "3", "-u", "100"}, "--unsorted works with the calculator-style list only"},
      {{"--divider", "0.5", "-n", "1"},
       "--resistors in the divider modes counts both arms: 2 to 4"},
      {{"--divider", "0.5", "--vref", "1"},
       "--divider and --vout/--vref exclude each other (a regulator's ratio is Vref / Vout)"},
      {{"--values", "x.txt", "-s", "E12", "-b", "1", "1k"},
       "--values replaces --series and --class: give one of them"},
      {{"--vref", "1.25", "0.9", "--bogus"},
       "output '0.9': the output voltage (0.9 V) must be above the reference (1.25 V)"},
      {{"--divider", "2/3", "--divider", "3/2"},
       "--divider: ratio '3/2' must lie between 0 and 1 (the output over the input)"},
      {{"-b", "2", "--range", "10..1"}, "--range: range '10..1' is empty: 10 ohms is above 1 ohms"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).Error, c.message);
}

}  // namespace
}  // namespace ohmpair
