// The Python face of the public library: the same calls, the same rows, the same messages.
// The rows are values (equal, hashable, unpackable), a number or ohmpair-list's text goes wherever
// a number goes, and the library's std::invalid_argument is raised as ValueError (pybind11's own
// translation) with ohmpair-list's messages. The solvers run without the GIL, and a call from the
// main thread stays open to Ctrl-C.
#include <Python.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ohmpair/ohmpair.h"
#include "python_arguments.h"
#include "python_compute.h"
#include "python_rows.h"

namespace py = pybind11;

namespace {

using namespace ohmpair_python;  // NOLINT(google-build-using-namespace)

// --- The calls --------------------------------------------------------------

// A pair list's own series is one decade of mantissas, each standing for
// itself in every decade; `series` may still be such a list, as it was.
std::vector<ohmpair::Pair> Pairs(const py::object& target, const py::object& series,
                                 const py::object& parallel, const py::object& ordered,
                                 const py::object& mantissas) {
  // The flags are read before anything else, and Flag takes a real bool alone, so parallel=1
  // raises TypeError instead of passing for True.
  const bool inParallel = Flag(parallel, "parallel");
  const bool inOrder = Flag(ordered, "ordered");
  py::object own = mantissas;
  // Without mantissas=, a series that is no text is taken as the mantissas. Bytes would pass the
  // iterable test and yield their byte codes as numbers, so they are refused by name; None and a
  // bare number are not iterable and are refused as well.
  if (own.is_none() && !IsText(series)) {
    if (!py::isinstance<py::iterable>(series) || PyBytes_Check(series.ptr())) {
      WrongType("series", "a series name such as 'E48' or a list of mantissas", series);
    }
    // From here on own alone decides which kind of series is used. When mantissas= was given,
    // series is never looked at, so its default "E48" does no harm.
    own = series;
  }
  // One of name and values carries the series: with own mantissas the name stays empty and is not
  // used, otherwise values is nullopt. Both are plain C++ data, because run may not touch a Python
  // object once it has let go of the GIL.
  const std::string name = own.is_none() ? Text(series) : std::string();
  const std::optional<std::vector<double>> values =
      own.is_none() ? std::nullopt : std::optional(OhmsList(own, "mantissas"));
  // The goal is a double or a std::string, and the library's overload is chosen by that type. The
  // argument is converted before the body starts, so Number and Text still run under the GIL. The
  // release ends with the scope, by return or by exception, so the lock is held again when the
  // rows or an error are turned into Python objects.
  const auto run = [&](auto goal) {
    const py::gil_scoped_release unlocked;
    return values ? ohmpair::pairs(goal, *values, inParallel, inOrder)
                  : ohmpair::pairs(goal, name, inParallel, inOrder);
  };
  // A goal that is neither number nor text falls through to WrongType, which throws, so no return
  // is needed after it.
  if (IsNumber(target)) return run(Number(target));
  if (IsText(target)) return run(Text(target));
  WrongType("target", "a number of ohms or a text such as '4k7'", target);
}

// Takes the series from one of two arguments: a name as text, or mantissas given either by keyword
// or as a list in the place of the name.
std::vector<double> Series(const py::object& name, const py::object& mantissas) {
  // A text in the first place is read as a series name, so mantissas written as a text need the
  // keyword: series(mantissas="4k7,10k").
  if (IsText(name) && mantissas.is_none()) return ohmpair::series(Text(name));
  const py::object own = mantissas.is_none() ? name : mantissas;
  // Two mistakes meet here. series() leaves own as None, and series("E12", [1, 2.2]) gives both
  // arguments, which the second half catches. A lone list in the first place passes, since
  // mantissas is None then.
  if (own.is_none() || (!mantissas.is_none() && !name.is_none())) {
    throw py::type_error("series() takes a series name or mantissas=, one of them");
  }
  return ohmpair::series(OhmsList(own, "mantissas"));
}

// Reads the options once and then tells three shapes of target apart: a number or a text gives one
// list of rows, an iterable gives a list of such lists. The result type differs between these,
// which is why the function returns a py::object and casts for itself.
py::object Networks(const py::object& target, const py::object& resistors, const py::object& best,
                    const py::object& series, const py::object& values, const py::object& exclude,
                    const py::object& range, const py::object& only, const py::object& tolerances,
                    const py::object& quantities, const py::object& eachOnce,
                    const py::object& tolerance, const py::object& rank) {
  // Each option set below is overwritten with what the call passed, so the defaults a Python
  // caller sees are those in the m.def of networks, not the ones in NetworkOptions.
  ohmpair::NetworkOptions options;
  // The braces build a StockArgs by position, tolerances, quantities, each_once. All three are
  // plain Python objects, so a swapped pair would still compile.
  options.parts = Parts(series, values, exclude, range, {tolerances, quantities, eachOnce});
  options.resistors = WholeNumber(resistors, "resistors");
  options.best = WholeNumber(best, "best");
  options.only = OnlyOf(only);
  options.tolerance_percent = PercentOrNone(tolerance, "tolerance");
  options.rank = RankOf(rank);
  if (IsNumber(target)) {
    // t is converted while the lambda is being built, with the GIL held. [=] copies just what the
    // body names, here options, so no Python object travels into the computation; the cast to
    // Python rows stays outside for the same reason.
    return py::cast(Compute([=, t = Number(target)] { return ohmpair::networks(t, options); }));
  }
  if (IsText(target)) {
    return py::cast(Compute([=, t = Text(target)] { return ohmpair::networks(t, options); }));
  }
  constexpr const char* kTakes = "a number of ohms, a text such as '4k7' or a list of them";
  // A text never gets here, which matters because a str is iterable too and would be taken apart
  // into characters. Bytes are refused because their items are ints and would pass for targets.
  if (!py::isinstance<py::iterable>(target) || PyBytes_Check(target.ptr())) {
    WrongType("target", kTakes, target);
  }
  // The whole list is converted before any search starts, so a bad item at the end costs no
  // computing time. An empty iterable leaves targets empty and goes to the library like that.
  std::vector<double> targets;
  for (const py::handle item : target) {
    if (IsNumber(item)) {
      targets.push_back(Number(item));
    } else if (IsText(item)) {
      // Texts are read here because the list goes to the library as doubles. A list may therefore
      // mix both kinds: [4700, "4k7"] becomes two equal targets.
      targets.push_back(ohmpair::read_network_target(Text(item)));
    } else {
      // The item is passed, not the list, so the message names the type that did not fit: for
      // [100, None] it ends in "not NoneType".
      WrongType("target", kTakes, item);
    }
  }
  // One call for the whole list, so the result holds the rows target by target and the options are
  // copied once.
  return py::cast(Compute([=] { return ohmpair::networks(targets, options); }));
}

// Turns the keywords shared by the divider, gain, ratio and feedback calls into the library's
// options. The parameters are nearly all of one type, so the compiler won't notice two swapped
// arguments; keep the order in step with the callers and with dividerArgs.
ohmpair::DividerOptions DividerOptionsOf(const py::object& series, const py::object& total,
                                         const py::object& best, const py::object& values,
                                         const py::object& exclude, const py::object& range,
                                         const py::object& r2, const py::object& tolerance,
                                         const py::object& vin, const StockArgs& stock,
                                         const py::object& r1, const py::object& impedance,
                                         const py::object& allScales, const py::object& rank,
                                         const py::object& resistors) {
  ohmpair::DividerOptions options;
  options.parts = Parts(series, values, exclude, range, stock);
  // With kNoLimit as the open interval, a None end means no bound, unlike range in Parts, where it
  // means the default part range. None for the whole of total is refused by Range, while r2 and r1
  // may be None and then keep the option as it was built.
  options.total = Range(total, "total", kNoLimit);
  if (!r2.is_none()) options.r2 = Range(r2, "r2", kNoLimit);
  if (!r1.is_none()) options.r1 = Range(r1, "r1", kNoLimit);
  options.tolerance_percent = PercentOrNone(tolerance, "tolerance");
  options.best = WholeNumber(best, "best");
  // A text is read with its unit, so "12V" and 12 give the same volts. None leaves options.vin
  // untouched, which is how a call without an input voltage is told from one with 0.
  if (IsText(vin)) {
    options.vin = ReadNamed("vin", [&] { return ohmpair::read_voltage(Text(vin)); });
  } else if (IsNumber(vin)) {
    options.vin = Number(vin);
  } else if (!vin.is_none()) {
    WrongType("vin", "a number of volts, a text such as '12V' or None", vin);
  }
  // The same three ways as vin, but read as ohms: "10k" and 10000 are the same wish, and None
  // leaves the choice of scale to the library.
  if (IsText(impedance)) {
    options.impedance_ohms =
        ReadNamed("impedance", [&] { return ohmpair::read_resistance(Text(impedance)); });
  } else if (IsNumber(impedance)) {
    options.impedance_ohms = Number(impedance);
  } else if (!impedance.is_none()) {
    WrongType("impedance", "a number of ohms, a text such as '10k' or None", impedance);
  }
  // The type is tested first because pybind11's cast to bool is lenient: None would quietly become
  // false and other objects would be asked for their truth value.
  if (!py::isinstance<py::bool_>(allScales)) WrongType("all_scales", "True or False", allScales);
  options.all_scales = allScales.cast<bool>();
  options.rank = RankOf(rank);
  options.resistors = WholeNumber(resistors, "resistors");
  return options;
}

// Checks the options before the ratio, so when both are wrong the option's error is the one
// raised.
std::vector<ohmpair::DividerRow> Divider(const py::object& ratio, const py::object& series,
                                         const py::object& total, const py::object& best,
                                         const py::object& values, const py::object& exclude,
                                         const py::object& range, const py::object& r2,
                                         const py::object& tolerance, const py::object& vin,
                                         const py::object& tolerances, const py::object& quantities,
                                         const py::object& eachOnce, const py::object& r1,
                                         const py::object& impedance, const py::object& allScales,
                                         const py::object& rank, const py::object& resistors) {
  // The arguments go by position and not in the order of Divider's own parameters: the stock
  // triple moves into one StockArgs after vin, and r1 follows it.
  const ohmpair::DividerOptions options = DividerOptionsOf(
      series, total, best, values, exclude, range, r2, tolerance, vin,
      {tolerances, quantities, eachOnce}, r1, impedance, allScales, rank, resistors);
  if (IsNumber(ratio)) {
    // options is copied into the closure along with r, so the computation works on its own data
    // and not on this call's arguments.
    return Compute([=, r = Number(ratio)] { return ohmpair::divider(r, options); });
  }
  // A text is handed on unread, so "1/3" is parsed by the library and its errors come from there.
  if (IsText(ratio)) return Compute([=, r = Text(ratio)] { return ohmpair::divider(r, options); });
  WrongType("ratio", "a number or a text such as '0.25' or '1/3'", ratio);
}

// gain(), inverting_gain() and resistor_ratio(): a goal as a number or a
// text, then the divider's keywords. Solve is one of the library's
// overload sets, taken as a callable of (goal, options).
template <class Row, class Solve>
std::function<std::vector<Row>(
    const py::object&, const py::object&, const py::object&, const py::object&, const py::object&,
    const py::object&, const py::object&, const py::object&, const py::object&, const py::object&,
    const py::object&, const py::object&, const py::object&, const py::object&, const py::object&,
    const py::object&, const py::object&, const py::object&)>
PairGoalFunction(const char* name, Solve solve) {
  // The closure outlives this call, since the module keeps it as the function's body, so name and
  // solve are captured by value. name is a bare pointer and must point to something lasting, such
  // as the string literals passed below. Row can't be deduced from the arguments and is named by
  // the caller.
  return [name, solve](
             const py::object& goal, const py::object& series, const py::object& total,
             const py::object& best, const py::object& values, const py::object& exclude,
             const py::object& range, const py::object& r2, const py::object& tolerance,
             const py::object& vin, const py::object& tolerances, const py::object& quantities,
             const py::object& eachOnce, const py::object& r1, const py::object& impedance,
             const py::object& allScales, const py::object& rank, const py::object& resistors) {
    // The same reading as in Divider, so a keyword behaves alike in all these calls. A new keyword
    // has to be added to the std::function signature, this parameter list, DividerOptionsOf, the
    // other callers and dividerArgs.
    const ohmpair::DividerOptions options = DividerOptionsOf(
        series, total, best, values, exclude, range, r2, tolerance, vin,
        {tolerances, quantities, eachOnce}, r1, impedance, allScales, rank, resistors);
    if (IsNumber(goal)) {
      // solve is a generic callable, and the double picks the library's numeric overload.
      return Compute([=, g = Number(goal)] { return solve(g, options); });
    }
    if (IsText(goal)) {
      // g is a std::string owned by the closure, and the view is made inside the body, so it
      // points at that copy and stays valid throughout the solve. A view captured in place of the
      // string would point at a temporary that is already gone.
      return Compute([=, g = Text(goal)] { return solve(std::string_view(g), options); });
    }
    WrongType(name, "a number or a text such as '10' or '47/4.7'", goal);
  };
}

// A voltage as the caller gave it: a number, or a text such as "800mV".
std::string VoltageText(const py::handle& volts, const char* name) {
  // A text passes unchanged and unchecked; whether it is a voltage is found out by whoever parses
  // it.
  if (IsText(volts)) return Text(volts);
  if (!IsNumber(volts))
    WrongType(name, "a number of volts or a text such as '3.3V' or '800mV'", volts);
  // Python's repr writes the shortest digits that read back as the same double, so the detour
  // through text loses nothing: 3.3 gives "3.3" and the int 5 gives "5.0". std::to_string would
  // cut to six decimals.
  return py::repr(py::float_(Number(volts))).cast<std::string>();
}

// Gives the voltage as a double. Numbers leave at once, so VoltageText is used here for its other
// two outcomes: the text itself, or the TypeError for something that is neither.
double Volts(const py::handle& volts, const char* name) {
  if (IsNumber(volts)) return Number(volts);
  const std::string text = VoltageText(volts, name);
  return ReadNamed(name, [&] { return ohmpair::read_voltage(text); });
}

// A reference's limits, (min, max) or "MIN..MAX", or nothing for one voltage.
std::optional<ohmpair::VoltsInterval> VoltsRange(const py::object& vref) {
  if (IsText(vref)) {
    const std::string text = Text(vref);
    // For "3.2..3.4" the dots are found at index 3, so the ends are "3.2" and, from index 5,
    // "3.4". A text without ".." is one voltage and is left to the caller, unparsed.
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) return std::nullopt;
    // Volts takes Python objects, so the halves are wrapped as str again. Each may carry its own
    // unit, as in "790mV..0.81V".
    return ohmpair::VoltsInterval{Volts(py::str(text.substr(0, dots)), "vref"),
                                  Volts(py::str(text.substr(dots + 2)), "vref")};
  }
  // nullopt here means "not a pair", not "valid": a number goes on to Feedback's other branches,
  // and a wrong type is refused there by VoltageText.
  if (!py::isinstance<py::tuple>(vref) && !py::isinstance<py::list>(vref)) return std::nullopt;
  const py::sequence ends = vref;
  // The length is checked before the ends are indexed. Their order is not looked at here; the
  // interval goes to the library as given.
  if (ends.size() != 2) WrongType("vref", "volts, or (min, max) volts", vref);
  return ohmpair::VoltsInterval{Volts(ends[0], "vref"), Volts(ends[1], "vref")};
}

// Numbers go to the library as numbers; with a text among them both go as
// text, so "800mV" and 3.3 can be mixed.
std::vector<ohmpair::FeedbackRow> Feedback(
    const py::object& vout, const py::object& vref, const py::object& series,
    const py::object& total, const py::object& best, const py::object& values,
    const py::object& exclude, const py::object& range, const py::object& r2,
    const py::object& tolerance, const py::object& vin, const py::object& tolerances,
    const py::object& quantities, const py::object& eachOnce, const py::object& r1,
    const py::object& impedance, const py::object& allScales, const py::object& rank,
    const py::object& resistors, const py::object& vrefTolerance) {
  // Not const as in Divider, because the reference's tolerance, which only feedback takes, is
  // added on the next line.
  ohmpair::DividerOptions options = DividerOptionsOf(
      series, total, best, values, exclude, range, r2, tolerance, vin,
      {tolerances, quantities, eachOnce}, r1, impedance, allScales, rank, resistors);
  options.vref_tolerance_percent = PercentOrNone(vrefTolerance, "vref_tolerance");
  // Limits are tried first, because a text with ".." would otherwise go to the library as a single
  // voltage. The interval holds doubles, so vout is read to a double as well, whatever form it
  // came in.
  if (const std::optional<ohmpair::VoltsInterval> limits = VoltsRange(vref)) {
    return Compute([=, out = Volts(vout, "vout"), ref = *limits] {
      return ohmpair::feedback(out, ref, options);
    });
  }
  // Two numbers skip the text form entirely. One text among them is enough to take the last branch
  // instead.
  if (IsNumber(vout) && IsNumber(vref)) {
    return Compute([=, out = Number(vout), ref = Number(vref)] {
      return ohmpair::feedback(out, ref, options);
    });
  }
  // vout=5 with vref="800mV" arrives as "5.0" and "800mV". This is also where a vout or vref of a
  // wrong type is refused, since VoltageText raises for it.
  return Compute([=, out = VoltageText(vout, "vout"), ref = VoltageText(vref, "vref")] {
    return ohmpair::feedback(out, ref, options);
  });
}

// The order has to match the field names given to RowValue for Pair, so that astuple() and the
// row's own unpacking agree.
py::tuple PairTuple(const ohmpair::Pair& p) {
  return py::make_tuple(p.first_ohms, p.second_ohms, p.total_ohms, p.error_ohms, p.error_percent);
}

}  // namespace

PYBIND11_MODULE(ohmpair, m) {
  m.doc() =
      "Standard resistor values for a target: the pairs of preferred values the ohmpair\n"
      "calculator lists, in series or in parallel, with the figures ohmpair-list prints;\n"
      "the best networks of one to four resistors; divider and feedback pairs.\n"
      "Wherever a number goes, a text in ohmpair-list's notation does too ('4k7',\n"
      "'10..1M', '3.3V', '800mV', '1%', '1/3'). The rows are values: they compare,\n"
      "hash, unpack and turn into dicts (_asdict()) as named tuples do.";
  m.attr("__version__") = OHMPAIR_VERSION;
  // The limits are copied into Python floats at import. Assigning to the module's attribute later
  // changes nothing in the library.
  m.attr("lowest_target") = ohmpair::lowest_target;
  m.attr("highest_target") = ohmpair::highest_target;
  // The id is asked of threading.main_thread() and not of the current thread, so it is right even
  // when the module is first imported from a worker thread.
  RememberMainThread(
      py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>());

  py::class_<ohmpair::Pair> pair(
      m, "Pair", "One row of a result page: the doubles of ohmpair-list's CSV columns.");
  // The fields are read-only from Python, which a hashable row needs: a changed field would change
  // the hash of a row already in a set or dict.
  pair.def_readonly("first_ohms", &ohmpair::Pair::first_ohms)
      .def_readonly("second_ohms", &ohmpair::Pair::second_ohms,
                    "0 in a row that is a single value on its own")
      .def_readonly("total_ohms", &ohmpair::Pair::total_ohms)
      .def_readonly("error_ohms", &ohmpair::Pair::error_ohms, "target minus total")
      .def_readonly("error_percent", &ohmpair::Pair::error_percent)
      .def("astuple", &PairTuple,
           "(first_ohms, second_ohms, total_ohms, error_ohms, error_percent)");
  // The names stand in the order in which the row unpacks, so reordering them breaks callers that
  // write first, second, *rest = row.
  RowValue(pair, {"first_ohms", "second_ohms", "total_ohms", "error_ohms", "error_percent"});

  m.def("series_names", &ohmpair::series_names, "The series names pairs() and series() accept.");
  // Both arguments default to None so that Series can tell which one was given and refuse neither
  // or both.
  m.def("series", &Series, py::arg("name") = py::none(), py::arg("mantissas") = py::none(),
        "One decade of the named series (\"E12\" or \"e12\"), from 1 to below 10 ohms; or\n"
        "your own mantissas (a list, or a text such as '4k7,10k') as the series the pair\n"
        "search walks: one decade, ascending, each value once (4.7, 47 and 4700 are one\n"
        "entry; at most three significant digits).");
  // Bound directly, without a wrapper, so pybind11 itself checks for a str; a number is refused
  // here, although pairs() takes one.
  m.def("read_target", &ohmpair::read_target, py::arg("text"),
        "A target as ohmpair-list reads it (\"4700\", \"4k7\", \"4.7k\", \"2M2\", \"470R\").");

  // Pairs takes its arguments as py::object, so pybind11 accepts whatever is passed and the
  // function raises its own named TypeError in place of a signature mismatch.
  m.def("pairs", &Pairs, py::arg("target"), py::arg("series") = "E48", py::arg("parallel") = false,
        py::arg("ordered") = true, py::arg("mantissas") = py::none(),
        "The calculator's pairs for target (a number, or a text such as \"4k7\"), over a\n"
        "series named like \"E12\" or your own mantissas (as series() takes them; a list\n"
        "in place of series is read so too); in parallel or in series; ordered by error,\n"
        "or in the order the search found them.");

  // Networks have their own pair of limits beside lowest_target and highest_target, so a check
  // written for pairs() should not be reused for networks().
  m.attr("lowest_network_target") = ohmpair::lowest_network_target;
  m.attr("highest_network_target") = ohmpair::highest_network_target;

  py::class_<ohmpair::NetworkRow> network(m, "NetworkRow",
                                          "One network, with the columns of ohmpair-list's CSV.");
  // pybind11 converts a vector member on access, so row.values is a fresh list each time;
  // appending to it leaves the row as it was.
  network
      .def_readonly("network", &ohmpair::NetworkRow::network,
                    "the network as text in ohms: \"1000 + (2200 || 4700)\"")
      .def_readonly("values", &ohmpair::NetworkRow::values, "the values in text order")
      .def_readonly("resistors", &ohmpair::NetworkRow::resistors)
      .def_readonly("total_ohms", &ohmpair::NetworkRow::total_ohms)
      .def_readonly("error_ohms", &ohmpair::NetworkRow::error_ohms, "target minus total")
      .def_readonly("error_percent", &ohmpair::NetworkRow::error_percent)
      .def_readonly("min_ohms", &ohmpair::NetworkRow::min_ohms,
                    "the total with every part at the low end of its tolerance")
      .def_readonly("max_ohms", &ohmpair::NetworkRow::max_ohms, "and at the high end");
  RowValue(network, {"network", "values", "resistors", "total_ohms", "error_ohms", "error_percent",
                     "min_ohms", "max_ohms"});

  // pybind11 builds the defaults once, at import, and shares them between calls; tuples serve for
  // exclude and range because they can't be altered. The range default repeats the ends that a
  // None end falls back to, so the two should change together.
  m.def("networks", &Networks, py::arg("target"), py::arg("resistors") = 2, py::arg("best") = 10,
        py::arg("series") = "E48", py::arg("values") = py::none(), py::arg("exclude") = py::tuple(),
        py::arg("range") = py::make_tuple(1.0, 1e7), py::arg("only") = py::none(),
        py::arg("tolerances") = py::none(), py::arg("quantities") = py::none(),
        py::arg("each_once") = false, py::arg("tolerance") = py::none(),
        py::arg("rank") = py::none(),
        "The best networks of 1 to `resistors` (at most 4) parts for target (a number, or a\n"
        "text such as \"4k7\"; 0.1 ohm to 1 Gohm), best first by |error|, then fewer parts.\n"
        "A list of targets gives a list of rows each. The parts: a series or union\n"
        "(\"E96+E24\"), or your own `values` in ohms in its place, less `exclude`, within\n"
        "`range` ((min, max) in ohms, an end of None keeping the default, 1 or 1e7; or a\n"
        "text such as \"10..1M\"). only=\"series\" or \"parallel\" keeps networks of that join\n"
        "alone. With your own values, quantities (a list beside values, an int or None each)\n"
        "says how many of each there are, and no network uses more; each_once=True counts a\n"
        "value without one as one part; a value given twice adds up. Each row's min_ohms and\n"
        "max_ohms are its band: every part at its own tolerance from tolerances (percent or\n"
        "None each, beside values), else at `tolerance` percent, else own values as exact;\n"
        "a series' parts at `tolerance`, else each at its series' own. rank=\"worst\" ranks\n"
        "by the worst error over the band. The tables of the last few part sets stay built\n"
        "between calls.");

  py::class_<ohmpair::DividerRow> divider(
      m, "DividerRow", "One divider pair, R1 on top, R2 at the bottom; ratio R2/(R1+R2).");
  // The optional fields come through as None when empty, so current_amps and the two powers need a
  // test before arithmetic in a call without vin.
  divider.def_readonly("r1_ohms", &ohmpair::DividerRow::r1_ohms)
      .def_readonly("r2_ohms", &ohmpair::DividerRow::r2_ohms)
      .def_readonly("actual_ratio", &ohmpair::DividerRow::actual_ratio)
      .def_readonly("error", &ohmpair::DividerRow::error, "wanted minus actual ratio")
      .def_readonly("error_percent", &ohmpair::DividerRow::error_percent)
      .def_readonly("min_ratio", &ohmpair::DividerRow::min_ratio,
                    "R2 at its low end and R1 at its high end")
      .def_readonly("max_ratio", &ohmpair::DividerRow::max_ratio)
      .def_readonly("current_amps", &ohmpair::DividerRow::current_amps,
                    "the divider's voltage / (R1 + R2); None without vin")
      .def_readonly("r1_watts", &ohmpair::DividerRow::r1_watts, "current squared x R1")
      .def_readonly("r2_watts", &ohmpair::DividerRow::r2_watts, "current squared x R2")
      .def_readonly("r1_network", &ohmpair::DividerRow::r1_network,
                    "with resistors above 2, R1's network as networks() writes it, else ''; "
                    "a field, so that rows of one total but other parts are not equal")
      .def_readonly("r2_network", &ohmpair::DividerRow::r2_network);
  // The networks are part of the row's value: 1000 ohms as one resistor and 1000 ohms as 500 + 500
  // make two different rows.
  RowValue(divider,
           {"r1_ohms", "r2_ohms", "actual_ratio", "error", "error_percent", "min_ratio",
            "max_ratio", "current_amps", "r1_watts", "r2_watts", "r1_network", "r2_network"});
  // The base is named so that a FeedbackRow is also a DividerRow in Python. pybind11 needs the
  // base registered first, so this must stay below the DividerRow class, or the import fails.
  py::class_<ohmpair::FeedbackRow, ohmpair::DividerRow> feedback(
      m, "FeedbackRow", "A divider pair for a regulator's feedback, with its output voltages.");
  // The fields of DividerRow are inherited and not bound again; just the output voltage's own are
  // added.
  feedback.def_readonly("vout", &ohmpair::FeedbackRow::vout)
      .def_readonly("actual_vout", &ohmpair::FeedbackRow::actual_vout)
      .def_readonly("min_vout", &ohmpair::FeedbackRow::min_vout)
      .def_readonly("max_vout", &ohmpair::FeedbackRow::max_vout)
      .def_readonly("vout_error", &ohmpair::FeedbackRow::vout_error,
                    "wanted minus actual Vout, in volts")
      .def_readonly("vout_error_percent", &ohmpair::FeedbackRow::vout_error_percent,
                    "vout_error x 100 / vout");
  // In ohmpair-list's CSV order: the output's errors, then the current and
  // power.
  RowValue(feedback, {"r1_ohms", "r2_ohms", "actual_ratio", "error", "error_percent", "min_ratio",
                      "max_ratio", "vout", "actual_vout", "min_vout", "max_vout", "vout_error",
                      "vout_error_percent", "current_amps", "r1_watts", "r2_watts", "r1_network",
                      "r2_network"});

  // divider() and feedback() take the same keywords after their goal.
  const auto dividerArgs = [](auto... leading) {
    // pybind11 pairs these names with the C++ parameters by position, not by name. Swapping two
    // entries would compile and hand r1's value to impedance, for example, so the order must
    // follow Divider and Feedback exactly. The goal's names come first, as they have no default.
    return std::make_tuple(
        leading..., py::arg("series") = "E96", py::arg("total") = py::make_tuple(1e3, 1e6),
        py::arg("best") = 10, py::arg("values") = py::none(), py::arg("exclude") = py::tuple(),
        py::arg("range") = py::make_tuple(1.0, 1e7), py::arg("r2") = py::none(),
        py::arg("tolerance") = py::none(), py::arg("vin") = py::none(),
        py::arg("tolerances") = py::none(), py::arg("quantities") = py::none(),
        py::arg("each_once") = false, py::arg("r1") = py::none(), py::arg("impedance") = py::none(),
        py::arg("all_scales") = false, py::arg("rank") = py::none(), py::arg("resistors") = 2);
  };
  // m.def wants its annotations as separate arguments, so the tuple is unpacked into them, with
  // the doc text last. pybind11 checks at compile time that there are as many annotations as
  // parameters.
  const auto define = [&](const char* name, auto function, auto args, const char* doc) {
    std::apply([&](auto... arg) { m.def(name, function, arg..., doc); }, args);
  };
  // One leading name and the shared keywords make the 18 parameters of Divider.
  define("divider", &Divider, dividerArgs(py::arg("ratio")),
         "The best divider pairs for ratio (R2/(R1+R2), between 0 and 1; a number or a text\n"
         "such as \"1/3\"), best first by |error|, then the smaller R1 + R2; an empty list\n"
         "when the bounds leave no pair. total bounds R1 + R2, r2 the bottom part and r1\n"
         "the top, (min, max) in ohms, an end of None setting no limit, or a text such as\n"
         "\"10k..\".\n"
         "tolerance in percent (1 or \"1%\"), for min_ratio and max_ratio: by default the\n"
         "series' IEC tolerance; with your own values each takes its own from tolerances,\n"
         "tolerance filling in for those without one (needed then). vin, the input volts\n"
         "(12 or \"12V\"), fills current_amps, r1_watts and r2_watts. The parts, quantities\n"
         "and each_once as for networks(). Each ratio comes once, at the scale whose\n"
         "R1 + R2 lies nearest impedance (ohms; by default the geometric middle of total);\n"
         "all_scales=True lists every scale. rank=\"worst\" ranks by the worst error over\n"
         "the band. resistors (2 to 4) is how many parts both arms may use in all: above 2\n"
         "an arm may be a network, r1_ohms and r2_ohms its total and r1_network and\n"
         "r2_network its text; ties go to fewer parts.");
  // These two parameters are real std::string, so pybind11 does the type check. The text is the
  // content of the file, not its path: nothing is opened here.
  m.def("read_stock", &ReadStock, py::arg("text"), py::arg("name") = "values",
        "A values file's text read as ohmpair-list --values reads it (\"4k7 1% x2\" a line,\n"
        "or a CSV or tab-separated table with value, tolerance and quantity columns): a dict\n"
        "of values, tolerances and quantities for networks(), divider() and feedback() to\n"
        "take as keywords (networks(5000, **read_stock(text))). name stands for the file in\n"
        "messages; a bad line raises ValueError naming it.");
  // vref_tolerance is appended after the shared keywords, since Feedback has it as its last
  // parameter. For vout 5 and vref 0.8 the ratio sought is 0.8 / 5 = 0.16, which means R1/R2 =
  // 5.25.
  define("feedback", &Feedback,
         std::tuple_cat(dividerArgs(py::arg("vout"), py::arg("vref")),
                        std::make_tuple(py::arg("vref_tolerance") = py::none())),
         "The best feedback pairs for a regulator, Vout = Vref x (1 + R1/R2): the divider\n"
         "for the ratio vref/vout (vout > vref > 0, in volts; numbers or texts such as\n"
         "\"3.3V\", \"3V3\", \"800mV\"), with the output voltages, their error, and the\n"
         "divider's current and power with vin. Options as for divider(); the divider has\n"
         "the output across it, so with any vin its current comes from actual_vout.\n"
         "The reference's own spread widens min_vout and max_vout: vref_tolerance in percent,\n"
         "or vref as its limits, (min, max) or \"MIN..MAX\", whose middle is the nominal.");

  // One row type serves gain() and inverting_gain(), and the row doesn't say which formula its
  // gain follows.
  py::class_<ohmpair::GainRow> gainRow(
      m, "GainRow", "An amplifier's two resistors, R1 the feedback; gain 1 + R1/R2 or R1/R2.");
  gainRow.def_readonly("r1_ohms", &ohmpair::GainRow::r1_ohms)
      .def_readonly("r2_ohms", &ohmpair::GainRow::r2_ohms)
      .def_readonly("actual_gain", &ohmpair::GainRow::actual_gain)
      .def_readonly("error", &ohmpair::GainRow::error, "wanted minus actual gain")
      .def_readonly("error_percent", &ohmpair::GainRow::error_percent)
      .def_readonly("min_gain", &ohmpair::GainRow::min_gain, "R1 at its low end, R2 at its high")
      .def_readonly("max_gain", &ohmpair::GainRow::max_gain)
      .def_readonly("r1_network", &ohmpair::GainRow::r1_network, "as DividerRow's")
      .def_readonly("r2_network", &ohmpair::GainRow::r2_network);
  // Equality covers these fields alone, so rows from the two gain calls can compare equal.
  RowValue(gainRow, {"r1_ohms", "r2_ohms", "actual_gain", "error", "error_percent", "min_gain",
                     "max_gain", "r1_network", "r2_network"});
  // Kept apart from GainRow although inverting_gain() also works with R1/R2, so that the columns
  // are named for a plain ratio.
  py::class_<ohmpair::ResistorRatioRow> ratioRow(m, "ResistorRatioRow",
                                                 "Two resistors whose ratio R1/R2 was asked for.");
  ratioRow.def_readonly("r1_ohms", &ohmpair::ResistorRatioRow::r1_ohms)
      .def_readonly("r2_ohms", &ohmpair::ResistorRatioRow::r2_ohms)
      .def_readonly("actual_r1_r2", &ohmpair::ResistorRatioRow::actual_r1_r2)
      .def_readonly("error", &ohmpair::ResistorRatioRow::error, "wanted minus actual R1/R2")
      .def_readonly("error_percent", &ohmpair::ResistorRatioRow::error_percent)
      .def_readonly("min_r1_r2", &ohmpair::ResistorRatioRow::min_r1_r2,
                    "R1 at its low end, R2 at its high")
      .def_readonly("max_r1_r2", &ohmpair::ResistorRatioRow::max_r1_r2)
      .def_readonly("r1_network", &ohmpair::ResistorRatioRow::r1_network, "as DividerRow's")
      .def_readonly("r2_network", &ohmpair::ResistorRatioRow::r2_network);
  RowValue(ratioRow, {"r1_ohms", "r2_ohms", "actual_r1_r2", "error", "error_percent", "min_r1_r2",
                      "max_r1_r2", "r1_network", "r2_network"});
  // An overloaded function can't be passed as a template argument, so a generic lambda wraps it,
  // and g is a double or a string_view. A gain of 10, or "47/4.7", asks for R1/R2 = 9 here.
  define("gain",
         PairGoalFunction<ohmpair::GainRow>(
             "gain", [](auto g, const ohmpair::DividerOptions& o) { return ohmpair::gain(g, o); }),
         dividerArgs(py::arg("gain")),
         "The best resistors for a non-inverting amplifier's gain, 1 + R1/R2 (above 1; a\n"
         "number or a text such as \"47/4.7\"), R1 the feedback and R2 to ground: best first\n"
         "by |wanted - actual gain|, then the smaller R1 + R2. Options as for divider().");
  // The name handed over is "gain", not "inverting_gain", because it opens the TypeError and
  // should be the keyword the caller wrote.
  define("inverting_gain",
         PairGoalFunction<ohmpair::GainRow>("gain",
                                            [](auto g, const ohmpair::DividerOptions& o) {
                                              // Without the 1 + of gain(), a gain of 10 asks for
                                              // R1/R2 = 10, and values below 1 are possible too.
                                              return ohmpair::inverting_gain(g, o);
                                            }),
         dividerArgs(py::arg("gain")),
         "The best resistors for an inverting amplifier's gain, R1/R2 (above 0), R1 the\n"
         "feedback and R2 the input; as gain() otherwise.");
  // The goal is called ratio as in divider(), but it is R1/R2 and not R2/(R1+R2): two equal
  // resistors are 1 here and 0.5 there.
  define("resistor_ratio",
         PairGoalFunction<ohmpair::ResistorRatioRow>("ratio",
                                                     [](auto x, const ohmpair::DividerOptions& o) {
                                                       return ohmpair::resistor_ratio(x, o);
                                                     }),
         dividerArgs(py::arg("ratio")),
         "The best two resistors for a ratio R1/R2 (above 0), best first by\n"
         "|wanted - actual R1/R2|, then the smaller R1 + R2. Options as for divider().");
}
