// The Python face of the public library: the same calls, the same rows,
// and its std::invalid_argument raised as ValueError (pybind11's own
// translation) with ohmpair-list's messages.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "ohmpair/ohmpair.h"

namespace py = pybind11;

namespace {

// "Name(field=value, ...)" over the attributes named, as Python reprs them.
std::string RowRepr(const py::object& row, const char* type,
                    std::initializer_list<const char*> fields) {
  std::string text = std::string(type) + "(";
  bool first = true;
  for (const char* name : fields) {
    if (!first) text.append(", ");
    first = false;
    text.append(name).append("=").append(py::repr(row.attr(name)).cast<std::string>());
  }
  return text + ")";
}

std::string PairRepr(const py::object& p) {
  return RowRepr(p, "Pair",
                 {"first_ohms", "second_ohms", "total_ohms", "error_ohms", "error_percent"});
}

// A range as Python writes it: (min, max), either end None for the
// default end (the part range) or for no limit (R1 + R2, R2), as
// ohmpair-list reads an end left out.
using OpenRange = std::pair<std::optional<double>, std::optional<double>>;

constexpr ohmpair::OhmsInterval kNoLimit{std::numeric_limits<double>::min(),
                                         std::numeric_limits<double>::infinity()};

ohmpair::OhmsInterval Interval(const OpenRange& range, ohmpair::OhmsInterval open) {
  return {range.first.value_or(open.min_ohms), range.second.value_or(open.max_ohms)};
}

ohmpair::PartOptions Parts(const std::string& series, std::optional<std::vector<double>> values,
                           std::vector<double> exclude, const OpenRange& range) {
  return {series, std::move(values), std::move(exclude),
          Interval(range, ohmpair::default_part_range)};
}

ohmpair::Only OnlyOf(const std::optional<std::string>& only) {
  if (!only) return ohmpair::Only::any;
  if (*only == "series") return ohmpair::Only::series;
  if (*only == "parallel") return ohmpair::Only::parallel;
  throw std::invalid_argument("only must be 'series', 'parallel' or None, not '" + *only + "'");
}

template <typename Target>
auto Networks(Target target, int resistors, int best, const std::string& series,
              std::optional<std::vector<double>> values, std::vector<double> exclude,
              const OpenRange& range, const std::optional<std::string>& only) {
  ohmpair::NetworkOptions options;
  options.parts = Parts(series, std::move(values), std::move(exclude), range);
  options.resistors = resistors;
  options.best = best;
  options.only = OnlyOf(only);
  return ohmpair::networks(target, options);
}

ohmpair::DividerOptions DividerOptionsOf(const std::string& series, const OpenRange& total,
                                         int best, std::optional<std::vector<double>> values,
                                         std::vector<double> exclude, const OpenRange& range,
                                         const std::optional<OpenRange>& r2,
                                         std::optional<double> tolerance) {
  ohmpair::DividerOptions options;
  options.parts = Parts(series, std::move(values), std::move(exclude), range);
  options.total = Interval(total, kNoLimit);
  if (r2) options.r2 = Interval(*r2, kNoLimit);
  options.tolerance_percent = tolerance;
  options.best = best;
  return options;
}

template <typename Ratio>
std::vector<ohmpair::DividerRow> Divider(Ratio ratio, const std::string& series,
                                         const OpenRange& total, int best,
                                         std::optional<std::vector<double>> values,
                                         std::vector<double> exclude, const OpenRange& range,
                                         const std::optional<OpenRange>& r2,
                                         std::optional<double> tolerance) {
  return ohmpair::divider(ratio, DividerOptionsOf(series, total, best, std::move(values),
                                                  std::move(exclude), range, r2, tolerance));
}

// A voltage as the caller gave it: a number, or a text such as "800mV".
std::string VoltageText(const py::handle& volts) {
  if (py::isinstance<py::str>(volts)) return volts.cast<std::string>();
  return py::repr(py::float_(volts.cast<double>())).cast<std::string>();
}

// Numbers go to the library as numbers; with a text among them both go as
// text, so "800mV" and 3.3 can be mixed.
std::vector<ohmpair::FeedbackRow> Feedback(const py::object& vout, const py::object& vref,
                                           const std::string& series, const OpenRange& total,
                                           int best, std::optional<std::vector<double>> values,
                                           std::vector<double> exclude, const OpenRange& range,
                                           const std::optional<OpenRange>& r2,
                                           std::optional<double> tolerance) {
  const ohmpair::DividerOptions options = DividerOptionsOf(
      series, total, best, std::move(values), std::move(exclude), range, r2, tolerance);
  if (!py::isinstance<py::str>(vout) && !py::isinstance<py::str>(vref)) {
    return ohmpair::feedback(vout.cast<double>(), vref.cast<double>(), options);
  }
  return ohmpair::feedback(VoltageText(vout), VoltageText(vref), options);
}

py::tuple PairTuple(const ohmpair::Pair& p) {
  return py::make_tuple(p.first_ohms, p.second_ohms, p.total_ohms, p.error_ohms, p.error_percent);
}

// A caller's own values have no default; a series name defaults to E48,
// as in ohmpair-list. help() shows every overload's signature, the text
// once.
template <typename Target>
void DefinePairs(py::module_& m, const char* doc) {
  m.def("pairs", py::overload_cast<Target, std::string_view, bool, bool>(&ohmpair::pairs),
        py::arg("target"), py::arg("series") = "E48", py::arg("parallel") = false,
        py::arg("ordered") = true, doc);
  m.def("pairs", py::overload_cast<Target, const std::vector<double>&, bool, bool>(&ohmpair::pairs),
        py::arg("target"), py::arg("series"), py::arg("parallel") = false,
        py::arg("ordered") = true);
}

}  // namespace

PYBIND11_MODULE(ohmpair, m) {
  m.doc() =
      "Standard resistor values for a target: the pairs of preferred values the ohmpair\n"
      "calculator lists, in series or in parallel, with the figures ohmpair-list prints.";
  m.attr("__version__") = OHMPAIR_VERSION;
  m.attr("lowest_target") = ohmpair::lowest_target;
  m.attr("highest_target") = ohmpair::highest_target;

  py::class_<ohmpair::Pair>(m, "Pair",
                            "One row of a result page: the doubles of ohmpair-list's CSV columns.")
      .def_readonly("first_ohms", &ohmpair::Pair::first_ohms)
      .def_readonly("second_ohms", &ohmpair::Pair::second_ohms,
                    "0 in a row that is a single value on its own")
      .def_readonly("total_ohms", &ohmpair::Pair::total_ohms)
      .def_readonly("error_ohms", &ohmpair::Pair::error_ohms, "target minus total")
      .def_readonly("error_percent", &ohmpair::Pair::error_percent)
      .def("__repr__", [](const py::object& p) { return PairRepr(p); })
      .def("__eq__", [](const ohmpair::Pair& a,
                        const ohmpair::Pair& b) { return PairTuple(a).equal(PairTuple(b)); })
      .def("astuple", &PairTuple,
           "(first_ohms, second_ohms, total_ohms, error_ohms, error_percent)");

  m.def("series_names", &ohmpair::series_names, "The series names pairs() and series() accept.");
  m.def("series", py::overload_cast<std::string_view>(&ohmpair::series), py::arg("name"),
        "One decade of the named series (\"E12\" or \"e12\"), from 1 to below 10 ohms.");
  m.def("series", py::overload_cast<const std::vector<double>&>(&ohmpair::series),
        py::arg("values"),
        "A list of your own values as the series the search walks: one decade, ascending,\n"
        "each value once (4.7, 47 and 4700 are one entry; at most three significant digits).");
  m.def("read_target", &ohmpair::read_target, py::arg("text"),
        "A target as ohmpair-list reads it (\"4700\", \"4k7\", \"4.7k\", \"2M2\", \"470R\").");

  const char* pairsDoc =
      "The calculator's pairs for target (a number, or a text such as \"4k7\"), over a\n"
      "series named like \"E12\" or a list of your own values; in parallel or in series;\n"
      "ordered by error, or in the order the search found them.";
  DefinePairs<double>(m, pairsDoc);
  DefinePairs<std::string_view>(m, "");

  m.attr("lowest_network_target") = ohmpair::lowest_network_target;
  m.attr("highest_network_target") = ohmpair::highest_network_target;

  py::class_<ohmpair::NetworkRow>(m, "NetworkRow",
                                  "One network, with the columns of ohmpair-list's CSV.")
      .def_readonly("network", &ohmpair::NetworkRow::network,
                    "the network as text in ohms: \"1000 + (2200 || 4700)\"")
      .def_readonly("values", &ohmpair::NetworkRow::values, "the values in text order")
      .def_readonly("resistors", &ohmpair::NetworkRow::resistors)
      .def_readonly("total_ohms", &ohmpair::NetworkRow::total_ohms)
      .def_readonly("error_ohms", &ohmpair::NetworkRow::error_ohms, "target minus total")
      .def_readonly("error_percent", &ohmpair::NetworkRow::error_percent)
      .def("__repr__", [](const py::object& row) {
        return RowRepr(
            row, "NetworkRow",
            {"network", "values", "resistors", "total_ohms", "error_ohms", "error_percent"});
      });

  const char* networksDoc =
      "The best networks of 1 to `resistors` (at most 4) parts for target (a number, or a\n"
      "text such as \"4k7\"; 0.1 ohm to 1 Gohm), best first by |error|, then fewer parts.\n"
      "The parts: a series or union (\"E96+E24\"), or your own `values` in its place,\n"
      "less `exclude`, within `range` (ohms; an end of None keeps the default, 1 or 1e7).\n"
      "only=\"series\" or \"parallel\" keeps networks of that join alone.";
  const auto networkArgs = [&](auto function, const char* doc) {
    m.def("networks", function, py::arg("target"), py::arg("resistors") = 2, py::arg("best") = 10,
          py::arg("series") = "E48", py::arg("values") = py::none(),
          py::arg("exclude") = py::tuple(), py::arg("range") = OpenRange{1.0, 1e7},
          py::arg("only") = py::none(), doc);
  };
  networkArgs(&Networks<double>, networksDoc);
  networkArgs(&Networks<std::string_view>, "");
  networkArgs(&Networks<const std::vector<double>&>,
              "A list of targets (numbers) gives a list of rows each, the solver's tables built "
              "once.");

  py::class_<ohmpair::DividerRow>(
      m, "DividerRow", "One divider pair, R1 on top, R2 at the bottom; ratio R2/(R1+R2).")
      .def_readonly("r1_ohms", &ohmpair::DividerRow::r1_ohms)
      .def_readonly("r2_ohms", &ohmpair::DividerRow::r2_ohms)
      .def_readonly("actual_ratio", &ohmpair::DividerRow::actual_ratio)
      .def_readonly("error", &ohmpair::DividerRow::error, "wanted minus actual ratio")
      .def_readonly("error_percent", &ohmpair::DividerRow::error_percent)
      .def_readonly("min_ratio", &ohmpair::DividerRow::min_ratio,
                    "R2 at its low end and R1 at its high end")
      .def_readonly("max_ratio", &ohmpair::DividerRow::max_ratio)
      .def("__repr__", [](const py::object& row) {
        return RowRepr(row, "DividerRow",
                       {"r1_ohms", "r2_ohms", "actual_ratio", "error", "error_percent", "min_ratio",
                        "max_ratio"});
      });
  py::class_<ohmpair::FeedbackRow, ohmpair::DividerRow>(
      m, "FeedbackRow", "A divider pair for a regulator's feedback, with its output voltages.")
      .def_readonly("vout", &ohmpair::FeedbackRow::vout)
      .def_readonly("actual_vout", &ohmpair::FeedbackRow::actual_vout)
      .def_readonly("min_vout", &ohmpair::FeedbackRow::min_vout)
      .def_readonly("max_vout", &ohmpair::FeedbackRow::max_vout)
      .def("__repr__", [](const py::object& row) {
        return RowRepr(row, "FeedbackRow",
                       {"r1_ohms", "r2_ohms", "actual_ratio", "error", "error_percent", "min_ratio",
                        "max_ratio", "vout", "actual_vout", "min_vout", "max_vout"});
      });

  // divider() and feedback() take the same keywords after their goal.
  const auto dividerArgs = [](auto... leading) {
    return std::make_tuple(leading..., py::arg("series") = "E96",
                           py::arg("total") = OpenRange{1e3, 1e6}, py::arg("best") = 10,
                           py::arg("values") = py::none(), py::arg("exclude") = py::tuple(),
                           py::arg("range") = OpenRange{1.0, 1e7}, py::arg("r2") = py::none(),
                           py::arg("tolerance") = py::none());
  };
  const auto define = [&](const char* name, auto function, auto args, const char* doc) {
    std::apply([&](auto... arg) { m.def(name, function, arg..., doc); }, args);
  };
  define("divider", &Divider<double>, dividerArgs(py::arg("ratio")),
         "The best divider pairs for ratio (R2/(R1+R2), between 0 and 1; a number or a text\n"
         "such as \"1/3\"), best first by |error|, then the smaller R1 + R2; an empty list\n"
         "when the bounds leave no pair. total bounds R1 + R2 and r2 the bottom part, (min,\n"
         "max) in ohms, an end of None setting no limit.\n"
         "tolerance in percent, for min_ratio and max_ratio: by default the series' IEC\n"
         "tolerance; needed with your own values. The parts as for networks().");
  define("divider", &Divider<std::string_view>, dividerArgs(py::arg("ratio")), "");
  define("feedback", &Feedback, dividerArgs(py::arg("vout"), py::arg("vref")),
         "The best feedback pairs for a regulator, Vout = Vref x (1 + R1/R2): the divider\n"
         "for the ratio vref/vout (vout > vref > 0, in volts; numbers or texts such as\n"
         "\"3.3V\", \"800mV\"), with the output voltages. Options as for divider().");
}
