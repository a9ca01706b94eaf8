// Fuzzing ohmpair-list's input: any arguments, any standard input.
//
// Input: one byte of listing settings (series, connection, order, format),
// one byte shaping how standard input arrives, then the rest, read twice:
// split at NUL bytes into arguments, and whole as standard input, handed
// to the line reader in pieces the way a pipe delivers them. With the
// shaping byte's top bit set, each 0xFF c n in the rest first becomes n + 1
// copies of c, or for n from 235 up 2^(n - 235), so that lines far over the
// length limit, a million digits or a run of control bytes take only three
// input bytes (and the costly sizes stay rare among the mutations).

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "list/argument_parser.h"
#include "list/exact_settings.h"
#include "list/list_input.h"
#include "list/mode_lister.h"
#include "list/run_options.h"
#include "report/list_output.h"
#include "report/shortest_number.h"
#include "values/quoted_text.h"
#include "values/target_text.h"

namespace {

using namespace ohmpair;

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fault: %s\n", what);
  std::abort();
}

// Listing every target of a long input teaches the fuzzer nothing new.
constexpr std::size_t kMostTargets = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A message shown on a terminal: no byte that could act on it, and short
// however long the input it quotes.
void CheckMessage(std::string_view message) {
  if (message.size() > 400) Fault("message too long");
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) Fault("control byte in a message");
  }
}

// digits[.digits][e[+-]digits]: what the C library reads the same way.
bool IsDecimal(std::string_view text) {
  std::size_t pos = 0;
  std::size_t digits = 0;
  while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos, ++digits;
  }
  if (digits == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    if (pos == text.size()) return false;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
  }
  return pos == text.size();
}

// One target, read again in the forms that must agree with it.
void CheckTarget(std::string_view text, const TargetReading& reading) {
  if (reading.Problem != TargetProblem::None) {
    const std::string message = TargetProblemText(text, reading.Problem);
    if (message.find(QuotedInput(text)) == std::string::npos) {
      Fault("the message does not quote the target");
    }
    CheckMessage(message);
  } else if (!(reading.Value >= kLowestTarget && reading.Value <= kHighestTarget)) {
    Fault("accepted target out of range");
  }
  // Any length of plain or exponent decimal: the C library's double, and
  // refused exactly when that is out of range.
  if (IsDecimal(text) && text.size() <= 20000) {
    const double expected = std::strtod(std::string(text).c_str(), nullptr);
    const bool inRange = expected >= kLowestTarget && expected <= kHighestTarget;
    if (reading.Problem != (inRange ? TargetProblem::None : TargetProblem::OutOfRange) ||
        (inRange && reading.Value != expected)) {
      Fault("decimal differs from strtod");
    }
  }
  if (reading.Problem != TargetProblem::None || text.size() > kMaxLineLength) return;
  // A unit after the number changes nothing.
  if (IsDigit(text.back())) {
    for (const char* unit : {"ohm", " ohms", "\t\xCE\xA9", "\xCE\xA9"}) {
      const TargetReading withUnit = ReadTarget(std::string(text) + unit);
      if (withUnit.Problem != TargetProblem::None || withUnit.Value != reading.Value) {
        Fault("a unit changed the target");
      }
    }
  }
  // whole.fraction: the same number as the RKM form with each multiplier
  // letter standing for the point (4.7k is 4k7, both exactly 4700).
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return;
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = text.substr(point + 1);
  if (!AllDigits(whole) || !AllDigits(fraction)) return;
  for (const char* letter : {"R", "k", "M"}) {
    const TargetReading suffixed = ReadTarget(std::string(text) + letter);
    const TargetReading rkm = ReadTarget(std::string(whole) + letter + std::string(fraction));
    if (suffixed.Problem != rkm.Problem ||
        (suffixed.Problem == TargetProblem::None && suffixed.Value != rkm.Value)) {
      Fault("4.7k and 4k7 differ");
    }
  }
}

// The input with each 0xFF c n blown up to copies of c.
std::string Expand(std::string_view input) {
  constexpr unsigned kPowers = 235;  // 2^0 .. 2^20 from here up
  std::string out;
  for (std::size_t at = 0; at < input.size(); ++at) {
    if (input[at] == '\xFF' && at + 2 < input.size()) {
      const unsigned n = static_cast<unsigned char>(input[at + 2]);
      const std::size_t count = n < kPowers ? n + 1 : std::size_t{1} << (n - kPowers);
      if (out.size() + count <= (std::size_t{5} << 18)) out.append(count, input[at + 1]);
      at += 2;
    } else {
      out.push_back(input[at]);
    }
  }
  return out;
}

// Standard input as a pipe delivers it: in pieces, each read returning at
// most one (a sequenced-packet socket keeps them apart). A piece is sent
// only when the reader is about to wait, from the reader's own hook, which
// must be called then and only then: once per piece, and once more at the
// end, where it closes the socket.
std::vector<std::string> ReadLines(std::string_view input, uint8_t shape) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) Fault("socketpair");
  const std::size_t piece = std::max<std::size_t>(1 + shape % 64, (input.size() + 99) / 100);
  const std::size_t pieces = (input.size() + piece - 1) / piece;
  std::size_t sent = 0;
  std::size_t waits = 0;
  auto beforeWait = [&] {
    // (A signal may cut the poll short: that proves nothing either way.)
    pollfd waiting{fds[0], POLLIN, 0};
    if (poll(&waiting, 1, 0) == 1) Fault("flush hook called with input waiting");
    ++waits;
    if (sent == input.size()) {
      close(fds[1]);
      return;
    }
    const std::size_t size = std::min(piece, input.size() - sent);
    if (write(fds[1], input.data() + sent, size) != static_cast<ssize_t>(size)) Fault("write");
    sent += size;
  };

  std::vector<std::string> lines;  // copies: the reader's views die with it
  std::vector<bool> tooLong;
  {
    LineReader reader(fds[0], beforeWait);
    std::string_view line;
    while (reader.Next(line)) {
      if (reader.TooLong() && !line.empty()) Fault("a too-long line was kept");
      lines.emplace_back(line);
      tooLong.push_back(reader.TooLong());
      if (reader.LineNumber() != lines.size()) Fault("line number");
    }
    if (reader.Failed()) Fault("read failed");
  }
  close(fds[0]);
  if (waits != pieces + 1) Fault("flush hook not called once per wait");

  // The lines are the input split at line feeds, those over the limit
  // passed over; a last line feed ends the last line rather than starting
  // an empty one.
  std::size_t index = 0;
  for (std::size_t start = 0; start < input.size(); ++index) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view expected = input.substr(start, end - start);
    if (index >= lines.size()) Fault("lines missing");
    const bool over = expected.size() > kMaxLineLength;
    if (tooLong[index] != over || (!over && lines[index] != expected)) {
      Fault("lines do not make up the input");
    }
    start = end + 1;
  }
  if (index != lines.size()) Fault("lines beyond the input");
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!tooLong[i]) kept.push_back(std::move(lines[i]));
  }
  return kept;
}

std::size_t Count(std::string_view text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// A whole listing, as ohmpair-list writes it, checked for shape.
void List(const ListSettings& settings, ListState& state, const std::vector<double>& targets) {
  ListWriter writer(settings, state.Tables);
  std::string out;
  writer.Begin(out);
  std::size_t matches = 0;
  for (const double target : targets) {
    writer.Add(out, state.Search, target);
    matches += static_cast<std::size_t>(state.Search.MatchCount);
  }
  writer.End(out);

  const std::size_t lines = Count(out, '\n');
  switch (settings.Format) {
    case ListFormat::Text: {
      const std::size_t headers =
          settings.Headers ? 2 * targets.size() - (targets.empty() ? 0 : 1) : 0;
      if (lines != matches + headers) Fault("text line count");
      break;
    }
    case ListFormat::Csv:
      if (!out.starts_with(kCsvHeader) || lines != matches + 1) Fault("csv line count");
      if (Count(out, ',') != 5 * (matches + 1)) Fault("csv field count");
      break;
    case ListFormat::Json:
      if (Count(out, '{') != Count(out, '}') || Count(out, '[') != Count(out, ']') ||
          Count(out, '{') != targets.size() + matches) {
        Fault("json structure");
      }
      if (out.find("nan") != std::string::npos || out.find("inf") != std::string::npos) {
        Fault("json number");
      }
      break;
  }
}

// The shortest form is the very text std::to_chars writes.
void CheckShortest(std::string_view bytes) {
  for (std::size_t at = 0; at + sizeof(double) <= bytes.size() && at < 64; at += sizeof(double)) {
    double value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    char ours[kLongestShortest];
    char theirs[64];
    const std::string_view a(ours, static_cast<std::size_t>(WriteShortest(ours, value) - ours));
    const std::string_view b(
        theirs, static_cast<std::size_t>(std::to_chars(theirs, theirs + sizeof theirs, value).ptr -
                                         theirs));
    if (a != b) Fault("shortest form differs from to_chars");
  }
}

// A header line of a network or divider block: short, however wide the
// bounds or small the goal.
void CheckExactText(std::string_view out) {
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t end = std::min(out.find('\n', start), out.size());
    const std::string_view line = out.substr(start, end - start);
    if ((line.starts_with("target ") || line.starts_with("ratio ") || line.starts_with("Vout ")) &&
        line.size() > 300) {
      Fault("header too long");
    }
    start = end + 1;
  }
}

// A network or divider run as ohmpair-list makes it: its parts and solver
// once, then each goal of the arguments, or with none each line of
// standard input, as the run's mode reads it.
void ListExact(const ListOptions& options, const std::vector<std::string>& lines) {
  const Parsed<PartList> parts = ListParts(options);
  if (!parts.Ok()) {
    CheckMessage(parts.Error);
    return;
  }
  // Tables over many parts take long to build and teach nothing new.
  const bool bigTables = options.Kind == ListKind::Networks && options.Resistors.value_or(2) > 2;
  if (parts.Value.Ohms.size() > (bigTables ? 150u : 3000u) || BestCount(options) > 50) return;
  const ListerSetup setup = MakeExactLister(options);
  CheckMessage(setup.Warning);
  if (!setup.Lister) {
    CheckMessage(setup.Error);
    if (setup.Status != 1 && setup.Status != 2) Fault("setup status");
    return;
  }
  std::string out;
  std::string message;
  setup.Lister->Begin(out);
  bool first = true;
  std::size_t listed = 0;
  for (std::size_t i = 0; i < options.Targets.size() && i < kMostTargets; ++i) {
    // A refusal's message, or a listed goal's note: either goes to a terminal.
    message.clear();
    if (setup.Lister->ListValue(options.Targets[i], first, out, message)) first = false;
    CheckMessage(message);
  }
  if (options.Targets.empty()) {
    for (const std::string& line : lines) {
      const std::string_view text = TargetText(line);
      if (text.empty()) continue;
      if (++listed > kMostTargets) break;
      message.clear();
      if (setup.Lister->List(text, first, out, message)) first = false;
      CheckMessage(message);
    }
  }
  setup.Lister->End(!first, out);
  switch (options.Format) {
    case ListFormat::Text:
      CheckExactText(out);
      break;
    case ListFormat::Csv:
      if (out.find('\n') == std::string::npos) Fault("csv without its header");
      break;
    case ListFormat::Json:
      if (Count(out, '{') != Count(out, '}') || Count(out, '[') != Count(out, ']')) {
        Fault("json structure");
      }
      if (out.find("nan") != std::string::npos || out.find("inf") != std::string::npos) {
        Fault("json number");
      }
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static ListState* state = [] {
    auto* s = new ListState;
    LoadPreferredTables(s->Tables);
    return s;
  }();
  ListSettings settings;
  settings.Series = kAllSeries[data[0] % kAllSeries.size()];
  settings.Mode = (data[0] & 0x08) != 0 ? Connection::Parallel : Connection::Series;
  settings.Sorted = (data[0] & 0x10) == 0;
  settings.Format = static_cast<ListFormat>((data[0] >> 5) % 3);
  const std::string_view raw(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string expanded = (data[1] & 0x80) != 0 ? Expand(raw) : std::string(raw);
  const std::string_view input = expanded;

  CheckShortest(raw);

  // As arguments.
  std::vector<std::string_view> args;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.push_back(input.substr(start, end - start));
    if (end == input.size()) break;
    start = end + 1;
  }
  for (std::size_t i = 0; i < args.size() && i < kMostTargets; ++i) {
    CheckTarget(args[i], ReadTarget(args[i]));
  }
  const ListParse parse = ParseListArguments(args);
  CheckMessage(parse.Error);
  // The networks and dividers, from the arguments and then from the lines
  // of standard input, unless they would read a part file the input names.
  if (parse.Error.empty() && parse.Options.Kind != ListKind::Pairs &&
      parse.Options.ValuesFile.empty()) {
    ListExact(parse.Options, ReadLines(input, data[1]));
  }
  if (parse.Error.empty() && parse.Options.Kind == ListKind::Pairs) {
    for (const double target : parse.Options.Targets) {
      if (!(target >= kLowestTarget && target <= kHighestTarget))
        Fault("argument target out of range");
    }
    ListSettings fromArgs = settings;
    fromArgs.Series = parse.Options.Series;
    fromArgs.Mode = parse.Options.Mode;
    fromArgs.Sorted = parse.Options.Sorted;
    fromArgs.Format = parse.Options.Format;
    fromArgs.Headers = fromArgs.Format == ListFormat::Text && parse.Options.Targets.size() > 1;
    std::vector<double> targets = parse.Options.Targets;
    targets.resize(std::min(targets.size(), kMostTargets));
    List(fromArgs, *state, targets);
  }

  // As standard input.
  settings.Headers = settings.Format == ListFormat::Text;
  std::vector<double> targets;
  for (const std::string& line : ReadLines(input, data[1])) {
    const std::string_view text = TargetText(line);
    if (text.empty()) continue;
    if (text.front() == '#' || text.front() == ' ' || text.back() == ' ' || text.back() == '\r' ||
        line.find(text) == std::string_view::npos) {
      Fault("target text not trimmed");
    }
    const TargetReading reading = ReadTarget(text);
    CheckTarget(text, reading);
    if (reading.Problem == TargetProblem::None && targets.size() < kMostTargets) {
      targets.push_back(reading.Value);
    }
  }
  List(settings, *state, targets);
  return 0;
}
