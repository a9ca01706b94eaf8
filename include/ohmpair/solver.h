// The public exact solvers: the best networks of up to four resistors, and divider pairs.
#pragma once

// The exact solvers: the best networks of one to four resistors for a
// target resistance, and the best divider pair for a ratio or for a
// regulator's output voltage, over the parts a series (or a union such as
// "E96+E24") or the caller's own values give. Exact means no allowed
// network or pair is closer than the first answer; the answers come best
// first.

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair {

// An inclusive interval of ohms.
struct OhmsInterval {
  double min_ohms = 0.0;
  double max_ohms = 0.0;
};

// The part values when nothing narrower is asked for: 1 ohm to 10 Mohm.
inline constexpr OhmsInterval default_part_range{1.0, 1e7};
// The widest a part range may be: 1 milliohm to 1 teraohm.
inline constexpr double lowest_part_ohms = 1e-3;
inline constexpr double highest_part_ohms = 1e12;

// Where the parts come from, for either solver.
struct PartOptions {
  // One series or several joined by '+' ("E24", "e96+E24"); E3, E6, E12,
  // E24, E48, E96 and E192.
  std::string series;
  // The caller's own part values in ohms, in any order, used in place of
  // the series (each may be used as often as a network needs it).
  std::optional<std::vector<double>> values;
  // Values to leave out; one matching no part is no error.
  std::vector<double> exclude;
  // Part values outside it are not used. Both ends must lie within
  // lowest_part_ohms to highest_part_ohms, so that no total overflows.
  OhmsInterval range = default_part_range;
  // What the stock says of each own value, beside values (each list empty,
  // or one entry per value): its tolerance in percent, and how many there
  // are. No network or divider uses a value more often than its quantity;
  // a value given twice is one part whose quantities add up (no limit if
  // either has none) and whose tolerance is the wider (none unless both
  // have one). A divider's worst case takes each part's own tolerance,
  // tolerance_percent filling in for those without one. A quantity of 0
  // leaves the value out.
  std::vector<std::optional<double>> tolerance_percents;
  std::vector<std::optional<unsigned>> quantities;
  // A value without a quantity counts as one part (a drawer of measured
  // resistors), not as many as a network needs.
  bool each_once = false;
};

// A values file's text, read as ohmpair-list reads --values FILE (one value
// a line with an optional tolerance and quantity, "4k7 1% x2", or a CSV or
// tab-separated table with a header naming the columns value, tolerance
// and quantity), into parts: its values, tolerances and quantities replace
// those there. name stands for the file in messages. Throws
// std::invalid_argument with ohmpair-list's message ("stock.txt: line 3:
// 'x1.5' is not a quantity ...").
void read_stock(std::string_view text, PartOptions& parts, std::string_view name = "values");

// Which networks may answer. A single resistor is both kinds.
enum class Only { any, series, parallel };

// The most answers either solver gives for one goal.
inline constexpr int most_answers = 100000;

// How networks are ranked: by |target - total|, or by the worst error over
// the band, max(|target - min_ohms|, |target - max_ohms|).
enum class Rank { nominal, worst };

struct NetworkOptions {
  PartOptions parts = {"E48", std::nullopt, {}, default_part_range, {}, {}, false};
  int resistors = 2;  // at most this many, 1 to 4
  int best = 10;      // how many answers, 1 to most_answers
  Only only = Only::any;
  // How far each part may be off, in percent, for the bands. Without it
  // each part's own series' IEC tolerance (as for dividers; in a union the
  // tighter of two series that share a value, since it can be had so);
  // own values without it are taken as exact.
  std::optional<double> tolerance_percent;
  Rank rank = Rank::nominal;
};

// One network, with the figures ohmpair-list prints for it.
struct NetworkRow {
  // Each value in ohms in shortest round-trip form, " + " for series,
  // " || " for parallel, parentheses around an operand that is a join of
  // the other kind: "1000 + (2200 || 4700)". Evaluated as written (groups
  // first, each join left to right, parallel as x * y / (x + y)) it gives
  // total_ohms exactly.
  std::string network;
  std::vector<double> values;  // in the order the text names them
  int resistors = 0;
  double total_ohms = 0.0;
  double error_ohms = 0.0;     // target minus total
  double error_percent = 0.0;  // error_ohms x 100 / target
  // The band: the total with every part at the low end of its tolerance,
  // and with every part at the high end, each value v taken as v x (1 - t)
  // and v x (1 + t) and the text evaluated as written.
  double min_ohms = 0.0;
  double max_ohms = 0.0;
};

// The accepted network targets, in ohms, both ends included.
inline constexpr double lowest_network_target = 0.1;
inline constexpr double highest_network_target = 1e9;

// The `best` networks of one to options.resistors parts closest to target,
// in order of |error|, then fewer resistors first (with Rank::worst in
// order of the worst error over the band, then so; exactly, too). Every series-parallel
// shape counts (for four resistors ten of them, (a + b) || (c + d) among
// them); values may repeat; a network is never listed twice with its
// operands reordered or regrouped. Fewer answers only when fewer distinct
// networks exist. A text target is read as read_target() reads it
// ("4k7", "0.47", "1000M"), within lowest_network_target to
// highest_network_target.
// Throws std::invalid_argument, with ohmpair-list's message, for a target
// out of range or unreadable, a series name it does not know, a part range
// that is empty or leaves no part, a bad own value, resistors outside 1..4,
// best outside 1..most_answers, a tolerance outside 0 to below 100 %, or
// so many parts that the tables three or
// four resistors need would take more than 1 GiB (the message names the
// part count and the memory).
std::vector<NetworkRow> networks(double target, const NetworkOptions& options = {});
std::vector<NetworkRow> networks(std::string_view target, const NetworkOptions& options = {});
// The same for many targets, a list of rows each, in their order. The
// tables of two-resistor networks that three and four resistors need are
// built once here, not once a target: with E96 that is most of a call's
// time. Every target is checked before any is solved.
std::vector<std::vector<NetworkRow>> networks(const std::vector<double>& targets,
                                              const NetworkOptions& options = {});

// R1 + R2 when nothing narrower is asked for: 1 kohm to 1 Mohm.
inline constexpr OhmsInterval default_divider_total{1e3, 1e6};

struct DividerOptions {
  PartOptions parts = {"E96", std::nullopt, {}, default_part_range, {}, {}, false};
  // Bounds R1 + R2. A max_ohms of infinity leaves it open above, a
  // min_ohms of the least positive double open below.
  OhmsInterval total = default_divider_total;
  // Bounds R2, the bottom resistor, when a data sheet fixes it; open ends
  // as for total.
  std::optional<OhmsInterval> r2;
  // How far each part may be off, in percent (1 is 1 %), for the worst
  // case. Without it the IEC tolerance of the series (E3 and E6 20 %, E12
  // 10 %, E24 5 %, E48 2 %, E96 1 %, E192 0.5 %; a union its widest
  // member's); with own values it must be given.
  std::optional<double> tolerance_percent;
  int best = 10;  // how many answers, 1 to most_answers
  // The input voltage, above 0: with it the rows carry current_amps,
  // r1_watts and r2_watts. A regulator's feedback divider has the output
  // across it, so feedback() takes their figures from actual_vout.
  std::optional<double> vin;
  // Bounds R1, the top (or feedback) resistor; open ends as for total.
  std::optional<OhmsInterval> r1;
  // Each distinct ratio (or gain, or R1 / R2) is answered once, by the pair
  // of its scales (1k02/340R, 10k2/3k4, 102k/34k) whose R1 + R2 lies
  // nearest impedance_ohms on a log scale: by default the geometric middle
  // of total, its ends cut to what two parts can sum to. all_scales lists
  // every scale instead, as ohmpair-list --all-scales does.
  std::optional<double> impedance_ohms;
  bool all_scales = false;
  // For feedback() alone: the reference's own tolerance in percent, which
  // widens min_vout and max_vout (the lowest reference over the highest
  // ratio, the highest over the lowest).
  std::optional<double> vref_tolerance_percent;
  // Rank::worst ranks by the worst error over the band (of the ratio, the
  // gain or R1 / R2), max(|wanted - min|, |wanted - max|), then as
  // Rank::nominal; exactly.
  Rank rank = Rank::nominal;
  // How many parts the two arms may use in all, 2 to 4: above 2 each arm
  // may be a series-parallel network (R1 = a + b with R2 = c, ...), and
  // r1_ohms and r2_ohms are the arms' totals, r1_network and r2_network
  // their text. Ties in the error go to fewer parts; quantities hold for
  // both arms together; Rank::worst ranks by the arms' band.
  int resistors = 2;
};

// Volts from min_volts to max_volts, both included.
struct VoltsInterval {
  double min_volts = 0.0;
  double max_volts = 0.0;
};

// One divider: R1 from the input to the output, R2 from the output to
// ground, so the ratio Vout / Vin is R2 / (R1 + R2).
struct DividerRow {
  double r1_ohms = 0.0;
  double r2_ohms = 0.0;
  double actual_ratio = 0.0;
  double error = 0.0;          // wanted minus actual ratio
  double error_percent = 0.0;  // error x 100 / wanted
  // The ratio with each part at an end of its tolerance: R2 low with R1
  // high gives the lowest, the reverse the highest.
  double min_ratio = 0.0;
  double max_ratio = 0.0;
  // With vin: the current through R1 and R2, vin (for feedback(),
  // actual_vout) / (r1_ohms + r2_ohms), and the power in each, current^2 x R.
  std::optional<double> current_amps;
  std::optional<double> r1_watts;
  std::optional<double> r2_watts;
  // With resistors above 2: each arm's network as networks() writes it
  // ("1000 + (2200 || 4700)"); empty for two resistors.
  std::string r1_network;
  std::string r2_network;
};

// A regulator's feedback divider, Vout = Vref x (1 + R1 / R2): the ratio
// is Vref / Vout, and the voltages come with it.
struct FeedbackRow : DividerRow {
  double vout = 0.0;  // wanted
  double actual_vout = 0.0;
  double min_vout = 0.0;  // at max_ratio
  double max_vout = 0.0;  // at min_ratio
  // The output's own error, wanted minus actual_vout, and that x 100 /
  // vout. Its sign is the opposite of the ratio's error.
  double vout_error = 0.0;
  double vout_error_percent = 0.0;
};

// The `best` pairs from the parts closest to ratio (strictly between 0 and
// 1), best first by |error|, then the smaller R1 + R2: exactly what trying
// every pair within the bounds gives (one pair per distinct ratio unless
// all_scales); R1 and R2 may be the same value. A
// text ratio may be a decimal or a fraction ("0.25", "1/3", "0.8/3.3").
// Bounds that leave no pair give an empty list, not an error.
// Throws std::invalid_argument, with ohmpair-list's message, for a ratio
// out of range or unreadable, a bound that is empty, a tolerance outside
// 0 to below 100 %, own values without a tolerance, best outside
// 1..most_answers, a vin that is not above 0 and finite, an impedance_ohms
// that is not finite and positive or given with all_scales,
// vref_tolerance_percent given (it is feedback()'s), and the part errors of
// networks().
std::vector<DividerRow> divider(double ratio, const DividerOptions& options = {});
std::vector<DividerRow> divider(std::string_view ratio, const DividerOptions& options = {});

// The same for an output voltage vout from a reference vref (vout > vref >
// 0), in volts; as text "3.3", "3.3V", "3V3" or "800mV".
std::vector<FeedbackRow> feedback(double vout, double vref, const DividerOptions& options = {});
std::vector<FeedbackRow> feedback(std::string_view vout, std::string_view vref,
                                  const DividerOptions& options = {});
// The same with the reference anywhere within vref, as a data sheet gives
// its limits: min_vout and max_vout take the lowest and the highest, and
// the middle, (min + max) / 2, is the nominal reference for the ratio and
// actual_vout. Not with vref_tolerance_percent, which says the same.
std::vector<FeedbackRow> feedback(double vout, VoltsInterval vref,
                                  const DividerOptions& options = {});

// An amplifier's two resistors, R1 the feedback: a non-inverting gain is
// 1 + R1 / R2 (R2 to ground), an inverting one R1 / R2 (R2 the input).
struct GainRow {
  double r1_ohms = 0.0;
  double r2_ohms = 0.0;
  double actual_gain = 0.0;
  double error = 0.0;          // wanted minus actual gain
  double error_percent = 0.0;  // error x 100 / wanted
  // The gain with R1 low and R2 high at their tolerance, and the reverse.
  double min_gain = 0.0;
  double max_gain = 0.0;
  std::string r1_network;  // as DividerRow's
  std::string r2_network;
};

// Two resistors whose ratio R1 / R2 is asked for.
struct ResistorRatioRow {
  double r1_ohms = 0.0;
  double r2_ohms = 0.0;
  double actual_r1_r2 = 0.0;
  double error = 0.0;          // wanted minus actual R1 / R2
  double error_percent = 0.0;  // error x 100 / wanted
  double min_r1_r2 = 0.0;      // R1 low, R2 high
  double max_r1_r2 = 0.0;      // R1 high, R2 low
  std::string r1_network;      // as DividerRow's
  std::string r2_network;
};

// The `best` pairs for a non-inverting gain (above 1), an inverting gain
// or an R1 / R2 (above 0), best first by |wanted - actual| of that
// quantity, then the smaller R1 + R2, then the smaller R1: exactly what
// trying every pair within the bounds gives. As text a decimal or a
// fraction ("10", "47/4.7"). Options and errors as for divider().
std::vector<GainRow> gain(double gain, const DividerOptions& options = {});
std::vector<GainRow> gain(std::string_view gain, const DividerOptions& options = {});
std::vector<GainRow> inverting_gain(double gain, const DividerOptions& options = {});
std::vector<GainRow> inverting_gain(std::string_view gain, const DividerOptions& options = {});
std::vector<ResistorRatioRow> resistor_ratio(double ratio, const DividerOptions& options = {});
std::vector<ResistorRatioRow> resistor_ratio(std::string_view ratio,
                                             const DividerOptions& options = {});

// The options' notations, as ohmpair-list reads them, for front ends that
// take text where a number goes. Each throws std::invalid_argument with
// ohmpair-list's message (without the option's name) for text it refuses.

// A network target, "4k7", "0.47" or "1G", within lowest_network_target to
// highest_network_target.
double read_network_target(std::string_view text);
// A part value of any positive size, as --values and --exclude read one:
// "4k7", "4.7k", "470R", "2M2", "0.22".
double read_resistance(std::string_view text);
// Part values joined by commas, as --exclude takes them: "4k7,10k".
std::vector<double> read_resistances(std::string_view text);
// "MIN..MAX" as --range, --total and --r2 take it; an end left out ("10..",
// "..1M") is open's.
OhmsInterval read_ohms_range(std::string_view text, OhmsInterval open);
// "1", "0.5" or "5%", in percent as tolerance_percent takes it.
double read_tolerance_percent(std::string_view text);
// A voltage in volts: "3.3", "3.3V", "3V3" or "800mV".
double read_voltage(std::string_view text);
// A ratio: "0.25" or "1/3", strictly between 0 and 1.
double read_ratio(std::string_view text);

// What a call stopped by a CancelScope's flag throws.
class Cancelled : public std::runtime_error {
 public:
  Cancelled() : std::runtime_error("cancelled") {}
};

// Stopping a long call from another thread: while a CancelScope lives on a
// thread, the solver calls made on that thread look at its flag between
// targets and between their steps and throw Cancelled once it is set. A
// table being built is finished first and kept for later calls, never
// left half made. Scopes nest; the innermost flag counts.
class CancelScope {
 public:
  explicit CancelScope(const std::atomic<bool>& flag);
  ~CancelScope();
  CancelScope(const CancelScope&) = delete;
  CancelScope& operator=(const CancelScope&) = delete;

 private:
  const std::atomic<bool>* outer_;
};

}  // namespace ohmpair
