// Values files with tolerances and quantities: the line and table forms, their errors, and merging.
#include "values/stock_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "values/part_value_text.h"
#include "values/parts.h"

namespace ohmpair {
namespace {

// Follows own part values from text to the tolerances used for them. ReadStockLine reads one line,
// ReadValuesText a whole file in line or table form, and both take this reader for the resistance
// itself. The file's values and notes are parallel lists, which FinishStock filters, merges and
// sorts into a PartList; PartTolerances then settles one tolerance for each chosen value. Each
// test feeds its stage with hand-written input, so a failure points at that stage.
const ValueReader kRead = ReadPartValue;

// An empty optional means the line did not say, which differs from a written 0: "10k x0" is a
// quantity of none, while "10k" has no quantity at all.
struct Expected {
  double Ohms;
  std::optional<double> Tolerance;
  std::optional<uint32_t> Quantity;
};

// Percentages are stored as fractions, so "0.5 %" becomes 0.005. A count too large to hold is cut
// to kUnlimited - 1, not to kUnlimited, because that value is reserved for parts without a limit.
TEST(StockLine, ReadsAValueThenAToleranceAndAQuantityInEitherOrder) {
  const std::pair<const char*, Expected> good[] = {
      {"4k7", {4700, {}, {}}},
      {"100 ohms", {100, {}, {}}},  // a value with a space reads whole, as it always did
      {"4k7 1%", {4700, 0.01, {}}},
      {"4k7 0.5 %", {4700, 0.005, {}}},
      {"4k7\t\xC2\xB1"
       "2%",
       {4700, 0.02, {}}},
      {"4k7 x3", {4700, {}, 3}},
      {"4k7 X3", {4700, {}, 3}},
      {"4k7 1% x3", {4700, 0.01, 3}},
      {"4k7 x3 1%", {4700, 0.01, 3}},
      {"100 ohms 5% x2", {100, 0.05, 2}},
      {"10k x0", {10000, {}, 0}},
      {"10k x99999999999999", {10000, {}, kUnlimited - 1}},
  };
  for (const auto& [text, want] : good) {
    const Parsed<StockLine> line = ReadStockLine(text, kRead);
    // ASSERT ends the test here, since the fields of a line that failed to read have nothing to
    // compare.
    ASSERT_TRUE(line.Ok()) << text << ": " << line.Error;
    EXPECT_EQ(line.Value.Ohms, want.Ohms) << text;
    EXPECT_EQ(line.Value.Note.Tolerance, want.Tolerance) << text;
    EXPECT_EQ(line.Value.Note.Quantity, want.Quantity) << text;
  }
}

// In the line form a field must show what it is: a bare "5" is refused because it could be either
// a tolerance or a quantity. A table accepts the same "5" as 5 percent, since its column already
// says which.
TEST(ValuesFile, NamesTheFileAndLineOfEveryBadField) {
  const std::pair<const char*, const char*> bad[] = {
      {"4k7 foo", "'foo' is neither a tolerance (such as 1%) nor a quantity (such as x3)"},
      {"4k7 5", "'5' is neither a tolerance (such as 1%) nor a quantity (such as x3)"},
      {"4k7 1% 2%", "a second tolerance '2%'"},
      {"4k7 x2 x3", "a second quantity 'x3'"},
      {"4k7 x1.5", "'x1.5' is not a quantity (write x and a whole number, such as x3)"},
      {"4k7 x", "'x' is not a quantity (write x and a whole number, such as x3)"},
      {"4k7 x-2", "'x-2' is not a quantity (write x and a whole number, such as x3)"},
      {"4k7 100%", "tolerance '100%' must be at least 0 and below 100 percent"},
      {"4k7 a%", "'a%' is not a tolerance (write a percentage such as 1, 0.5 or 5%)"},
      {"0 1%", "'0' is not a positive resistance"},
      {"4x7 1%", "'4x7 1%' is not a resistance value"},
  };
  for (const auto& [line, error] : bad) {
    // A good value and a comment line come first, so the bad line is number 3 only if comment
    // lines are counted too.
    EXPECT_EQ(ReadValuesText(std::string("1k\n# fine\n") + line + "\n", "parts.txt", kRead).Error,
              std::string("parts.txt: line 3: ") + error)
        << line;
  }
}

TEST(ValuesFile, ReadsATableByItsHeaderColumns) {
  // A supplier's export: other columns, names in any case, quoted fields,
  // a '#' in a part number, a blank row, empty cells that say nothing.
  const Parsed<StockValues> csv = ReadValuesText(
      "\xEF\xBB\xBFPart #,VALUE,Tolerance,Quantity,Note\r\n"
      "RC0603#1,\"4.7k\",\"\xC2\xB1"
      "1%\",\"2,500\",\"reel, cut\"\r\n"
      "\r\n"
      "R2,10k,,,\r\n"
      "R3,1M,5,x1\r\n"
      "R4,220\r\n",
      "bom.csv", kRead);
  ASSERT_TRUE(csv.Ok()) << csv.Error;
  // Four values from six lines: the header and the blank row give none. The last row ends after
  // its value, and the missing cells count as empty.
  EXPECT_EQ(csv.Value.Values, (std::vector<double>{4700, 10000, 1e6, 220}));
  // Notes run parallel to Values, so a row that says nothing still needs its empty note; without
  // it the later notes would belong to the wrong values. The quoted "2,500" is one cell and reads
  // as 2500.
  EXPECT_EQ(csv.Value.Notes, (std::vector<StockNote>{{0.01, 2500}, {}, {0.05, 1}, {}}));

  const Parsed<StockValues> tsv =
      ReadValuesText("value\tquantity\n4k7\t3\n\"1 k\"\t\n", "bom.tsv", kRead);
  EXPECT_EQ(tsv.Error, "bom.tsv: line 3: '1 k' is not a resistance value");
  const Parsed<StockValues> tabs = ReadValuesText("value\tquantity\n4k7\t3\n", "bom.tsv", kRead);
  ASSERT_TRUE(tabs.Ok()) << tabs.Error;
  EXPECT_EQ(tabs.Value.Notes, (std::vector<StockNote>{{{}, 3}}));

  // Column names are matched without regard to case, so "value,Value" is a duplicate. An error in
  // a row names its line; a table with no values at all names only the file.
  const std::pair<const char*, const char*> bad[] = {
      {"Part,Resistance\nR1,4k7\n",
       "bom.csv: line 1: the header has no 'value' column (its "
       "columns: 'Part,Resistance')"},
      {"value,Value\n4k7,1\n", "bom.csv: line 1: the header names the column 'value' twice"},
      {"value,quantity\n4k7,lots\n",
       "bom.csv: line 2: 'lots' is not a quantity (write a whole number, such as 3)"},
      {"value,tolerance\n4k7,one\n",
       "bom.csv: line 2: 'one' is not a tolerance (write a percentage such as 1, 0.5 or 5%)"},
      {"part,value\nR1,\n", "bom.csv: line 2: no value in the 'value' column"},
      {"part,value\nR1,\"4k7\n", "bom.csv: line 2: a quoted field has no closing quote"},
      {"part,value\nR1,\"4k7\"x\n", "bom.csv: line 2: text after a quoted field's closing quote"},
      {"value,x\n\n", "bom.csv: no values in it"},
  };
  for (const auto& [text, error] : bad) {
    EXPECT_EQ(ReadValuesText(text, "bom.csv", kRead).Error, error) << text;
  }
  // A first line that reads as a value is one, whatever its comment holds.
  EXPECT_EQ(ReadValuesText("R47 # top, left\tdrawer\n", "parts.txt", kRead).Value.Values,
            (std::vector<double>{0.47}));
  // A first line that is neither a header nor a value reads as today's.
  EXPECT_EQ(ReadValuesText("4k7, 10k\n", "parts.txt", kRead).Error,
            "parts.txt: line 1: '4k7, 10k' is not a resistance value");
}

// The two 4700 entries add up to 2 + 1 = 3 parts and take the larger tolerance, 0.05, so the
// merged value promises no more than its worst part. The result is in ascending order, whatever
// the order of the input.
TEST(FinishStock, MergesRepeatsAndCountsEachOnceWhenAsked) {
  const std::vector<double> values = {4700, 1000, 4700, 2200, 330, 1e8};
  const std::vector<StockNote> notes = {{0.01, 2}, {}, {0.05, 1}, {0.01, {}}, {{}, 0}, {{}, 1}};
  const Parsed<PartList> stock = FinishStock(values, notes, false, kDefaultPartRange, {});
  ASSERT_TRUE(stock.Ok()) << stock.Error;
  // 330 (none in stock) and 100M (out of range) are gone; the two 4k7
  // lines are three parts at the wider 5 %.
  EXPECT_EQ(stock.Value.Ohms, (std::vector<double>{1000, 2200, 4700}));
  // A value without a written quantity is unlimited when the third argument is false, as for 1000
  // and 2200 here.
  EXPECT_EQ(stock.Value.Quantities, (std::vector<uint32_t>{kUnlimited, kUnlimited, 3}));
  EXPECT_EQ(stock.Value.Tolerance(0), std::nullopt);
  EXPECT_EQ(stock.Value.Tolerance(1), 0.01);
  EXPECT_EQ(stock.Value.ToleranceOr(2, 0.2), 0.05);
  EXPECT_EQ(stock.Value.ToleranceOr(0, 0.2), 0.2);
  // Only 1000 lacks a tolerance; the dropped values no longer count.
  EXPECT_EQ(stock.Value.WithoutTolerance(), 1u);
  // Doubles near 4700 are about 9e-13 apart, so this literal is the next one above 4700. The
  // lookup by value must forgive such a rounding difference, and yet find nothing for 330, which
  // was dropped.
  EXPECT_EQ(stock.Value.ToleranceOfOhms(4700.000000000001), 0.05);
  EXPECT_EQ(stock.Value.ToleranceOfOhms(330), std::nullopt);

  // With the third argument true, a line without a quantity counts as one part, so 1000 and 2200
  // become 1 each. Written quantities still hold: 4700 stays at 2 + 1 = 3.
  const Parsed<PartList> drawer = FinishStock(values, notes, true, kDefaultPartRange, {});
  EXPECT_EQ(drawer.Value.Quantities, (std::vector<uint32_t>{1, 1, 3}));
  // A line without a tolerance leaves its value's unknown.
  const std::vector<StockNote> some = {{0.01, {}}, {{}, {}}};
  EXPECT_EQ(FinishStock({100, 100}, some, false, kDefaultPartRange, {}).Value.Tolerance(0),
            std::nullopt);
  // An unlimited line makes the value unlimited; with nothing limited the
  // list says so.
  EXPECT_FALSE(FinishStock({100, 100}, some, false, kDefaultPartRange, {}).Value.Limited());
  EXPECT_EQ(FinishStock({330}, {{StockNote{{}, 0}}}, false, kDefaultPartRange, {}).Error,
            "no part value in range is in stock (each has a quantity of 0)");
}

TEST(PartTolerances, ALinesOwnWinsAndTheGivenOneFillsIn) {
  PartChoice choice;
  choice.Values = {{1000, 2200}};
  PartList parts;
  parts.Ohms = {1000, 2200};
  // In the list, NaN stands for a value without a tolerance and keeps Tolerances in step with
  // Ohms. The fallback of 0.05 replaces only that entry; the 0.01 stays.
  parts.Tolerances = {0.01, std::numeric_limits<double>::quiet_NaN()};
  EXPECT_EQ(PartTolerances(choice, parts, 0.05).Value, (std::vector<double>{0.01, 0.05}));
  // Without a fallback one gap is enough to fail the whole call, and the message counts the gaps
  // against all values, here 1 of 2.
  EXPECT_EQ(PartTolerances(choice, parts, std::nullopt).Error,
            "1 of the 2 own part values has no tolerance (give one on each line, or a tolerance "
            "for the rest)");
  parts.Tolerances = {0.01, 0.001};
  EXPECT_EQ(PartTolerances(choice, parts, std::nullopt).Value, (std::vector<double>{0.01, 0.001}));
  // An empty list means that no value has a tolerance, and it must not be indexed alongside Ohms,
  // which still has two entries. The message differs from that for a partly filled list.
  parts.Tolerances.clear();
  EXPECT_EQ(PartTolerances(choice, parts, std::nullopt).Error,
            "own part values need a tolerance (your own parts have no series tolerance)");
}

}  // namespace
}  // namespace ohmpair
