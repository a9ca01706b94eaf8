// Fuzzing the network text: any network of any values, written both ways and read back.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "solver/network.h"
#include "values/part_value_text.h"

namespace {

using namespace ohmpair;
using ohmpair::fuzz::Fault;

// A small reader of the text: operands joined by " + " or " || ", a group
// in parentheses, one kind of join per level, evaluated left to right as
// NetworkTotal promises. Values come from `value`, in text order.
struct TextReader {
  std::string_view Text;
  std::size_t At = 0;
  bool (*ReadValue)(std::string_view, double&);
  std::vector<double> Values;

  double Operand() {
    if (At < Text.size() && Text[At] == '(') {
      ++At;
      const double total = Join(true);
      if (At >= Text.size() || Text[At] != ')') Fault("unclosed group");
      ++At;
      return total;
    }
    const std::size_t end = std::min(Text.find_first_of(" )", At), Text.size());
    double value = 0;
    if (end == At || !ReadValue(Text.substr(At, end - At), value)) Fault("value does not read");
    Values.push_back(value);
    At = end;
    return value;
  }

  // The canonical order, seen in the text: within a join plain resistors
  // come before groups, larger values first.
  bool Plain() const { return At < Text.size() && Text[At] != '('; }

  double Join(bool grouped) {
    bool plain = Plain();
    double last = plain ? 0 : -1;
    double total = Operand();
    if (plain) last = Values.back();
    char kind = 0;
    while (At < Text.size() && Text[At] != ')') {
      char join = 0;
      if (Text.substr(At).starts_with(" + ")) {
        join = '+', At += 3;
      } else if (Text.substr(At).starts_with(" || ")) {
        join = '|', At += 4;
      } else {
        Fault("not a join");
      }
      if (kind != 0 && join != kind) Fault("two kinds of join in one group");
      kind = join;
      const bool nextPlain = Plain();
      if (nextPlain && !plain) Fault("a resistor after a group");
      const double next = Operand();
      if (nextPlain && next > last) Fault("a larger resistor after a smaller one");
      plain = nextPlain;
      if (plain) last = next;
      total = join == '+' ? total + next : ParallelOf(total, next);
    }
    if (grouped && kind == 0) Fault("a group of one");
    return total;
  }
};

bool ReadShortest(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

bool ReadRkm(std::string_view text, double& value) {
  const ValueReading reading = ReadPartValue(text);
  if (!reading.Ohms) return false;
  value = *reading.Ohms;
  return true;
}

void ReadBack(const std::string& text, bool (*read)(std::string_view, double&),
              const Network& network) {
  TextReader reader{text, 0, read, {}};
  const double total = reader.Join(false);
  if (reader.At != text.size()) Fault("text left over");
  const std::span<const double> used = network.UsedValues();
  if (!std::equal(used.begin(), used.end(), reader.Values.begin(), reader.Values.end())) {
    Fault("values differ from the text");
  }
  const double expected = NetworkTotal(network);
  if (!(total == expected || (std::isnan(total) && std::isnan(expected)))) {
    Fault("the text's total differs from NetworkTotal");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Network network;
  network.Shape = static_cast<NetworkShape>(data[0] % kNetworkShapeCount);
  // Each value: two bytes of mantissa and a decade from 1 mohm to 1 Tohm,
  // or with the top bit of the first byte, the raw bits of a double where
  // it is positive and finite.
  std::size_t at = 1;
  for (int i = 0; i < network.Resistors(); ++i) {
    double value = 1000.0;
    if (at < size && (data[at] & 0x80) != 0 && at + 8 < size) {
      std::memcpy(&value, data + at + 1, sizeof value);
      at += 9;
      if (!(value > 0.0) || !std::isfinite(value)) value = 1.0;
    } else if (at + 2 < size) {
      const int mantissa = 1 + ((data[at] << 8 | data[at + 1]) % 9999);
      const int decade = data[at + 2] % 16 - 7;
      value = mantissa * std::pow(10.0, decade);
      at += 3;
    }
    network.Values[static_cast<std::size_t>(i)] = value;
  }
  Canonicalize(network);
  Network twice = network;
  Canonicalize(twice);
  if (!(twice == network)) Fault("canonical order is not stable");

  ReadBack(NetworkText(network), ReadShortest, network);
  ReadBack(NetworkRkmText(network), ReadRkm, network);
  return 0;
}
