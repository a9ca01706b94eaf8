// Python values read as the library's arguments.
#include "python_arguments.h"

#include <Python.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace ohmpair_python {

// The bare class name without its module, so a Decimal is reported as "Decimal" and None as
// "NoneType".
std::string TypeName(py::handle value) {
  return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

// Always throws, so callers end a branch with it and return nothing after. Flag(1, "parallel")
// gives "parallel takes True or False, not int".
void WrongType(const char* name, const char* takes, py::handle value) {
  throw py::type_error(std::string(name) + " takes " + takes + ", not " + TypeName(value));
}

bool IsNumber(py::handle value) {
  // bool is a subclass of int in Python, so without this test True would count as the number 1.
  if (PyBool_Check(value.ptr()) || PyUnicode_Check(value.ptr())) return false;
  // Beyond float and int this admits types that convert themselves, such as Fraction and Decimal.
  return PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr()) || PyIndex_Check(value.ptr()) ||
         py::hasattr(value, "__float__");
}

// Python's own float() conversion, with its errors: an int too large for a double raises
// OverflowError.
double Number(py::handle value) { return py::float_(py::reinterpret_borrow<py::object>(value)); }

bool IsText(py::handle value) { return PyUnicode_Check(value.ptr()); }

// Call it after IsText: the cast alone would also accept bytes.
std::string Text(py::handle value) { return value.cast<std::string>(); }

namespace {

constexpr const char* kOhmsTakes = "a number of ohms or a text such as '4k7'";

// The stock beside the own values: a list of one entry per value (None
// where nothing is known), or None for no list.
template <typename Entry, typename Read>
std::vector<Entry> StockList(py::handle list, const char* name, Read read) {
  // None and an empty list both end as an empty vector, which Parts reads as "not given".
  std::vector<Entry> entries;
  if (list.is_none()) return entries;
  // A str is iterable, so "1%" would otherwise be read as the entries "1" and "%".
  if (!py::isinstance<py::iterable>(list) || IsText(list) || PyBytes_Check(list.ptr())) {
    WrongType(name, "a list with one entry per value, or None", list);
  }
  for (const py::handle item : list) entries.push_back(read(item));
  return entries;
}

}  // namespace

double Ohms(py::handle value, const char* name) {
  if (IsNumber(value)) return Number(value);
  if (IsText(value)) return ReadNamed(name, [&] { return ohmpair::read_resistance(Text(value)); });
  WrongType(name, kOhmsTakes, value);
}

// Takes one value or many: a text may hold several ("4k7,10k"), a number becomes a list of one,
// and an empty list stays empty.
std::vector<double> OhmsList(py::handle value, const char* name) {
  if (IsText(value)) {
    return ReadNamed(name, [&] { return ohmpair::read_resistances(Text(value)); });
  }
  if (IsNumber(value)) return {Number(value)};
  if (!py::isinstance<py::iterable>(value) || PyBytes_Check(value.ptr())) {
    WrongType(name, "a list of numbers of ohms or texts such as '4k7'", value);
  }
  std::vector<double> values;
  for (const py::handle item : value) {
    // Checked before Ohms so that the message speaks of a list, which Ohms's own would not.
    if (!IsNumber(item) && !IsText(item)) {
      WrongType(name, "a list of numbers of ohms or texts such as '4k7'", item);
    }
    values.push_back(Ohms(item, name));
  }
  return values;
}

// open supplies the bound for an end that is None: with 1 to 1e7, (None, "1M") gives 1 to 1e6.
ohmpair::OhmsInterval Range(py::handle value, const char* name, ohmpair::OhmsInterval open) {
  if (IsText(value)) {
    return ReadNamed(name, [&] { return ohmpair::read_ohms_range(Text(value), open); });
  }
  constexpr const char* kTakes = "(min, max) in ohms, either end None, or a text such as '10..1M'";
  // A set is refused although it can hold two numbers, since it has no order to tell min from max.
  if (!py::isinstance<py::sequence>(value) || py::len(value) != 2) WrongType(name, kTakes, value);
  const py::sequence ends = py::reinterpret_borrow<py::sequence>(value);
  double bounds[2] = {open.min_ohms, open.max_ohms};
  for (std::size_t i = 0; i < 2; ++i) {
    const py::object end = ends[i];
    if (end.is_none()) continue;
    if (!IsNumber(end) && !IsText(end)) WrongType(name, kTakes, end);
    bounds[i] = Ohms(end, name);
  }
  return {bounds[0], bounds[1]};
}

int WholeNumber(py::handle value, const char* name) {
  // A float is refused even when whole: 2.0 has no __index__.
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
    WrongType(name, "a whole number", value);
  }
  const long long number = py::int_(py::reinterpret_borrow<py::object>(value));
  // Out of int's range is out of every count's range; the library says so.
  if (number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  // Clamped and not just cast, because narrowing could turn a huge count into a believable one:
  // 4294967298 would become 2.
  if (number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

bool Flag(py::handle value, const char* name) {
  if (!PyBool_Check(value.ptr())) WrongType(name, "True or False", value);
  return value.ptr() == Py_True;
}

std::string SeriesName(py::handle value, const char* name) {
  if (!IsText(value)) WrongType(name, "a series name such as 'E24' or 'E96+E24'", value);
  return Text(value);
}

namespace {

// One of the named choices, or None for `none`; the refusals say which
// names there are ("'series', 'parallel' or None").
template <typename Choice>
Choice OneOf(py::handle value, const char* name, Choice none,
             std::initializer_list<std::pair<const char*, Choice>> choices) {
  // None is the caller's way to ask for the default, so it is settled before the message is built.
  if (value.is_none()) return none;
  std::string takes;
  for (const auto& [text, choice] : choices) takes.append("'").append(text).append("', ");
  // Each choice leaves a trailing ", "; the last one is replaced, so "'series', 'parallel', "
  // becomes "'series', 'parallel' or None". This needs at least one choice.
  takes.replace(takes.size() - 2, 2, " or None");
  if (!IsText(value)) WrongType(name, takes.c_str(), value);
  const std::string text = Text(value);
  // The match is exact, so "Series" is refused. An unknown text is a ValueError, a value that is
  // no text a TypeError.
  for (const auto& [known, choice] : choices) {
    if (text == known) return choice;
  }
  throw std::invalid_argument(std::string(name) + " must be " + takes + ", not '" + text + "'");
}

}  // namespace

ohmpair::Only OnlyOf(py::handle only) {
  return OneOf(only, "only", ohmpair::Only::any,
               {{"series", ohmpair::Only::series}, {"parallel", ohmpair::Only::parallel}});
}

ohmpair::Rank RankOf(py::handle rank) {
  return OneOf(rank, "rank", ohmpair::Rank::nominal,
               {{"nominal", ohmpair::Rank::nominal}, {"worst", ohmpair::Rank::worst}});
}

// nullopt means that no tolerance was given, which differs from 0, an exact part.
std::optional<double> PercentOrNone(py::handle value, const char* name) {
  if (value.is_none()) return std::nullopt;
  if (IsText(value)) {
    return ReadNamed(name, [&] { return ohmpair::read_tolerance_percent(Text(value)); });
  }
  if (IsNumber(value)) return Number(value);
  WrongType(name, "a percentage (1 or '1%') or None", value);
}

ohmpair::PartOptions Parts(py::handle series, py::handle values, py::handle exclude,
                           py::handle range, const StockArgs& stock) {
  ohmpair::PartOptions parts;
  // Read even when values are given, so series must be a text in that case too.
  parts.series = SeriesName(series, "series");
  // None leaves values unset, while an empty list sets it to no values; the check at the end
  // relies on this difference.
  if (!values.is_none()) parts.values = OhmsList(values, "values");
  parts.exclude = OhmsList(exclude, "exclude");
  parts.range = Range(range, "range", ohmpair::default_part_range);
  parts.tolerance_percents = StockList<std::optional<double>>(
      stock.Tolerances, "tolerances",
      [](py::handle item) { return PercentOrNone(item, "tolerances"); });
  parts.quantities =
      StockList<std::optional<unsigned>>(stock.Quantities, "quantities", [](py::handle item) {
        if (item.is_none()) return std::optional<unsigned>();
        const int count = WholeNumber(item, "quantities");
        // Tested before the cast, since -1 as unsigned would be a stock of 4294967295. Zero is
        // allowed, and None means no count is known.
        if (count < 0) {
          throw py::value_error("quantities: a quantity must be 0 or more, not " +
                                std::to_string(count));
        }
        return std::optional<unsigned>(static_cast<unsigned>(count));
      });
  parts.each_once = Flag(stock.EachOnce, "each_once");
  // Comes after the reading, so a malformed entry is reported before the missing values are.
  if ((!parts.tolerance_percents.empty() || !parts.quantities.empty() || parts.each_once) &&
      !parts.values) {
    throw py::value_error("tolerances, quantities and each_once go with values only");
  }
  return parts;
}

py::dict ReadStock(const std::string& text, const std::string& name) {
  ohmpair::PartOptions parts;
  // Fills parts, or throws on a bad line, in which case no dict is built.
  ohmpair::read_stock(text, parts, name);
  py::dict stock;
  // The keys are the keyword names of networks() and divider(), so that ** works on the dict.
  // Entries without a tolerance or quantity become None, which StockList reads back as unknown.
  stock["values"] = py::cast(*parts.values);
  stock["tolerances"] = py::cast(parts.tolerance_percents);
  stock["quantities"] = py::cast(parts.quantities);
  return stock;
}

}  // namespace ohmpair_python
