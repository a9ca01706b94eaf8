// Prints the option table as JSON, for the test that holds the man page and completions to it.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "list/option_table.h"

namespace {

using namespace ohmpair;

// Escapes the quote, the backslash and the line feed, and copies every other byte through
// unchanged.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Words(std::span<const std::string_view> words) {
  std::string out = "[";
  for (const std::string_view word : words) {
    // The opening bracket is one character, so a longer string means a word is already there and
    // needs a comma. An empty span gives [].
    if (out.size() > 1) out += ", ";
    out += Quoted(word);
  }
  return out + "]";
}

// Without a default case, compilers can warn when a new kind has no name here. The final return
// serves values outside the enumeration.
std::string_view KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None:
      return "none";
    case ValueKind::Choice:
      return "choice";
    case ValueKind::Count:
      return "count";
    case ValueKind::File:
      return "file";
    case ValueKind::ValueList:
      return "value-list";
    case ValueKind::Range:
      return "range";
    case ValueKind::Ratio:
      return "ratio";
    case ValueKind::Voltage:
      return "voltage";
    case ValueKind::Percent:
      return "percent";
  }
  return "?";
}

}  // namespace

int main() {
  std::string out = "[\n";
  for (const OptionEntry& option : ListOptionTable()) {
    // The same test as in Words, against the two characters that open the array.
    if (out.size() > 2) out += ",\n";
    out += "{\"long\": " + Quoted(option.Long);
    // A NUL marks an option with no short name. It must become an empty string, because fputs
    // would stop at a NUL in the output.
    out += ", \"short\": " + Quoted(option.Short == '\0' ? "" : std::string(1, option.Short));
    out += ", \"kind\": " + Quoted(KindName(option.Kind));
    out += ", \"value_name\": " + Quoted(option.ValueName);
    out += ", \"hint\": " + Quoted(ValueHint(option));
    out += ", \"choices\": " + Words(option.Choices);
    out += ", \"suggestions\": " + Words(option.Suggestions);
    out += ", \"help\": " + Quoted(option.Help) + "}";
  }
  out += "\n]\n";
  // A failed write gives exit status 1.
  return std::fputs(out.c_str(), stdout) < 0 ? 1 : 0;
}
