// The Python face of the public library: the same calls, the same rows,
// and its std::invalid_argument raised as ValueError (pybind11's own
// translation) with ohmpair-list's messages.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "ohmpair/ohmpair.h"

namespace py = pybind11;

namespace {

std::string PairRepr(const ohmpair::Pair& p) {
  std::string text = "Pair(";
  const std::pair<const char*, double> fields[] = {
      {"first_ohms", p.first_ohms}, {"second_ohms", p.second_ohms}, {"total_ohms", p.total_ohms},
      {"error_ohms", p.error_ohms}, {"error_percent", p.error_percent}};
  for (const auto& [name, value] : fields) {
    if (text.size() > 5) text.append(", ");
    text.append(name).append("=").append(py::repr(py::float_(value)).cast<std::string>());
  }
  return text + ")";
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
      .def("__repr__", &PairRepr)
      .def("__eq__", [](const ohmpair::Pair& a, const ohmpair::Pair& b) {
        return PairTuple(a).equal(PairTuple(b));
      })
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
}
