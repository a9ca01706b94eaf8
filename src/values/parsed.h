// A value read from the user's text, or the one-line message that refuses it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "values/quoted_text.h"

namespace ohmpair {

// What reading the user's text gives: the value, or why there is none. The
// error is one lowercase line without the program's name, so any front end
// can put its own prefix before it ("ohmpair-list: ...").
template <typename T>
struct Parsed {
  T Value{};
  std::string Error;  // empty when Value holds the answer

  bool Ok() const { return Error.empty(); }

  static Parsed Good(T value) { return Parsed{std::move(value), {}}; }
  static Parsed Bad(std::string error) { return Parsed{T{}, std::move(error)}; }
};

// The user's text as messages quote it: '4x7', made safe for a terminal
// and cut short as QuotedInput does, since any of it may come from a file
// or a pipe.
inline std::string Quoted(std::string_view text) { return QuotedInput(text); }

// Without the spaces and tabs around it.
inline std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace ohmpair
