// The option table against the layers whose words it repeats; every option read by every name.
#include "list/option_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "list/argument_parser.h"
#include "values/more_series.h"

namespace ohmpair {
namespace {

TEST(OptionTable, ChoicesAreTheWordsTheReadersTake) {
  const OptionEntry& series = OptionOf(ListOption::Series);
  ASSERT_EQ(series.Choices.size(), kAllSeries.size());
  for (std::size_t i = 0; i < kAllSeries.size(); ++i) {
    EXPECT_EQ(series.Choices[i], SeriesText(kAllSeries[i]));
  }
  // Each format word gives the format of its place, whatever its case.
  for (std::size_t i = 0; i < kFormatNames.size(); ++i) {
    const std::string word(kFormatNames[i]);
    const ListParse parse = ParseListArguments({"--format", word, "100"});
    ASSERT_EQ(parse.Error, "") << word;
    EXPECT_EQ(parse.Options.Format, static_cast<ListFormat>(i)) << word;
  }
  for (const std::string_view word : OptionOf(ListOption::Class).Choices) {
    EXPECT_EQ(ParseListArguments({"-c", word, "100"}).Error, "") << word;
  }
}

// A flag given a value and a valued option given none are both refused
// with the name as written; that every name gets so far shows the parser
// knows it from the table.
TEST(OptionTable, EveryNameOfEveryOptionReachesTheParser) {
  for (const OptionEntry& option : ListOptionTable()) {
    std::vector<std::string> names = {"--" + std::string(option.Long)};
    if (option.Short != '\0') names.push_back({'-', option.Short});
    EXPECT_EQ(FindLongOption(option.Long), &option);
    EXPECT_EQ(&OptionOf(option.Id), &option);
    for (const std::string& name : names) {
      if (option.Kind == ValueKind::None) {
        if (name.starts_with("--")) {
          EXPECT_EQ(ParseListArguments({name + "=1"}).Error, name + " takes no value");
        }
      } else {
        EXPECT_EQ(ParseListArguments({name}).Error, name + " needs a value: " + ValueHint(option));
      }
    }
  }
  EXPECT_EQ(FindShortOption('\0'), nullptr);
  EXPECT_EQ(FindLongOption(""), nullptr);
}

}  // namespace
}  // namespace ohmpair
