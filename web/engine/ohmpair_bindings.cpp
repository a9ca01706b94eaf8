// The embind face of the web module: one JSON string in, one out.
// So a call costs the page one crossing whatever the answer holds.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "web_solve.h"

namespace {

using emscripten::val;

// The browser's own JSON reader takes the request apart; every field
// becomes the text the command line would see ("" when absent or false).
std::string Solve(const std::string& requestJson) {
  const val request = val::global("JSON").call<val>("parse", requestJson);
  ohmpair::WebRequest fields;
  if (request.typeOf().as<std::string>() == "object" && !request.isNull()) {
    const val keys = val::global("Object").call<val>("keys", request);
    const int count = keys["length"].as<int>();
    for (int i = 0; i < count; ++i) {
      const std::string key = keys[i].as<std::string>();
      const val value = request[key];
      const std::string type = value.typeOf().as<std::string>();
      if (type == "string") {
        fields[key] = value.as<std::string>();
      } else if (type == "boolean") {
        fields[key] = value.as<bool>() ? "true" : "";
      } else if (type == "number") {
        fields[key] = val::global("String")(value).as<std::string>();
      }
    }
  }
  // One page, one thread: the module's only state is this cache of the
  // last tables, which no answer depends on.
  static ohmpair::WebKept kept;
  return ohmpair::SolveWebRequest(fields, kept);
}

}  // namespace

EMSCRIPTEN_BINDINGS(ohmpair) {
  emscripten::function("solve", &Solve);
  emscripten::function("defaults", &ohmpair::WebDefaults);
  emscripten::function("seriesNames", &ohmpair::WebSeriesNames);
}
