// The screen's cells written and scrolled, and code page 437 shown as UTF-8 or ASCII.
#include "console/screen_buffer.h"

#include <algorithm>
#include <string_view>

namespace ohmpair {

namespace {

// Code page 437 as the PC shows it: 0x01-0x1F and 0x7F are glyphs, not
// control codes, because the program writes bytes straight into cells.
constexpr std::u32string_view kLowGlyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// Begins at code 0x7F, so a code's index is code - 0x7F; 0x81 entries reach up to 0xFF.
constexpr std::u32string_view kHighGlyphs =
    U"⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// One character too many or too few would shift the glyphs after it, so the lengths are checked at
// compile time.
static_assert(kLowGlyphs.size() == 0x20 && kHighGlyphs.size() == 0x81);

// Stand-ins for terminals without UTF-8: accents dropped, single box lines
// as - | +, double horizontals as =, shades and blocks as #.
constexpr std::string_view kLowAscii = " ooooooooooooooo><|!PS-|^v><L-^v";
// Indexed like kHighGlyphs, so the two must stay in step.
constexpr std::string_view kHighAscii =
    "^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";
static_assert(kLowAscii.size() == 0x20 && kHighAscii.size() == 0x81);

// The bytes have no terminator; Size says how many count.
struct Utf8Char {
  char Bytes[4] = {};
  uint8_t Size = 0;
};

// Three bytes are enough, as the glyphs above all lie below 0x10000. For example 0x2554 becomes E2
// 95 94.
constexpr Utf8Char EncodeUtf8(char32_t cp) {
  Utf8Char out;
  auto put = [&out](unsigned value) { out.Bytes[out.Size++] = static_cast<char>(value); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
  return out;
}

constexpr char32_t Cp437CodePoint(unsigned code) {
  if (code < 0x20) return kLowGlyphs[code];
  if (code < 0x7F) return code;
  return kHighGlyphs[code - 0x7F];
}

// Built at compile time and never changed, so the views Cp437ToUtf8 returns stay valid.
constexpr auto kUtf8Table = [] {
  std::array<Utf8Char, 256> table{};
  for (unsigned code = 0; code < 256; ++code) table[code] = EncodeUtf8(Cp437CodePoint(code));
  return table;
}();

// Judged by what is shown: code 0 is blank as well as 32, but 255, a no-break space, is not.
bool IsBlank(const Cell& cell) { return Cp437ToUtf8(cell.Ch) == " "; }

}  // namespace

std::string_view Cp437ToUtf8(uint8_t code) {
  const Utf8Char& c = kUtf8Table[code];
  return {c.Bytes, c.Size};
}

int Cp437FromUnicode(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<int>(character);
  // Starts at 0x80 so that a glyph of a control code, such as a heart, gives -1 and not a control
  // byte. An é gives 130.
  for (unsigned code = 0x80; code < 256; ++code) {
    if (Cp437CodePoint(code) == character) return static_cast<int>(code);
  }
  return -1;
}

char Cp437ToAscii(uint8_t code) {
  if (code < 0x20) return kLowAscii[code];
  if (code < 0x7F) return static_cast<char>(code);
  return kHighAscii[code - 0x7F];
}

void ScreenBuffer::Clear() {
  // The colour, the cursor's visibility and the scroll count are kept.
  for (auto& row : cells_) row.fill(Cell{' ', color_});
  row_ = 1;
  column_ = 1;
}

void ScreenBuffer::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
}

void ScreenBuffer::Write(std::string_view text) {
  for (char ch : text) Put(static_cast<uint8_t>(ch));
}

void ScreenBuffer::BlanksUpTo(int column) {
  const int last = std::min(column, kScreenColumns);
  // The count is fixed before the loop because Put moves the cursor and may wrap it. From column 5
  // through 8 it is 4; past the column it is zero or less.
  for (int count = last - column_ + 1; count > 0; --count) Put(' ');
}

void ScreenBuffer::EndLine() {
  column_ = 1;
  // On the last row the text moves up and the cursor's row stays.
  if (row_ == kScreenRows) {
    Scroll();
  } else {
    ++row_;
  }
}

void ScreenBuffer::EraseBack() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kScreenColumns;
  } else {
    // At the top left corner nothing lies before the cursor, so no cell is blanked.
    return;
  }
  cells_[row_ - 1][column_ - 1] = Cell{' ', color_};
}

const Cell& ScreenBuffer::At(int row, int column) const {
  // A position off the screen reads the nearest edge cell.
  return cells_[std::clamp(row, 1, kScreenRows) - 1][std::clamp(column, 1, kScreenColumns) - 1];
}

std::string ScreenBuffer::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[std::clamp(row, 1, kScreenRows) - 1]) text += Cp437ToUtf8(cell.Ch);
  // In a blank row nothing is found, and npos + 1 wraps to 0, which erases the whole text.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ScreenBuffer::Text() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) text += '\n';
    text += RowText(row);
  }
  return text;
}

std::string ScreenBuffer::ColorText() const {
  std::string text;
  for (int row = 0; row < kScreenRows; ++row) {
    if (row > 0) text += '\n';
    const auto& cells = cells_[row];
    auto end = cells.end();
    while (end != cells.begin() && IsBlank(*(end - 1)) && (end - 1)->Color == 7) --end;
    for (auto it = cells.begin(); it != end; ++it) {
      text += it->Color <= 9 ? static_cast<char>('0' + it->Color) : '?';
    }
  }
  return text;
}

// Writing column 80 moves straight on to the next row, as the PC console
// does; on row 25 that move is a scroll.
void ScreenBuffer::Put(uint8_t ch) {
  cells_[row_ - 1][column_ - 1] = Cell{ch, color_};
  if (column_ < kScreenColumns) {
    ++column_;
  } else {
    EndLine();
  }
}

void ScreenBuffer::Scroll() {
  // Moving from the top down overwrites only rows already copied or dropped.
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  // The new row takes the current colour, not that of the row above.
  cells_.back().fill(Cell{' ', color_});
  ++scrolls_;
}

}  // namespace ohmpair
