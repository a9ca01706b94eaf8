// Reading a values file's lines: a value with its tolerance and quantity, and rows of a CSV table.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "values/parsed.h"
#include "values/parts.h"

namespace ohmpair {

// One part as a line or a row gives it.
struct StockLine {
  double Ohms = 0.0;
  StockNote Note;
};

// A plain line, its comment gone and trimmed: the value as `read` reads
// it (a value with spaces in it, "100 ohms", still reads whole), then at
// most one tolerance ("1%", "0.5 %", "±1%") and one quantity ("x3"), in
// either order. Any other field is refused by name.
Parsed<StockLine> ReadStockLine(std::string_view content, const ValueReader& read);

// Where a table's columns are, from its header.
struct StockColumns {
  char Separator = ',';
  std::size_t Value = 0;
  std::optional<std::size_t> Tolerance;
  std::optional<std::size_t> Quantity;
};

// The first line of a file with its content, when it is a table's header:
// a tab or a comma in it, and a column named "value" (any case, quoted or
// not), or else only names (every field starting with a letter), which is
// a header without the column it needs and refused. None for a first line
// of the plain form.
std::optional<Parsed<StockColumns>> ReadStockHeader(std::string_view line);

// One row of the table; none, with no error, for a row of empty fields.
Parsed<std::optional<StockLine>> ReadStockRow(std::string_view line, const StockColumns& columns,
                                              const ValueReader& read);

}  // namespace ohmpair
