// A web request read as ohmpair-list reads its arguments, answered by ohmpair-list's writers.
// So every byte and message is the same.
#include "web_solve.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "report/divider_output.h"
#include "report/list_output.h"
#include "report/network_note.h"
#include "report/network_output.h"
#include "report/parts_text.h"
#include "report/shortest_number.h"
#include "search/pair_search.h"
#include "solver/divider.h"
#include "solver/divider_arms.h"
#include "solver/divider_power.h"
#include "solver/divider_rank.h"
#include "solver/network.h"
#include "solver/network_band.h"
#include "solver/network_solver.h"
#include "values/divider_text.h"
#include "values/more_series.h"
#include "values/part_value_text.h"
#include "values/parts.h"
#include "values/quoted_text.h"
#include "values/rkm_text.h"
#include "values/target_range.h"
#include "values/target_text.h"
#include "values/tolerance_class.h"
#include "values/whole_number_text.h"

namespace ohmpair {

namespace {

// A refusal: the field at fault and ohmpair-list's words for it.
struct Refusal {
  // The request's own key, such as "series" or "best", sent back so that the page can tell which
  // input was refused.
  std::string Field;
  std::string Message;
};

// The bundled listings of one answer.
struct Outputs {
  // The same answers written once in each format. In the networks and divider modes the first line
  // of Text also serves as the answer's header.
  std::string Text;
  std::string Csv;
  std::string Json;
};

// Appends the text as a quoted JSON string. Bytes from 0x20 up, other than the quote and the
// backslash, go through unchanged, so UTF-8 sequences stay whole.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and parts
        // of UTF-8 characters would be escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// "key": for the objects written here, each after a comma but the first.
void Key(std::string& out, std::string_view key) {
  // The last character alone decides the comma, so out must already hold an opened object. A
  // finished string, number or array does not end in "{", so from the second field on the comma is
  // written.
  if (out.back() != '{') out += ',';
  AppendJsonString(out, key);
  out += ':';
}

void NumberField(std::string& out, std::string_view key, double value) {
  Key(out, key);
  AppendJsonNumber(out, value);
}

void StringField(std::string& out, std::string_view key, std::string_view value) {
  Key(out, key);
  AppendJsonString(out, value);
}

// Shares the "ok" key with AnswerJson, so a reader looks at that first and then knows which other
// fields to expect.
std::string RefusalJson(const Refusal& refusal) {
  std::string out = "{\"ok\":false";
  StringField(out, "field", refusal.Field);
  StringField(out, "message", refusal.Message);
  out += '}';
  return out;
}

// The answer's envelope; `answers` is the JSON array already written.
std::string AnswerJson(std::string_view header, const std::string& answers, double tolerance,
                       const Outputs& outputs, std::string_view note = {},
                       std::string_view warning = {}) {
  // The three listings travel as strings, so the JSON listing is escaped inside this JSON and has
  // to be parsed again if its contents are wanted. The note and warning are left out when empty,
  // and a reader must take their absence as nothing to say.
  std::string out = "{\"ok\":true";
  StringField(out, "header", header);
  Key(out, "answers");
  out += answers;
  NumberField(out, "tolerance", tolerance);
  StringField(out, "csv", outputs.Csv);
  StringField(out, "json", outputs.Json);
  StringField(out, "text", outputs.Text);
  if (!note.empty()) StringField(out, "note", note);
  if (!warning.empty()) StringField(out, "warning", warning);
  out += '}';
  return out;
}

// With no line break, find returns npos and substr gives the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// An absent field and an empty one look the same to the callers, which all treat an empty text as
// "not given" and keep their default.
std::string Field(const WebRequest& request, std::string_view name) {
  const auto found = request.find(std::string(name));
  return found == request.end() ? std::string() : found->second;
}

// The parts of a network or divider question, read in ohmpair-list's order
// of options: --series, --values, --exclude, --range.
struct PartsQuestion {
  SeriesUnion Series;
  // Series holds the mode's default before the request is read, so this flag is what tells a
  // series that was asked for from the default. SeriesAndValues and Pairs depend on it.
  bool SeriesGiven = false;
  std::optional<std::string> Values;  // the file's text
  std::string ValuesName;
  std::vector<double> Exclude;
  std::optional<OhmRange> Range;
};

// Leaves parts untouched when the text is empty, so the caller must have set its default series
// before.
std::optional<Refusal> ReadSeries(const std::string& text, PartsQuestion& parts) {
  if (text.empty()) return std::nullopt;
  // A plus sign marks a union such as E24+E96, which has its own parser and error texts. Without
  // one the text must be a single series name.
  if (text.find('+') == std::string::npos) {
    const auto series = SeriesFromText(text);
    if (!series) {
      return Refusal{"series", "--series must be E3, E6, E12, E24, E48, E96 or E192, not " +
                                   QuotedInput(text)};
    }
    parts.Series = {*series};
  } else {
    Parsed<SeriesUnion> set = ParseSeriesUnion(text);
    if (!set.Ok()) return Refusal{"series", "--series: " + set.Error};
    // The list replaces the caller's default series and is not added to it.
    parts.Series = std::move(set.Value);
  }
  parts.SeriesGiven = true;
  return std::nullopt;
}

// Stops at the first bad option, so the order of the blocks decides which message appears when
// several are wrong. The values text is only stored here; ChooseParts parses it later, after the
// checks of the options together.
std::optional<Refusal> ReadPartOptions(const WebRequest& request, PartsQuestion& parts) {
  const std::string values = Field(request, "values");
  if (!values.empty()) {
    parts.Values = values;
    parts.ValuesName = Field(request, "values_name");
    // The name appears in front of error messages and in the description of the parts, so it must
    // not be empty.
    if (parts.ValuesName.empty()) parts.ValuesName = "values";
  }
  if (const std::string exclude = Field(request, "exclude"); !exclude.empty()) {
    Parsed<std::vector<double>> list = ParseValueList(exclude, ReadPartValue);
    if (!list.Ok()) return Refusal{"exclude", "--exclude: " + list.Error};
    parts.Exclude = std::move(list.Value);
  }
  if (const std::string range = Field(request, "range"); !range.empty()) {
    // Uses the default part range as the parser's fallback, unlike ReadOhmRange, which passes
    // kAnyOhms.
    Parsed<OhmRange> read = ParseOhmRange(range, ReadPartValue, kDefaultPartRange);
    if (!read.Ok()) return Refusal{"range", "--range: " + read.Error};
    parts.Range = read.Value;
  }
  return std::nullopt;
}

std::optional<Refusal> SeriesAndValues(const PartsQuestion& parts) {
  // Looks at SeriesGiven and not at Series, because Series always holds at least the default and
  // would clash with every values file.
  if (parts.Values && parts.SeriesGiven) {
    return Refusal{"values", "--values replaces --series and --class: give one of them"};
  }
  return std::nullopt;
}

// Leaves the choice's Values unset even when a values file was given; callers that need them fill
// them in.
PartChoice ChoiceOf(const PartsQuestion& parts) {
  PartChoice choice;
  choice.Series = parts.Series;
  choice.Range = parts.Range.value_or(kDefaultPartRange);
  choice.Exclusions = parts.Exclude;
  return choice;
}

struct ChosenPartList {
  // A copy of Stock.Ohms. Divider moves this one into its settings and still needs Stock
  // afterwards.
  std::vector<double> Parts;
  PartList Stock;           // the parts again, with the file's quantities and tolerances
  std::string Description;  // for headers
  std::string Warning;      // exclusions that matched no part, as ohmpair-list warns of them
};

// The parts, as ohmpair-list's ListParts and PartsDescription make them.
Parsed<ChosenPartList> ChooseParts(const PartsQuestion& parts, bool eachOnce) {
  PartChoice choice = ChoiceOf(parts);
  // With a values file its numbers decide the parts. The series stays in the choice, but the
  // description names the file in its place.
  if (parts.Values) {
    Parsed<StockValues> values = ReadValuesText(*parts.Values, parts.ValuesName, ReadPartValue);
    if (!values.Ok()) return Parsed<ChosenPartList>::Bad(values.Error);
    choice.Values = std::move(values.Value.Values);
    choice.Notes = std::move(values.Value.Notes);
    // Set only for a values file; both callers refuse each_once without one before they get here.
    choice.EachOnce = eachOnce;
  }
  // Collects the exclusions that hit no part. They become the warning and are taken off the count
  // in the description: three exclusions with one unmatched are described as two.
  std::vector<double> unmatched;
  Parsed<PartList> chosen = ChosenStock(choice, &unmatched);
  if (!chosen.Ok()) {
    // Names the values file before the error, so the user can see which input it speaks of.
    return Parsed<ChosenPartList>::Bad(
        parts.Values ? ShownName(parts.ValuesName) + ": " + chosen.Error : chosen.Error);
  }
  ChosenPartList list;
  // Has to come before the next line, which moves the list away.
  list.Parts = chosen.Value.Ohms;
  list.Stock = std::move(chosen.Value);
  list.Warning = UnmatchedExclusionsText(unmatched);
  list.Description =
      PartsText(parts.Values ? ShownName(parts.ValuesName) : SeriesUnionText(parts.Series),
                choice.Range, parts.Exclude.size() - unmatched.size());
  return Parsed<ChosenPartList>::Good(std::move(list));
}

// The field ChooseParts's refusal belongs to.
std::string_view PartsField(const PartsQuestion& parts) {
  // Values go first because they replace the series altogether. A given range is blamed before the
  // series, which may be no more than the default.
  if (parts.Values) return "values";
  if (parts.Range) return "range";
  return "series";
}

// --tolerance (or another percentage option), as a fraction; nothing when
// not given.
std::optional<Refusal> ReadTolerance(const WebRequest& request, std::optional<double>& tolerance,
                                     std::string_view field = "tolerance",
                                     std::string_view option = "--tolerance") {
  // The field is looked up in the request and the option is named in the message, so one reader
  // serves both tolerance and vref_tolerance. With an empty text the caller's optional stays as it
  // was.
  const std::string text = Field(request, field);
  if (text.empty()) return std::nullopt;
  const Parsed<double> read = ParseTolerancePercent(text);
  if (!read.Ok()) return Refusal{std::string(field), std::string(option) + ": " + read.Error};
  tolerance = read.Value;
  return std::nullopt;
}

// Keeps the caller's default when nothing is given. The range check also guarantees a positive
// count, which the later casts to an unsigned size rely on.
std::optional<Refusal> ReadBest(const WebRequest& request, int& best) {
  const std::string text = Field(request, "best");
  if (text.empty()) return std::nullopt;
  const std::optional<int> read = ReadWholeNumber(text, 1, 100000);
  if (!read) {
    return Refusal{"best",
                   "--best must be a whole number from 1 to 100000, not " + QuotedInput(text)};
  }
  best = *read;
  return std::nullopt;
}

// Shared by the networks and divider modes. WebDefaults spells the same number as text, so the two
// must be changed together.
constexpr int kDefaultBest = 10;

// The kept solver when it was built from these parts and options, else a
// new one in its place; on failure nothing is kept.
Parsed<const NetworkSolver*> SolverFor(const PartList& parts, SolverOptions options,
                                       KeptNetworkSolver& kept) {
  // The parts, their quantities and both options form the cache key. An option added to
  // SolverOptions that changes the solver's tables must be compared here too, or an answer would
  // come from tables built for other settings.
  if (kept.Solver && kept.Options.MaxResistors == options.MaxResistors &&
      kept.Options.Shapes == options.Shapes && kept.Parts == parts.Ohms &&
      kept.Quantities == parts.Quantities) {
    return Parsed<const NetworkSolver*>::Good(&*kept.Solver);
  }
  // The old solver is released before the new one is built, so two sets of tables are not held at
  // once. If building fails, the empty slot makes the next call build again, whatever the key
  // fields still say.
  kept.Solver.reset();
  Parsed<NetworkSolver> made = NetworkSolver::Make(parts.Ohms, options, parts.Quantities);
  if (!made.Ok()) return Parsed<const NetworkSolver*>::Bad(made.Error);
  kept.Solver.emplace(std::move(made.Value));
  kept.Parts = parts.Ohms;
  kept.Quantities = parts.Quantities;
  kept.Options = options;
  // The pointer leads into kept, so it is good only until the next call that replaces the solver.
  return Parsed<const NetworkSolver*>::Good(&*kept.Solver);
}

// Reads every option first, then checks them together, and only then reads the target, chooses the
// parts and solves. The answers are solved once and passed to three writers, and the same list is
// turned into the fields for the page.
std::string Networks(const WebRequest& request, KeptNetworkSolver& kept) {
  PartsQuestion parts;
  // These defaults apply when the request leaves the field empty, and WebDefaults reports them to
  // the page, so both places must agree.
  parts.Series = {SeriesName::E48};
  SolverOptions settings;
  settings.MaxResistors = 2;
  int best = kDefaultBest;
  std::optional<double> tolerance;
  // The order of these reads decides which refusal is shown when more than one field is bad, so
  // moving a block changes the visible message.
  if (auto refused = ReadSeries(Field(request, "series"), parts)) return RefusalJson(*refused);
  if (const std::string text = Field(request, "resistors"); !text.empty()) {
    const std::optional<int> read = ReadWholeNumber(text, 1, kMaxNetworkResistors);
    if (!read) {
      return RefusalJson(
          {"resistors", "--resistors must be 1, 2, 3 or 4, not " + QuotedInput(text)});
    }
    // Part of the solver's cache key, so a change from 2 to 3 resistors makes SolverFor build
    // anew.
    settings.MaxResistors = *read;
  }
  if (auto refused = ReadBest(request, best)) return RefusalJson(*refused);
  const std::string only = Field(request, "only");
  if (only == "series") {
    settings.Shapes = ShapeFilter::SeriesOnly;
  } else if (only == "parallel") {
    settings.Shapes = ShapeFilter::ParallelOnly;
  } else if (!only.empty() && only != "any") {
    // Both "any" and an empty field leave the shape filter as it was set up. The message has no
    // option name, since "only" is the request's field and not a command-line option.
    return RefusalJson({"only", "only must be any, series or parallel, not " + QuotedInput(only)});
  }
  if (auto refused = ReadPartOptions(request, parts)) return RefusalJson(*refused);
  if (auto refused = ReadTolerance(request, tolerance)) return RefusalJson(*refused);
  NetworkRank rank = NetworkRank::Nominal;
  if (const std::string text = Field(request, "rank"); text == "worst") {
    rank = NetworkRank::WorstCase;
  } else if (!text.empty() && text != "nominal") {
    return RefusalJson({"rank", "--rank must be nominal or worst, not " + QuotedInput(text)});
  }
  if (auto refused = SeriesAndValues(parts)) return RefusalJson(*refused);
  const bool eachOnce = Field(request, "each_once") == "true";
  // A part can be limited to one use only when the parts are listed one by one, so a plain series
  // is refused here.
  if (eachOnce && !parts.Values) {
    return RefusalJson({"each_once", "--each-once works with --values only"});
  }
  // Read after all the options, so a bad option is reported before a bad target.
  const Parsed<double> target = ReadNetworkTarget(Field(request, "target"));
  if (!target.Ok()) return RefusalJson({"target", target.Error});
  const Parsed<ChosenPartList> chosen = ChooseParts(parts, eachOnce);
  if (!chosen.Ok()) return RefusalJson({std::string(PartsField(parts)), chosen.Error});
  // The worst case of every part at one end of its tolerance: the series'
  // IEC tolerance, or the one given (own values have none: no spread).
  PartChoice choice = ChoiceOf(parts);
  // ChoiceOf leaves the values out. They are put in here so that the tolerance lookups below see
  // own parts and do not fall back on the tolerance of the series, which still holds its default.
  if (parts.Values) choice.Values = chosen.Value.Parts;
  const Parsed<double> spread = ChosenTolerance(choice, tolerance);
  // A missing tolerance is no refusal in this mode: it counts as 0.
  const double partTolerance = spread.Ok() ? spread.Value : 0.0;

  // Takes the whole stock and not just the resistances, because the quantities also belong to the
  // solver and its key.
  const Parsed<const NetworkSolver*> made = SolverFor(chosen.Value.Stock, settings, kept);
  if (!made.Ok()) {
    return RefusalJson(
        {std::string(PartsField(parts)),
         parts.Values ? ShownName(parts.ValuesName) + ": " + made.Error : made.Error});
  }
  const NetworkSolver& solver = *made.Value;
  // Each part's band as ohmpair-list takes it (NetworkTolerances).
  const BandTolerances tolerances = ChosenPartTolerances(choice, tolerance, chosen.Value.Stock);
  // One solve serves all the listings and the page's fields, so they cannot disagree on the order
  // or number of answers.
  const std::vector<NetworkAnswer> answers =
      SolveRanked(solver, tolerances, target.Value, static_cast<std::size_t>(best), rank);
  Outputs outputs;
  // Each pair holds a pointer to one of the strings in outputs, so the loop writes straight into
  // them.
  for (const auto& [format, out] :
       {std::pair{ListFormat::Text, &outputs.Text}, std::pair{ListFormat::Csv, &outputs.Csv},
        std::pair{ListFormat::Json, &outputs.Json}}) {
    const NetworkWriter writer(solver, {format, static_cast<std::size_t>(best),
                                        chosen.Value.Description, tolerances, rank});
    writer.Begin(*out);
    writer.Append(*out, target.Value, answers, true);
    writer.End(*out, true);
  }

  // The note ohmpair-list prints beside the answers when the best is no
  // good: held to --tolerance, else the series' (own values promise none);
  // it speaks of the nominal best, which the worst case may rank lower.
  std::optional<double> noteTolerance = tolerance;
  // The noteTolerance stays unset for own values without a tolerance, and then no note is made at
  // all.
  if (!noteTolerance && !parts.Values) {
    const Parsed<double> series = ChosenTolerance(ChoiceOf(parts), std::nullopt);
    if (series.Ok()) noteTolerance = series.Value;
  }
  std::string note;
  if (noteTolerance) {
    // Ranked by nominal error, the answers can be judged as they stand. Ranked by worst case,
    // their first entry need not be the nominal best, so one more solve fetches it.
    note = rank == NetworkRank::Nominal
               ? NoGoodNetworkNote(solver, target.Value, answers, *noteTolerance)
               : NoGoodNetworkNote(solver, target.Value, solver.Solve(target.Value, 1),
                                   *noteTolerance);
  }
  std::string list = "[";
  for (const NetworkAnswer& a : answers) {
    // The opening bracket makes the size 1, so a larger size means an object has already been
    // written and a comma is due.
    if (list.size() > 1) list += ',';
    list += '{';
    StringField(list, "network", NetworkRkmText(a.Net));
    StringField(list, "network_ohms", NetworkText(a.Net));
    Key(list, "values");
    list += '[';
    const auto values = a.Net.UsedValues();
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (v > 0) list += ',';
      AppendJsonNumber(list, values[v]);
    }
    list += ']';
    // Each value's own tolerance (a union's series, a stock line), so that
    // its colour bands are its own.
    Key(list, "tolerances");
    list += '[';
    // Walks the same values in the same order as the loop above, so entry v of "tolerances"
    // belongs to entry v of "values".
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (v > 0) list += ',';
      AppendJsonNumber(list, tolerances.Of(values[v]));
    }
    list += ']';
    NumberField(list, "resistors", a.Net.Resistors());
    NumberField(list, "total_ohms", a.Total);
    NumberField(list, "error_ohms", a.Error);
    NumberField(list, "error_percent", a.ErrorPercent);
    NumberField(list, "min_ohms", a.Min);
    NumberField(list, "max_ohms", a.Max);
    list += '}';
  }
  list += ']';
  // The tolerance sent is the one for all parts together, 0 when own values have none. The
  // tolerances of single parts are in each answer's array.
  return AnswerJson(FirstLine(outputs.Text), list, partTolerance, outputs, note,
                    chosen.Value.Warning);
}

// One name serves as request field and option, so "total" is reported as "--total". The optional
// stays unset when the field is empty, which the caller reads as no bound given.
std::optional<Refusal> ReadOhmRange(const WebRequest& request, std::string_view name,
                                    std::optional<OhmRange>& range) {
  const std::string text = Field(request, name);
  if (text.empty()) return std::nullopt;
  Parsed<OhmRange> read = ParseOhmRange(text, ReadPartValue, kAnyOhms);
  if (!read.Ok()) return Refusal{std::string(name), "--" + std::string(name) + ": " + read.Error};
  range = read.Value;
  return std::nullopt;
}

// ohmpair-list's options that ask for a pair's quantity, under the request
// fields that carry them.
struct PairGoalOption {
  // Field and option differ and are easily mixed up: the field "ratio" stands for --divider, while
  // --ratio is carried by "r1_r2".
  std::string_view Field;
  std::string_view Option;
  PairQuantity Quantity;
};
// The order matters. Divider takes the first entry with a text as the wanted quantity and reports
// a later one as the conflict.
constexpr std::array<PairGoalOption, 4> kPairGoalOptions = {{
    {"ratio", "--divider", PairQuantity::DividerRatio},
    {"gain", "--gain", PairQuantity::Gain},
    {"inverting_gain", "--inverting-gain", PairQuantity::InvertingGain},
    {"r1_r2", "--ratio", PairQuantity::R1OverR2},
}};

// --vref V, or MIN..MAX standing for its middle, as ohmpair-list reads it.
std::optional<Refusal> ReadVref(const std::string& text, std::optional<double>& vref,
                                std::optional<std::pair<double, double>>& band) {
  // A single voltage sets vref and leaves band empty; a range sets both. The caller tells the two
  // apart by whether band is set.
  if (text.empty()) return std::nullopt;
  const std::size_t dots = text.find("..");
  if (dots == std::string::npos) {
    const Parsed<double> volts = ParseVoltage(text);
    if (!volts.Ok()) return Refusal{"vref", "--vref: " + volts.Error};
    vref = volts.Value;
    return std::nullopt;
  }
  // Splits at the first "..", so "2.4..2.6" gives 2.4 and 2.6, and vref becomes 2.4 + 0.2 / 2 =
  // 2.5. The single points within the numbers do not match.
  const Parsed<double> low = ParseVoltage(std::string_view(text).substr(0, dots));
  if (!low.Ok()) return Refusal{"vref", "--vref: " + low.Error};
  const Parsed<double> high = ParseVoltage(std::string_view(text).substr(dots + 2));
  if (!high.Ok()) return Refusal{"vref", "--vref: " + high.Error};
  // Equal ends are accepted and make a band of no width.
  if (low.Value > high.Value) {
    return Refusal{"vref", "--vref: range " + QuotedInput(text) +
                               " is empty (its lower end is above its upper end)"};
  }
  band = std::pair{low.Value, high.Value};
  vref = low.Value + (high.Value - low.Value) / 2;
  return std::nullopt;
}

// The kept arms when they were made of these parts for this many
// resistors, else new ones in their place.
std::shared_ptr<const DividerArms> ArmsFor(const std::vector<double>& parts, int resistors,
                                           KeptDividerArms& kept) {
  // Parts and resistor count are the whole key. The arms are shared and const, so the settings
  // that hold them keep them alive even after the cache has moved on to others.
  if (kept.Arms && kept.Resistors == resistors && kept.Parts == parts) return kept.Arms;
  kept.Arms = std::make_shared<const DividerArms>(parts, resistors);
  kept.Parts = parts;
  kept.Resistors = resistors;
  return kept.Arms;
}

// One arm of an answer for the page: its RKM text and its parts' values.
// Without arms tables the answer's networks are unset.
// A divider part's tolerance: its stock line's (or --tolerance filling in)
// with a values file, else the one all parts are taken at.
double PartTolerance(const DividerSettings& settings, double ohms) {
  // An empty list means that all parts share one tolerance, as they do when they come from a
  // series.
  if (settings.PartTolerances.empty()) return settings.Tolerance;
  // The binary search needs Parts in ascending order, with PartTolerances lined up entry for
  // entry.
  const auto at = std::lower_bound(settings.Parts.begin(), settings.Parts.end(), ohms);
  // lower_bound stops at the first part not below the value, so an exact match still has to be
  // checked. Without it, an unlisted value would get its neighbour's tolerance.
  if (at == settings.Parts.end() || *at != ohms) return settings.Tolerance;
  return settings.PartTolerances[static_cast<std::size_t>(at - settings.Parts.begin())];
}

void ArmFields(std::string& list, std::string_view name, const Network* net, double ohms,
               const DividerSettings& settings) {
  // A null network means that the arm is a single resistor, described by ohms alone.
  const bool network = net != nullptr;
  StringField(list, name, network ? NetworkRkmText(*net) : RkmText(ohms));
  std::vector<double> values;
  if (network) {
    for (const double v : net->UsedValues()) values.push_back(v);
  } else {
    values.push_back(ohms);
  }
  // Writes two arrays named after the arm, such as "r1_values" and "r1_tolerances". Both run over
  // the same list, so their entries match by position.
  for (const std::string_view field : {"_values", "_tolerances"}) {
    Key(list, std::string(name) + std::string(field));
    list += '[';
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (v > 0) list += ',';
      AppendJsonNumber(list, field == "_values" ? values[v] : PartTolerance(settings, values[v]));
    }
    list += ']';
  }
}

// Works in stages: each option is read alone, then the combinations are checked, then the goal is
// formed from either the regulator's voltages or one pair option. After that the parts are chosen,
// the pairs solved and the answers written. The combination checks ensure that the goal stage
// finds exactly one of the two sources, so they must stay ahead of it.
std::string Divider(const WebRequest& request, KeptDividerArms& kept) {
  PartsQuestion parts;
  // The divider mode starts from E96, not from E48 as the networks mode does; WebDefaults repeats
  // this.
  parts.Series = {SeriesName::E96};
  int best = kDefaultBest;
  std::optional<OhmRange> total;
  std::optional<OhmRange> bottom;
  std::optional<OhmRange> top;
  std::optional<double> tolerance;
  if (auto refused = ReadSeries(Field(request, "series"), parts)) return RefusalJson(*refused);
  if (auto refused = ReadPartOptions(request, parts)) return RefusalJson(*refused);
  if (auto refused = ReadBest(request, best)) return RefusalJson(*refused);
  // Kept as optionals so that a bound not given can be told from one that was. This later decides
  // the bounds of the search and the field blamed for a refusal.
  if (auto refused = ReadOhmRange(request, "total", total)) return RefusalJson(*refused);
  if (auto refused = ReadOhmRange(request, "r2", bottom)) return RefusalJson(*refused);
  if (auto refused = ReadTolerance(request, tolerance)) return RefusalJson(*refused);
  std::optional<int> resistors;
  if (const std::string text = Field(request, "resistors"); !text.empty()) {
    // The reader's optional is stored directly, so a failed read leaves resistors unset and is
    // caught by the next check. A count of 1 passes here and is refused further down.
    resistors = ReadWholeNumber(text, 1, kMaxNetworkResistors);
    if (!resistors) {
      return RefusalJson(
          {"resistors", "--resistors must be 1, 2, 3 or 4, not " + QuotedInput(text)});
    }
  }
  DividerRank rank = DividerRank::Nominal;
  if (const std::string text = Field(request, "rank"); text == "worst") {
    rank = DividerRank::WorstCase;
  } else if (!text.empty() && text != "nominal") {
    return RefusalJson({"rank", "--rank must be nominal or worst, not " + QuotedInput(text)});
  }
  if (auto refused = ReadOhmRange(request, "r1", top)) return RefusalJson(*refused);
  std::optional<double> vin;
  if (const std::string text = Field(request, "vin"); !text.empty()) {
    const Parsed<double> volts = ParseVoltage(text);
    if (!volts.Ok()) return RefusalJson({"vin", "--vin: " + volts.Error});
    vin = volts.Value;
  }
  std::optional<double> impedance;
  if (const std::string text = Field(request, "impedance"); !text.empty()) {
    // Read with the list parser, so that several resistances can be answered with a message that
    // asks for one.
    const Parsed<std::vector<double>> values = ParseValueList(text, ReadPartValue);
    if (!values.Ok()) return RefusalJson({"impedance", "--impedance: " + values.Error});
    if (values.Value.size() != 1) {
      return RefusalJson(
          {"impedance", "--impedance takes one resistance, such as 10k, not " + QuotedInput(text)});
    }
    impedance = values.Value.front();
  }
  std::optional<double> vrefTolerance;
  if (auto refused = ReadTolerance(request, vrefTolerance, "vref_tolerance", "--vref-tolerance")) {
    return RefusalJson(*refused);
  }
  std::optional<double> vref;
  std::optional<std::pair<double, double>> vrefBand;
  if (auto refused = ReadVref(Field(request, "vref"), vref, vrefBand)) return RefusalJson(*refused);
  // Only the exact text "true" switches an option on; anything else counts as off.
  const bool allScales = Field(request, "all_scales") == "true";
  const bool eachOnce = Field(request, "each_once") == "true";
  // The pair options given: the first names the quantity, as on the
  // command line; another of a different quantity is refused.
  const PairGoalOption* pairOption = nullptr;
  const PairGoalOption* otherOption = nullptr;
  // With both "gain" and "r1_r2" given, --gain becomes the pair option and --ratio the other one.
  // Only the first conflict is kept, for the message below.
  for (const PairGoalOption& option : kPairGoalOptions) {
    if (Field(request, option.Field).empty()) continue;
    if (pairOption == nullptr) {
      pairOption = &option;
    } else if (otherOption == nullptr && option.Quantity != pairOption->Quantity) {
      otherOption = &option;
    }
  }
  // The regulator mode has no pair option and also counts as a divider ratio, so the checks on
  // quantity let it through.
  const PairQuantity quantity =
      pairOption != nullptr ? pairOption->Quantity : PairQuantity::DividerRatio;
  const std::string voutText = Field(request, "vout");

  // ohmpair-list's checks of the options together, in its order.
  if (vrefTolerance && !vref) {
    // Looks at vref after ReadVref has run. A range sets vref too, so it passes here and is
    // refused by the next check.
    return RefusalJson({"vref_tolerance", "--vref-tolerance works with --vref only"});
  }
  if (vrefTolerance && vrefBand) {
    return RefusalJson({"vref_tolerance",
                        "--vref MIN..MAX and --vref-tolerance both give the reference's spread: "
                        "give one"});
  }
  if (auto refused = SeriesAndValues(parts)) return RefusalJson(*refused);
  if (eachOnce && !parts.Values) {
    return RefusalJson({"each_once", "--each-once works with --values only"});
  }
  if (impedance && allScales) {
    return RefusalJson({"impedance", "--impedance and --all-scales exclude each other"});
  }
  if (otherOption != nullptr) {
    return RefusalJson({std::string(otherOption->Field), std::string(pairOption->Option) + " and " +
                                                             std::string(otherOption->Option) +
                                                             " exclude each other"});
  }
  // Either voltage is enough to ask for the regulator mode. An output voltage without a reference
  // therefore clashes with a pair option here, and without one is refused below for the missing
  // reference.
  const bool regulator = vref || !voutText.empty();
  if (pairOption != nullptr && regulator) {
    if (quantity != PairQuantity::DividerRatio) {
      return RefusalJson(
          {std::string(pairOption->Field),
           std::string(pairOption->Option) + " and --vout/--vref exclude each other"});
    }
    return RefusalJson({"ratio",
                        "--divider and --vout/--vref exclude each other (a regulator's ratio is "
                        "Vref / Vout)"});
  }
  // Past this check a request without vref has a pair option, which the goal stage relies on when
  // it follows the pointer.
  if (!vref && pairOption == nullptr) {
    return RefusalJson({"vref", "--vout needs --vref, the regulator's reference voltage"});
  }
  // Each arm takes at least one resistor, so two is the smallest count.
  if (resistors && *resistors < 2) {
    return RefusalJson({"resistors", "--resistors in the divider modes counts both arms: 2 to 4"});
  }
  // An amplifier's feedback pair has no one voltage across it.
  if (vin && quantity != PairQuantity::DividerRatio) {
    return RefusalJson({"vin", "--vin works with --divider and --vref only"});
  }

  DividerGoal goal;
  if (vref) {
    const Parsed<double> vout = ParseVoltage(voutText);
    if (!vout.Ok()) return RefusalJson({"vout", "--vout: " + vout.Error});
    // This first call checks the voltages and supplies the words of a refusal; the reference's
    // spread comes in only afterwards.
    const Parsed<DividerGoal> read = RegulatorGoal(vout.Value, *vref);
    if (!read.Ok()) {
      return RefusalJson({"vout", "--vout: output " + QuotedInput(voutText) + ": " + read.Error});
    }
    // The reference's own spread, as ohmpair-list folds it into the band.
    std::pair<double, double> band = vrefBand.value_or(std::pair{*vref, *vref});
    // A reference of 2.5 with a tolerance of 0.01 gives the band 2.475 to 2.525. With neither a
    // range nor a tolerance, both ends are vref itself.
    if (vrefTolerance) band = {*vref * (1 - *vrefTolerance), *vref * (1 + *vrefTolerance)};
    goal = RegulatorGoal(vout.Value, *vref, band.first, band.second).Value;
  } else {
    // pairOption cannot be null here: without vref, the checks above have already refused a
    // request that names no pair option.
    const std::string text = Field(request, pairOption->Field);
    Parsed<double> wanted;
    // Each quantity has its own parser. The two gains share one, and its flag tells it which kind
    // of amplifier is meant.
    switch (quantity) {
      case PairQuantity::DividerRatio:
        wanted = ParseRatio(text);
        break;
      case PairQuantity::Gain:
        wanted = ParseGain(text, false);
        break;
      case PairQuantity::InvertingGain:
        wanted = ParseGain(text, true);
        break;
      case PairQuantity::R1OverR2:
        wanted = ParseResistorRatio(text);
        break;
    }
    if (!wanted.Ok()) {
      return RefusalJson(
          {std::string(pairOption->Field), std::string(pairOption->Option) + ": " + wanted.Error});
    }
    goal = QuantityGoal(quantity, wanted.Value).Value;
  }
  // Not const, because the parts and tolerances are moved out of it below.
  Parsed<ChosenPartList> chosen = ChooseParts(parts, eachOnce);
  if (!chosen.Ok()) return RefusalJson({std::string(PartsField(parts)), chosen.Error});

  DividerSettings settings;
  if (parts.Values) {
    // Each part's own tolerance, the one given filling in, as ohmpair-list.
    PartChoice own = ChoiceOf(parts);
    // An empty but present list marks the choice as own values, so no series tolerance steps in.
    // The parts themselves come from the stock passed beside it.
    own.Values.emplace();
    Parsed<std::vector<double>> each = PartTolerances(own, chosen.Value.Stock, tolerance);
    if (!each.Ok()) {
      const PartList& stock = chosen.Value.Stock;
      const std::size_t without = stock.WithoutTolerance();
      // If no part has a tolerance, the missing option is the likely cause and the tolerance field
      // is named. If just some lack one, the values field is named, with a count such as "1 of the
      // 12 part values has".
      if (without == stock.Ohms.size()) {
        return RefusalJson({"tolerance",
                            "--values needs --tolerance PCT in divider mode "
                            "(your own parts have no series tolerance)"});
      }
      return RefusalJson(
          {"values", ShownName(parts.ValuesName) + ": " + std::to_string(without) + " of the " +
                         std::to_string(stock.Ohms.size()) + " part values " +
                         (without == 1 ? "has" : "have") +
                         " no tolerance (give one on each line, or --tolerance PCT for the rest)"});
    }
    // Lined up with settings.Parts entry for entry, as PartTolerance expects. Parts is filled from
    // the same chosen list just below.
    settings.PartTolerances = std::move(each.Value);
    settings.Quantities = chosen.Value.Stock.Quantities;
  }
  const std::string warning = chosen.Value.Warning;
  // The chosen list's own Parts are spent after this, so later steps use settings.Parts. Its
  // Description is still needed by the writers.
  settings.Parts = std::move(chosen.Value.Parts);
  // Without a total the bound keeps the value it was set up with, whereas Bottom and Top are
  // simply left unset.
  if (total) settings.Bounds.Total = *total;
  settings.Bounds.Bottom = bottom;
  settings.Bounds.Top = top;
  settings.Best = best;
  // With own values the tolerances are held part by part and this common one is 0, which is also
  // the figure the answer then reports.
  settings.Tolerance = parts.Values ? 0.0 : ChosenTolerance(ChoiceOf(parts), tolerance).Value;
  settings.Regulator = vref.has_value();
  settings.Rank = rank;
  settings.Vin = vin;
  settings.Quantity = quantity;
  // One answer per ratio unless every scale is asked for, as ohmpair-list.
  if (!allScales) {
    // Needs the parts and the total bound in place, since the middle is worked out from them. With
    // all_scales the impedance stays unset.
    settings.Impedance = impedance.value_or(MiddleImpedance(settings.Parts, settings.Bounds.Total));
  }
  // Two resistors mean one in each arm, which the plain pair search covers. Arms then stays null,
  // and the code below takes that as the sign to search settings.Parts directly and to print
  // single values.
  if (resistors && *resistors > 2) settings.Arms = ArmsFor(settings.Parts, *resistors, kept);
  // A refusal about the bounds can name one field only: r2 if it was given, else r1, else total.
  const std::string boundsField = bottom ? "r2" : top ? "r1" : "total";
  const Parsed<std::vector<DividerAnswer>> answers =
      settings.Arms ? SolveDividerRanked(*settings.Arms, goal, settings.Bounds, settings.Best,
                                         settings.Tolerance, settings.Rank, settings.Stock(),
                                         settings.Impedance)
                    : SolveDividerRanked(settings.Parts, goal, settings.Bounds, settings.Best,
                                         settings.Tolerance, settings.Rank, settings.Stock(),
                                         settings.Impedance);
  // A failed search and an empty one both come here, and each way through this block ends in a
  // refusal, so the code after it has at least one answer to write.
  if (!answers.Ok() || answers.Value.empty()) {
    // ohmpair-list asks first whether any pair lies within the bounds, and
    // its refusal is the one to give. Answers found say yes without it,
    // which saves a second search of four parts at every key.
    const Parsed<std::vector<DividerAnswer>> probe =
        settings.Arms ? SolveNetworkDivider(*settings.Arms, RatioGoal(0.5).Value, settings.Bounds,
                                            1, settings.Tolerance, settings.Stock())
                      : SolveDivider(settings.Parts, RatioGoal(0.5).Value, settings.Bounds, 1,
                                     settings.Tolerance, settings.Stock());
    // The order of the three refusals counts: first that the bounds admit no pair whatever the
    // ratio, then the search's own error, and last that no pair suits this goal.
    if (!probe.Ok()) return RefusalJson({boundsField, probe.Error});
    if (!answers.Ok()) return RefusalJson({boundsField, answers.Error});
    return RefusalJson({boundsField, NoPairText(settings)});
  }

  Outputs outputs;
  // Adds nothing to the listings; it lives outside the loop because the note below is asked of it.
  const DividerWriter textWriter(settings, {ListFormat::Text, chosen.Value.Description});
  for (const auto& [format, out] :
       {std::pair{ListFormat::Text, &outputs.Text}, std::pair{ListFormat::Csv, &outputs.Csv},
        std::pair{ListFormat::Json, &outputs.Json}}) {
    // Each format gets its own writer over the same answers, so the listings agree in content and
    // order.
    const DividerWriter writer(settings, {format, chosen.Value.Description});
    writer.Begin(*out);
    writer.Append(*out, goal, answers.Value, true);
    writer.End(*out, true);
  }
  // The note ohmpair-list prints on stderr when even the best is no good;
  // it speaks of the nominal best, which the worst case may rank lower.
  std::string note;
  if (settings.Rank == DividerRank::Nominal) {
    note = textWriter.NoGoodAnswerNote(goal, answers.Value);
  } else {
    // Repeats the search for a single answer without the rank, because the list found above is in
    // worst-case order.
    const Parsed<std::vector<DividerAnswer>> nominal =
        settings.Arms
            ? SolveNetworkDivider(*settings.Arms, goal, settings.Bounds, 1, settings.Tolerance,
                                  settings.Stock(), settings.Impedance)
            : SolveDivider(settings.Parts, goal, settings.Bounds, 1, settings.Tolerance,
                           settings.Stock(), settings.Impedance);
    note = textWriter.NoGoodAnswerNote(goal, nominal.Value);
  }
  std::string list = "[";
  for (const DividerAnswer& a : answers.Value) {
    if (list.size() > 1) list += ',';
    list += '{';
    // The networks are passed only when arms tables were used; otherwise ArmFields gets null and
    // describes the one resistor by its ohms.
    ArmFields(list, "r1", settings.Arms ? &a.R1Network : nullptr, a.R1, settings);
    ArmFields(list, "r2", settings.Arms ? &a.R2Network : nullptr, a.R2, settings);
    NumberField(list, "r1_ohms", a.R1);
    NumberField(list, "r2_ohms", a.R2);
    NumberField(list, "ratio", a.Ratio);
    NumberField(list, "error", a.Error);
    NumberField(list, "error_percent", a.ErrorPercent);
    NumberField(list, "min_ratio", a.MinRatio);
    NumberField(list, "max_ratio", a.MaxRatio);
    // These four fields are present only when the answer carries an output voltage, so a reader
    // must not count on them.
    if (a.Vout) {
      NumberField(list, "vout", a.Vout->Wanted);
      NumberField(list, "actual_vout", a.Vout->Actual);
      NumberField(list, "min_vout", a.Vout->Min);
      NumberField(list, "max_vout", a.Vout->Max);
    }
    if (vin) {
      // A regulator's divider sits across the output, so the answer's actual output voltage is
      // used when there is one. In that case vin merely switches the power fields on, and its own
      // value is used only without an output voltage.
      const DividerPower power = PowerOf(a.R1, a.R2, a.Vout ? a.Vout->Actual : vin.value_or(0.0));
      NumberField(list, "current_amps", power.Current);
      NumberField(list, "r1_watts", power.R1Watts);
      NumberField(list, "r2_watts", power.R2Watts);
    }
    list += '}';
  }
  list += ']';
  return AnswerJson(FirstLine(outputs.Text), list, settings.Tolerance, outputs, note, warning);
}

// Uses the pair search and its ListWriter, not the solvers of the other modes, and keeps nothing
// between calls. The class is read first and a given series then overrides it, both the list of
// values and the tolerance.
std::string Pairs(const WebRequest& request) {
  ListSettings settings;
  double tolerance = 0.01;  // class 2's, the default
  if (const std::string text = Field(request, "class"); !text.empty()) {
    if (text != "1" && text != "2" && text != "3") {
      return RefusalJson({"class", "--class must be 1, 2 or 3, not " + QuotedInput(text)});
    }
    // The check above leaves just the texts "1", "2" and "3", so '2' - '0' gives 2 and the lookup
    // has a class to return.
    const ToleranceClass chosenClass = *ToleranceClassNumbered(text[0] - '0');
    settings.Series = SeriesOfClass(chosenClass);
    tolerance = ClassTolerance(chosenClass);
  }
  PartsQuestion parts;
  if (auto refused = ReadSeries(Field(request, "series"), parts)) return RefusalJson(*refused);
  if (parts.SeriesGiven) {
    // Takes the first series even of a union, which is harmless because a union is refused a few
    // lines below, before anything is searched.
    settings.Series = parts.Series.front();
    tolerance = UnionTolerance(parts.Series);
  }
  if (Field(request, "parallel") == "true") settings.Mode = Connection::Parallel;
  if (Field(request, "unsorted") == "true") settings.Sorted = false;
  // Series starts empty here, unlike in the other modes, so a size above 1 can only come from a
  // union in the request.
  if (parts.Series.size() > 1) {
    return RefusalJson({"series", "a union of series (" + SeriesUnionText(parts.Series) +
                                      ") works with --best, --resistors or --divider only"});
  }
  const Parsed<double> target = ReadPairTarget(Field(request, "target"));
  if (!target.Ok()) return RefusalJson({"target", target.Error});

  // Both are large: on the heap, not the module's small stack.
  const auto tables = std::make_unique<PreferredTables>();
  // The tables must be loaded before the writers below are made with them.
  LoadPreferredTables(*tables);
  const auto search = std::make_unique<SearchRecord>();
  SearchRecord& record = *search;
  Outputs outputs;
  for (const auto& [format, out] :
       {std::pair{ListFormat::Text, &outputs.Text}, std::pair{ListFormat::Csv, &outputs.Csv},
        std::pair{ListFormat::Json, &outputs.Json}}) {
    // A copy for each format, so that mode, series and sorting stay the same and the three
    // listings show the same matches.
    ListSettings each = settings;
    each.Format = format;
    ListWriter writer(each, *tables);
    writer.Begin(*out);
    // Add searches afresh for each format and refills the one record. The last round leaves the
    // matches that the loop below reads.
    writer.Add(*out, record, target.Value);
    writer.End(*out);
  }
  // The record holds the last search's list; the text has one line a row.
  std::string list = "[";
  std::size_t lineStart = 0;
  // Matches are numbered from 1. The loop walks them in step with the lines of the text listing,
  // so match r must be line r: the listing may have no heading above its rows, and each row must
  // end in a line break.
  for (int16_t r = 1; r <= record.MatchCount; ++r) {
    const MatchFigures f = FiguresAt(record, target.Value, settings.Mode, r);
    const std::size_t lineEnd = outputs.Text.find('\n', lineStart);
    if (list.size() > 1) list += ',';
    list += '{';
    NumberField(list, "first_ohms", f.First);
    NumberField(list, "second_ohms", f.Second);
    NumberField(list, "total_ohms", f.Total);
    NumberField(list, "error_ohms", f.Error);
    NumberField(list, "error_percent", f.ErrorPercent);
    StringField(list, "line",
                std::string_view(outputs.Text).substr(lineStart, lineEnd - lineStart));
    list += '}';
    // Steps over the line break to the start of the next row.
    lineStart = lineEnd + 1;
  }
  list += ']';
  std::string header;
  AppendTargetHeader(header, target.Value, settings.Series, settings.Mode);
  // Takes off the one character that ends the header, so the page gets it without a line end, as
  // FirstLine gives it in the other modes.
  header.pop_back();
  // Passes no note and no warning, so neither key appears in a pairs answer.
  return AnswerJson(header, list, tolerance, outputs);
}

}  // namespace

// Networks and dividers each have their own part of the cache, so switching between the two modes
// does not throw the other's tables away. An empty mode is refused like an unknown one.
std::string SolveWebRequest(const WebRequest& request, WebKept& kept) {
  const std::string mode = Field(request, "mode");
  if (mode == "networks") return Networks(request, kept.Network);
  if (mode == "divider") return Divider(request, kept.Arms);
  if (mode == "pairs") return Pairs(request);
  return RefusalJson({"mode", "mode must be networks, divider or pairs, not " + QuotedInput(mode)});
}

std::string WebDefaults() {
  // Every value is a string, in the form the request itself uses. Nothing links this text to the
  // code, so it must be edited along with the defaults in Networks, Divider and Pairs.
  return "{\"networks\":{\"series\":\"E48\",\"resistors\":\"2\",\"best\":\"10\",\"only\":\"any\","
         "\"range\":\"1..10M\"},"
         "\"divider\":{\"series\":\"E96\",\"best\":\"10\",\"total\":\"1k..1M\",\"resistors\":\"2\"}"
         ","
         "\"pairs\":{\"class\":\"2\",\"series\":\"E48\"}}";
}

std::string WebSeriesNames() {
  std::string out = "[";
  // The list is written out by hand, from the fewest values to the most. A new series has to be
  // added here and in the message of ReadSeries as well.
  for (const SeriesName series : {SeriesName::E3, SeriesName::E6, SeriesName::E12, SeriesName::E24,
                                  SeriesName::E48, SeriesName::E96, SeriesName::E192}) {
    if (out.size() > 1) out += ',';
    AppendJsonString(out, SeriesText(series));
  }
  out += ']';
  return out;
}

}  // namespace ohmpair
