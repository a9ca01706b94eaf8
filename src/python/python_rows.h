// The library's rows as Python values, the ways of a named tuple over a bound struct.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "python_arguments.h"

namespace ohmpair_python {

namespace py = pybind11;

// A row's fields in order, lists among them as tuples so the whole hashes.
py::tuple FieldTuple(py::handle row, const py::tuple& fields, bool hashable);

// Named-tuple ways over a bound struct: iteration and unpacking, len and
// indexing in field order, _fields and _asdict(), equality within the type
// and a hash that agrees, and the repr "Name(field=value, ...)".
template <typename Row, typename... Base>
void RowValue(py::class_<Row, Base...>& row, std::initializer_list<const char*> names) {
  py::tuple fields(names.size());
  std::size_t i = 0;
  for (const char* name : names) fields[i++] = py::str(name);
  row.attr("_fields") = fields;
  row.attr("__match_args__") = fields;
  row.def("__iter__",
          [fields](const py::object& self) { return py::iter(FieldTuple(self, fields, false)); });
  row.def("__len__", [fields](const py::object&) { return fields.size(); });
  row.def("__getitem__", [fields](const py::object& self, const py::object& index) {
    const py::tuple values = FieldTuple(self, fields, false);
    return py::object(values[index]);
  });
  row.def("_asdict", [fields](const py::object& self) {
    py::dict dict;
    for (const py::handle name : fields) dict[name] = self.attr(name);
    return dict;
  });
  row.def(
      "__eq__",
      [fields](const py::object& self, const py::object& other) -> py::object {
        if (!py::type::handle_of(self).is(py::type::handle_of(other))) {
          return py::reinterpret_borrow<py::object>(Py_NotImplemented);
        }
        return py::bool_(FieldTuple(self, fields, false).equal(FieldTuple(other, fields, false)));
      },
      py::is_operator());
  row.def("__hash__",
          [fields](const py::object& self) { return py::hash(FieldTuple(self, fields, true)); });
  row.def("__repr__", [fields](const py::object& self) {
    std::string text = TypeName(self) + "(";
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (f > 0) text.append(", ");
      text.append(fields[f].cast<std::string>()).append("=");
      text.append(py::repr(self.attr(fields[f])).cast<std::string>());
    }
    return text + ")";
  });
}
}  // namespace ohmpair_python
