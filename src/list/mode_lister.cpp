// The pair, network and divider listers, and the parts and solver a run builds once for them.
#include "list/mode_lister.h"

#include <memory>
#include <utility>
#include <vector>

#include "list/exact_settings.h"
#include "list/goal_reading.h"
#include "report/divider_output.h"
#include "report/network_note.h"
#include "report/network_output.h"
#include "report/parts_text.h"

namespace ohmpair {

// Turns one input item at a time into output bytes for three kinds of listing: pairs through the
// calculator's writer, networks, and dividers. Text goes through ReadGoal and then the mode's
// ListValue, so a value that has already been read can enter at ListValue directly. A failed read
// fills message and returns false before anything is written. MakeExactLister does the work that
// is needed once, gathering the parts and building the solver or divider settings, and moves the
// result into a lister that owns it; SharedLister only forwards to such a lister.
bool ModeLister::List(std::string_view text, bool first, std::string& out, std::string& message) {
  const Parsed<double> item = ReadGoal(options_, text);
  if (!item.Ok()) {
    message = item.Error;
    return false;
  }
  return ListValue(item.Value, first, out, message);
}

namespace {

// Lists the arguments in turn through the calculator's writer, which
// counts the targets it is given.
class SerialPairLister final : public ModeLister {
 public:
  // The tables must be loaded before writer_ is built from them. Members are built in the order
  // they are declared, whatever this list says, so state_ has to stay declared ahead of writer_.
  SerialPairLister(const ListOptions& options, const ListSettings& settings)
      : ModeLister(options), state_(Loaded()), writer_(settings, state_.Tables) {}

  void Begin(std::string& out) override { writer_.Begin(out); }
  bool ListValue(double value, bool, std::string& out, std::string&) override {
    writer_.Add(out, state_.Search, value);
    return true;
  }
  void End(bool, std::string& out) override { writer_.End(out); }

 private:
  static ListState Loaded() {
    ListState state;
    LoadPreferredTables(state.Tables);
    return state;
  }
  ListState state_;
  ListWriter writer_;
};

class NetworkLister final : public ModeLister {
 public:
  // writer_ comes last because it moves listing away after the other fields have read it. It is
  // given the member solver_, since the parameter has been moved from by then.
  NetworkLister(const ListOptions& options, NetworkSolver solver, NetworkListing listing)
      : ModeLister(options),
        solver_(std::move(solver)),
        best_(listing.Best),
        tolerance_(NetworkTolerance(options)),
        tolerances_(listing.Tolerances),
        rank_(listing.Rank),
        writer_(solver_, std::move(listing)) {}

  void Begin(std::string& out) override { writer_.Begin(out); }
  // Returns true even when it sets message: here the message is a note on a listed target, not a
  // failure.
  bool ListValue(double value, bool first, std::string& out, std::string& message) override {
    const std::vector<NetworkAnswer> answers =
        SolveRanked(solver_, tolerances_, value, best_, rank_);
    writer_.Append(out, value, answers, first);
    // Ranking by the worst case costs a second solve for the target, asking for one answer; the
    // nominal ranking reuses the answers just written.
    if (tolerance_) {
      // The note speaks of the nominal best, which the worst case may rank lower.
      message = rank_ == NetworkRank::Nominal
                    ? NoGoodNetworkNote(solver_, value, answers, *tolerance_)
                    : NoGoodNetworkNote(solver_, value, solver_.Solve(value, 1), *tolerance_);
    }
    return true;
  }
  void End(bool listedAny, std::string& out) override { writer_.End(out, listedAny); }

 private:
  NetworkSolver solver_;
  std::size_t best_;
  std::optional<double> tolerance_;
  BandTolerances tolerances_;
  NetworkRank rank_;
  NetworkWriter writer_;
};

class DividerLister final : public ModeLister {
 public:
  DividerLister(const ListOptions& options, DividerSettings settings, DividerListing listing)
      : ModeLister(options),
        settings_(std::move(settings)),
        writer_(settings_, std::move(listing)) {}

  void Begin(std::string& out) override { writer_.Begin(out); }
  // When Add returns false, message is replaced by the same text that MakeExactLister gives when
  // its probe finds no pair.
  bool ListValue(double value, bool first, std::string& out, std::string& message) override {
    if (writer_.Add(out, DividerGoalOf(Options(), value), first, &message)) return true;
    message = NoPairText(settings_);
    return false;
  }
  void End(bool listedAny, std::string& out) override { writer_.End(out, listedAny); }

 private:
  DividerSettings settings_;
  DividerWriter writer_;
};

class SharedLister final : public TargetLister {
 public:
  explicit SharedLister(ModeLister& shared) : shared_(shared) {}
  void Begin(std::string& out) override { shared_.Begin(out); }
  bool List(std::string_view text, bool first, std::string& out, std::string& message) override {
    return shared_.List(text, first, out, message);
  }
  void End(bool listedAny, std::string& out) override { shared_.End(listedAny, out); }

 private:
  // Not owned, so dropping one worker's handle leaves the lister to the others.
  ModeLister& shared_;
};

}  // namespace

std::unique_ptr<ModeLister> MakeSerialPairLister(const ListOptions& options,
                                                 const ListSettings& settings) {
  return std::make_unique<SerialPairLister>(options, settings);
}

std::unique_ptr<TargetLister> ShareLister(ModeLister& shared) {
  return std::make_unique<SharedLister>(shared);
}

ListerSetup MakeExactLister(const ListOptions& options) {
  ListerSetup setup;
  std::vector<double> unmatched;
  // Exclusions that hit no part are collected in unmatched and lead to a warning, not an error, so
  // the run goes on.
  Parsed<PartList> parts = ListParts(options, &unmatched);
  if (!parts.Ok()) {
    setup.Error = parts.Error;
    setup.Status = 2;
    return setup;
  }
  if (!unmatched.empty()) setup.Warning = UnmatchedExclusionsText(unmatched);
  // Counts just the exclusions that took effect: with three values excluded and one unmatched, 3 -
  // 1 = 2 is passed on.
  const std::string description =
      PartsDescription(options, options.Exclude.size() - unmatched.size());

  if (options.Kind == ListKind::Networks) {
    // The values and quantities are passed without a move because NetworkTolerances reads the part
    // list again below.
    Parsed<NetworkSolver> solver =
        NetworkSolver::Make(parts.Value.Ohms, NetworkSettings(options), parts.Value.Quantities);
    if (!solver.Ok()) {
      // More distinct values than the solver can name, or tables above the
      // memory budget: bad input, refused before anything is written.
      setup.Error = PartsRefusal(options, solver.Error);
      setup.Status = 2;
      return setup;
    }
    NetworkListing listing{options.Format, BestCount(options), description,
                           NetworkTolerances(options, parts.Value), NetworkRanking(options)};
    setup.Lister =
        std::make_unique<NetworkLister>(options, std::move(solver.Value), std::move(listing));
    return setup;
  }

  // Has to come before the moves below, which take the values and quantities out of the part list
  // it reads.
  Parsed<std::vector<double>> tolerances = DividerPartTolerances(options, parts.Value);
  if (!tolerances.Ok()) {
    setup.Error = tolerances.Error;
    setup.Status = 2;
    return setup;
  }
  DividerSettings settings;
  settings.Parts = std::move(parts.Value.Ohms);
  settings.Quantities = std::move(parts.Value.Quantities);
  settings.PartTolerances = std::move(tolerances.Value);
  settings.Bounds = DividerBoundsOf(options);
  settings.Best = static_cast<int>(BestCount(options));
  // With a file, the parts' own tolerances stand in for it.
  settings.Tolerance = settings.PartTolerances.empty() ? DividerTolerance(options) : 0.0;
  settings.Regulator = options.Vref.has_value();
  if (options.Rank == ListRank::Worst) settings.Rank = DividerRank::WorstCase;
  settings.Vin = options.Vin;
  settings.Quantity = options.Quantity;
  // The fallback is worked out from the parts and the total bounds, so both must be set before
  // this step.
  if (!options.AllScales) {
    settings.Impedance =
        options.Impedance.value_or(MiddleImpedance(settings.Parts, settings.Bounds.Total));
  }
  // An empty optional compares less than any number, so this is false when the option is absent,
  // and the dereference is reached only with a value. A count of 2 stays with the plain pair
  // solver; 3 builds the arms.
  if (options.Resistors > 2) {
    settings.Arms = std::make_shared<const DividerArms>(settings.Parts, *options.Resistors);
  }
  // Whether any pair lies within the bounds does not depend on the goal:
  // asked once, before anything is written.
  const Parsed<std::vector<DividerAnswer>> probe =
      settings.Arms ? SolveNetworkDivider(*settings.Arms, RatioGoal(0.5).Value, settings.Bounds, 1,
                                          settings.Tolerance, settings.Stock())
                    : SolveDivider(settings.Parts, RatioGoal(0.5).Value, settings.Bounds, 1,
                                   settings.Tolerance, settings.Stock());
  if (!probe.Ok()) {
    setup.Error = probe.Error;
    setup.Status = 2;
    return setup;
  }
  // The solver succeeded but found nothing within the bounds, hence status 1 and not 2. The
  // settings are still whole here; they move into the lister only after this check.
  if (probe.Value.empty()) {
    setup.Error = NoPairText(settings);
    setup.Status = 1;
    return setup;
  }
  setup.Lister = std::make_unique<DividerLister>(options, std::move(settings),
                                                 DividerListing{options.Format, description});
  return setup;
}

}  // namespace ohmpair
