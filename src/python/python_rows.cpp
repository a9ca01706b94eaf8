// The library's rows as Python values.
#include "python_rows.h"

namespace ohmpair_python {

// Reads the named attributes in field order; equal lists become equal tuples, so rows that compare
// equal by their lists hash alike.
py::tuple FieldTuple(py::handle row, const py::tuple& fields, bool hashable) {
  py::tuple values(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    py::object value = row.attr(fields[i]);
    if (hashable && py::isinstance<py::list>(value)) value = py::tuple(value);
    values[i] = std::move(value);
  }
  return values;
}

}  // namespace ohmpair_python
