// Python values read as the library's arguments: numbers or ohmpair-list's texts, lists, ranges,
// flags and the stock beside own values, each refusal naming the parameter.
#pragma once

#include <pybind11/pybind11.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ohmpair/ohmpair.h"

namespace ohmpair_python {

namespace py = pybind11;

std::string TypeName(py::handle value);

// One line naming the parameter and what it takes, in place of pybind11's
// list of overloads.
[[noreturn]] void WrongType(const char* name, const char* takes, py::handle value);

// The library's refusal of one parameter's text, with the parameter named
// as ohmpair-list names its option.
template <typename Read>
auto ReadNamed(const char* name, Read read) {
  try {
    return read();
  } catch (const std::invalid_argument& error) {
    throw py::value_error(std::string(name) + ": " + error.what());
  }
}

// int, float and what else converts to float (Fraction, Decimal, numpy's
// scalars), but not True and False.
bool IsNumber(py::handle value);
double Number(py::handle value);
bool IsText(py::handle value);
std::string Text(py::handle value);

double Ohms(py::handle value, const char* name);
// A list of part values: a text as --exclude takes it ("4k7,10k"), one
// number, or any iterable of numbers and texts.
std::vector<double> OhmsList(py::handle value, const char* name);
// A range: "MIN..MAX" as ohmpair-list takes it, or (min, max) with numbers
// or texts; an end left out or None is open's.
ohmpair::OhmsInterval Range(py::handle value, const char* name, ohmpair::OhmsInterval open);
int WholeNumber(py::handle value, const char* name);
bool Flag(py::handle value, const char* name);
std::string SeriesName(py::handle value, const char* name);
ohmpair::Only OnlyOf(py::handle only);
ohmpair::Rank RankOf(py::handle rank);
// A tolerance in percent: a number, a text such as "1%", or None for none.
std::optional<double> PercentOrNone(py::handle value, const char* name);

constexpr ohmpair::OhmsInterval kNoLimit{std::numeric_limits<double>::min(),
                                         std::numeric_limits<double>::infinity()};

// What a values file says beside the values, as keywords.
struct StockArgs {
  py::object Tolerances = py::none();
  py::object Quantities = py::none();
  py::object EachOnce = py::bool_(false);
};

ohmpair::PartOptions Parts(py::handle series, py::handle values, py::handle exclude,
                           py::handle range, const StockArgs& stock = {});

// read_stock(): the file's values with their tolerances and quantities, as
// the keywords the solvers take.
py::dict ReadStock(const std::string& text, const std::string& name);

}  // namespace ohmpair_python
