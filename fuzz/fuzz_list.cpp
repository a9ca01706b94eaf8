// ohmpair-list's input: any arguments, any standard input.
//
// Input: one byte of listing settings (series, connection, order, format),
// one byte shaping how standard input arrives, then the rest, read twice:
// split at NUL bytes into arguments, and whole as standard input, handed
// to the line reader in pieces the way a pipe delivers them.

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
#include <vector>

#include "list/list_input.h"
#include "list/list_options.h"
#include "list/list_output.h"
#include "list/shortest_number.h"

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

// One accepted target, read again in the forms that must agree with it.
void CheckTarget(std::string_view text, const TargetReading& reading) {
  if (reading.Problem != TargetProblem::None) {
    if (TargetProblemText(text, reading.Problem).find(text) == std::string::npos) {
      Fault("the message does not quote the target");
    }
    return;
  }
  if (!(reading.Value >= kLowestTarget && reading.Value <= kHighestTarget)) {
    Fault("accepted target out of range");
  }
  // A unit after the number changes nothing.
  if (IsDigit(text.back())) {
    for (const char* unit : {"ohm", " ohms", "\xCE\xA9"}) {
      const TargetReading withUnit = ReadTarget(std::string(text) + unit);
      if (withUnit.Problem != TargetProblem::None || withUnit.Value != reading.Value) {
        Fault("a unit changed the target");
      }
    }
  }
  // whole.fraction: the same number as the C library reads, and as the
  // RKM form with each multiplier letter standing for the point (4.7k is
  // 4k7, both exactly 4700).
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || text.size() > 40) return;
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = text.substr(point + 1);
  if (!AllDigits(whole) || !AllDigits(fraction)) return;
  if (reading.Value != std::strtod(std::string(text).c_str(), nullptr)) {
    Fault("plain decimal differs from strtod");
  }
  for (const char* letter : {"R", "k", "M"}) {
    const TargetReading suffixed = ReadTarget(std::string(text) + letter);
    const TargetReading rkm = ReadTarget(std::string(whole) + letter + std::string(fraction));
    if (suffixed.Problem != rkm.Problem ||
        (suffixed.Problem == TargetProblem::None && suffixed.Value != rkm.Value)) {
      Fault("4.7k and 4k7 differ");
    }
  }
}

// Standard input as a pipe delivers it: in pieces, each read returning at
// most one. A sequenced-packet socket keeps the pieces apart.
std::vector<std::string_view> ReadLines(std::string_view input, uint8_t shape) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) Fault("socketpair");
  // Few enough pieces to fit the socket's buffer without blocking.
  const std::size_t piece = std::max<std::size_t>(1 + shape % 64, (input.size() + 99) / 100);
  for (std::size_t at = 0; at < input.size(); at += piece) {
    const std::size_t size = std::min(piece, input.size() - at);
    if (write(fds[1], input.data() + at, size) != static_cast<ssize_t>(size)) Fault("write");
  }
  close(fds[1]);

  static std::vector<std::string> lines;  // kept: the reader's views die with it
  lines.clear();
  {
    LineReader reader(fds[0]);
    std::string_view line;
    while (reader.Next(line)) {
      lines.emplace_back(line);
      if (reader.LineNumber() != lines.size()) Fault("line number");
    }
    if (reader.Failed()) Fault("read failed");
  }
  close(fds[0]);

  // The lines are the input split at line feeds; a last line feed ends the
  // last line rather than starting an empty one.
  std::string joined;
  for (const std::string& line : lines) joined += line + '\n';
  const bool endsInFeed = !input.empty() && input.back() == '\n';
  if (joined != (endsInFeed || input.empty() ? std::string(input) : std::string(input) + '\n')) {
    Fault("lines do not make up the input");
  }
  return {lines.begin(), lines.end()};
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static ListState* state = [] {
    auto* s = new ListState;
    LoadPreferredTables(s->Tables);
    return s;
  }();
  ListSettings settings;
  settings.Series = AllSeries[data[0] % AllSeries.size()];
  settings.Mode = (data[0] & 0x08) != 0 ? Connection::Parallel : Connection::Series;
  settings.Sorted = (data[0] & 0x10) == 0;
  settings.Format = static_cast<ListFormat>((data[0] >> 5) % 3);
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

  CheckShortest(input);

  // As arguments.
  std::vector<std::string_view> args;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.push_back(input.substr(start, end - start));
    if (end == input.size()) break;
    start = end + 1;
  }
  const ListParse parse = ParseListArguments(args);
  if (parse.error.empty()) {
    for (const double target : parse.options.Targets) {
      if (!(target >= kLowestTarget && target <= kHighestTarget))
        Fault("argument target out of range");
    }
    ListSettings fromArgs = settings;
    fromArgs.Series = parse.options.Series;
    fromArgs.Mode = parse.options.Mode;
    fromArgs.Sorted = parse.options.Sorted;
    fromArgs.Format = parse.options.Format;
    fromArgs.Headers = fromArgs.Format == ListFormat::Text && parse.options.Targets.size() > 1;
    std::vector<double> targets = parse.options.Targets;
    targets.resize(std::min(targets.size(), kMostTargets));
    List(fromArgs, *state, targets);
  }

  // As standard input.
  settings.Headers = settings.Format == ListFormat::Text;
  std::vector<double> targets;
  for (const std::string_view line : ReadLines(input, data[1])) {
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
