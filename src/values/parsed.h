#pragma once

#include <string>
#include <utility>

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

}  // namespace ohmpair
