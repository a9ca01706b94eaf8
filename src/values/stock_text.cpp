// Reading a values file's lines and table rows: value, tolerance and quantity, each refused by
// name.
#include "values/stock_text.h"

#include <cmath>
#include <string>
#include <vector>

#include "values/ascii.h"
#include "values/divider_text.h"

namespace ohmpair {

namespace {

// Turns the text of a parts list into StockLine values, in two forms. A plain line goes through
// ReadStockLine, which splits it at blanks with Words and finds where the value ends. For a table,
// ReadStockHeader comes first: it picks the separator and the column positions, and ReadStockRow
// needs that StockColumns to split and read a row. Both forms share ToleranceField and
// QuantityField, and a refusal travels back as the message in a Parsed, so the first bad field
// ends the line.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The pieces of a plain line between spaces and tabs.
std::vector<std::string_view> Words(std::string_view text) {
  // The views point into `text` and are not copies: ReadStockLine rebuilds a run of words from
  // their data pointers.
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    // Blanks at the end leave start equal to at, and no empty word is kept. ReadStockLine relies
    // on that when it takes word.front().
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// A tolerance in percent, "±" or "+/-" in front allowed as data sheets and
// suppliers write it.
Parsed<double> ToleranceField(std::string_view text) {
  std::string_view number = Trimmed(text);
  for (const std::string_view sign : {"\xC2\xB1", "+/-"}) {
    // Trimmed again so that a table cell "± 1%" reads too.
    if (number.starts_with(sign)) number = Trimmed(number.substr(sign.size()));
  }
  return ParseTolerancePercent(number);
}

// withX picks the hint that fits the place: x3 for a plain line, 3 for a table cell.
std::string NotAQuantity(std::string_view text, bool withX) {
  return Quoted(text) + " is not a quantity (write " +
         (withX ? "x and a whole number, such as x3)" : "a whole number, such as 3)");
}

// Digits, commas between them allowed ("2,500"), saturating below
// kUnlimited: a count that large limits nothing anyway.
std::optional<uint32_t> WholeCount(std::string_view digits) {
  // The first and last characters must be digits, so "", ",500" and "2," are refused before
  // counting.
  if (digits.empty() || !IsDigit(digits.front()) || !IsDigit(digits.back())) return std::nullopt;
  uint64_t count = 0;
  for (const char c : digits) {
    if (c == ',') continue;
    if (!IsDigit(c)) return std::nullopt;
    // The limit is applied at each digit, not once at the end, so a long run of digits can't
    // overflow the product. "2,500" goes 2, 25, 250, 2500.
    count = std::min<uint64_t>(count * 10 + static_cast<uint64_t>(c - '0'), kUnlimited - 1);
  }
  return static_cast<uint32_t>(count);
}

// "x3" on a line; in a table's column "3" or "x3".
Parsed<uint32_t> QuantityField(std::string_view text, bool needX) {
  std::string_view digits = Trimmed(text);
  const bool hasX = !digits.empty() && (digits.front() == 'x' || digits.front() == 'X');
  if (hasX) digits.remove_prefix(1);
  // On a plain line a bare "3" is refused without looking at its digits; the x is what marks it as
  // a quantity.
  const std::optional<uint32_t> count = (hasX || !needX) ? WholeCount(digits) : std::nullopt;
  if (!count) return Parsed<uint32_t>::Bad(NotAQuantity(text, needX));
  return Parsed<uint32_t>::Good(*count);
}

// The fields of a table row. Outside quotes a field is trimmed; in quotes
// it is taken as written, "" standing for one quote.
Parsed<std::vector<std::string>> SplitRow(std::string_view line, char separator) {
  using Fields = Parsed<std::vector<std::string>>;
  std::vector<std::string> fields;
  std::size_t at = 0;
  // One field per turn. A separator at the very end leads to one more turn that adds an empty
  // field, so "1k," gives "1k" and ""; an empty line gives one empty field. Only spaces are
  // skipped in front, since a tab may be the separator.
  for (;;) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      for (;;) {
        if (at >= line.size()) return Fields::Bad("a quoted field has no closing quote");
        if (line[at] == '"') {
          // A doubled quote must be looked for before the closing one, or "a""b" would end after
          // the a.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      while (at < line.size() && line[at] == ' ') ++at;
      // After the closing quote, `at` must stand on the separator or at the end, as the step to
      // the next field expects.
      if (at < line.size() && line[at] != separator) {
        return Fields::Bad("text after a quoted field's closing quote");
      }
    } else {
      // find gives npos for the last field; min turns that into the line's end.
      const std::size_t end = std::min(line.find(separator, at), line.size());
      field = std::string(Trimmed(line.substr(at, end - at)));
      at = end;
    }
    fields.push_back(std::move(field));
    if (at >= line.size()) return Fields::Good(std::move(fields));
    ++at;  // the separator
  }
}

// Only the field is lowered, so `name` must be given in lower case. Trimming matters for quoted
// fields, which keep their spaces.
bool NameIs(std::string_view field, std::string_view name) {
  field = Trimmed(field);
  if (field.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (ToLower(field[i]) != name[i]) return false;
  }
  return true;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

Parsed<StockLine> ReadStockLine(std::string_view content, const ValueReader& read) {
  using Line = Parsed<StockLine>;
  // Today's one-value lines, spaces and all ("100 ohms"), read as they
  // always did; only a line that does not read whole has fields after it.
  Parsed<double> whole = ReadPositive(content, read);
  if (whole.Ok()) return Line::Good({whole.Value, {}});
  const std::vector<std::string_view> words = Words(content);
  // The longest run of words at the front that reads as a value.
  std::size_t valueWords = 0;
  Parsed<double> value;
  // Runs from all words but the last down to one; all of them together have failed above. For "100
  // ohms 1%" it starts with "100 ohms". With one word or none the loop doesn't run and the whole
  // line's error is returned.
  for (std::size_t n = words.size(); n-- > 1;) {
    const std::string_view front(
        words[0].data(),
        static_cast<std::size_t>(words[n - 1].data() + words[n - 1].size() - words[0].data()));
    // This only finds where the value ends. ReadPositive then judges it, and if it refuses, its
    // message is returned and no shorter run is tried.
    if (read(front).Ohms) {
      valueWords = n;
      value = ReadPositive(front, read);
      break;
    }
  }
  if (valueWords == 0) return Line::Bad(whole.Error);
  if (!value.Ok()) return Line::Bad(value.Error);
  StockLine line{value.Value, {}};
  for (std::size_t i = valueWords; i < words.size(); ++i) {
    std::string_view word = words[i];
    if (word.ends_with('%') || (i + 1 < words.size() && words[i + 1] == "%")) {
      // "0.5 %" is one field written in two words.
      if (!word.ends_with('%')) {
        // Spans from the number to the "%" in the next word, blanks included; ++i then skips that
        // word.
        word = std::string_view(word.data(),
                                static_cast<std::size_t>(words[i + 1].data() + 1 - word.data()));
        ++i;
      }
      // The optional doubles as the mark that a tolerance was already seen.
      if (line.Note.Tolerance) return Line::Bad("a second tolerance " + Quoted(word));
      const Parsed<double> tolerance = ToleranceField(word);
      if (!tolerance.Ok()) return Line::Bad(tolerance.Error);
      line.Note.Tolerance = tolerance.Value;
    } else if (word.front() == 'x' || word.front() == 'X') {
      if (line.Note.Quantity) return Line::Bad("a second quantity " + Quoted(word));
      const Parsed<uint32_t> quantity = QuantityField(word, true);
      if (!quantity.Ok()) return Line::Bad(quantity.Error);
      line.Note.Quantity = quantity.Value;
    } else {
      return Line::Bad(Quoted(word) +
                       " is neither a tolerance (such as 1%) nor a quantity (such as x3)");
    }
  }
  return Line::Good(line);
}

std::optional<Parsed<StockColumns>> ReadStockHeader(std::string_view line) {
  const bool tabs = line.find('\t') != std::string_view::npos;
  if (!tabs && line.find(',') == std::string_view::npos) return std::nullopt;
  // A tab wins over commas, so tabbed fields may contain commas.
  const char separator = tabs ? '\t' : ',';
  const Parsed<std::vector<std::string>> fields = SplitRow(line, separator);
  if (!fields.Ok()) return std::nullopt;
  StockColumns columns;
  columns.Separator = separator;
  // Kept apart from columns.Value, whose default 0 could not be told from a found first column.
  std::optional<std::size_t> value;
  bool names = true;
  for (std::size_t i = 0; i < fields.Value.size(); ++i) {
    const std::string& field = fields.Value[i];
    if (field.empty() || !IsLetter(field.front())) names = false;
    for (const auto& [name, column] :
         {std::pair{"value", &value}, std::pair{"tolerance", &columns.Tolerance},
          std::pair{"quantity", &columns.Quantity}}) {
      if (!NameIs(field, name)) continue;
      if (*column) {
        return Parsed<StockColumns>::Bad("the header names the column " + Quoted(name) + " twice");
      }
      *column = i;
    }
  }
  if (!value) {
    // "1k,5%" has a field that starts with a digit, so it is no header; "part,ohms" is all names
    // and is refused.
    if (!names) return std::nullopt;
    return Parsed<StockColumns>::Bad(
        "the header has no 'value' column (its columns: " + Quoted(line) + ")");
  }
  columns.Value = *value;
  return Parsed<StockColumns>::Good(columns);
}

Parsed<std::optional<StockLine>> ReadStockRow(std::string_view line, const StockColumns& columns,
                                              const ValueReader& read) {
  using Row = Parsed<std::optional<StockLine>>;
  const Parsed<std::vector<std::string>> fields = SplitRow(line, columns.Separator);
  if (!fields.Ok()) return Row::Bad(fields.Error);
  const std::vector<std::string>& f = fields.Value;
  bool empty = true;
  for (const std::string& field : f) empty = empty && Trimmed(field).empty();
  if (empty) return Row::Good(std::nullopt);
  const auto cell = [&](std::optional<std::size_t> column) -> std::string_view {
    // A row shorter than the header reads as if its last cells were blank.
    if (!column || *column >= f.size()) return {};
    return Trimmed(f[*column]);
  };
  const std::string_view valueText = cell(columns.Value);
  if (valueText.empty()) return Row::Bad("no value in the 'value' column");
  const Parsed<double> value = ReadPositive(valueText, read);
  if (!value.Ok()) return Row::Bad(value.Error);
  StockLine stock{value.Value, {}};
  if (const std::string_view text = cell(columns.Tolerance); !text.empty()) {
    const Parsed<double> tolerance = ToleranceField(text);
    if (!tolerance.Ok()) return Row::Bad(tolerance.Error);
    stock.Note.Tolerance = tolerance.Value;
  }
  if (const std::string_view text = cell(columns.Quantity); !text.empty()) {
    const Parsed<uint32_t> quantity = QuantityField(text, false);
    if (!quantity.Ok()) return Row::Bad(quantity.Error);
    stock.Note.Quantity = quantity.Value;
  }
  return Row::Good(stock);
}

}  // namespace ohmpair
