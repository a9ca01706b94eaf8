// The web module's one question and answer: request fields as the command
// line takes them in, ohmpair-list's own bytes out, as JSON text.
#pragma once

#include <map>
#include <string>

namespace ohmpair {

// Field name to its text; "" or absent = not given. Booleans arrive as
// "true" or "".
using WebRequest = std::map<std::string, std::string>;

// {"ok":true,"header","answers","tolerance","csv","json","text"} or
// {"ok":false,"field","message"}: the field at fault and the words
// ohmpair-list prints after "ohmpair-list: " for the same arguments. A
// values file comes as its text ("values"), named "values_name" ("values"
// when not given) where ohmpair-list would name the file.
std::string SolveWebRequest(const WebRequest& request);

// The defaults per mode, and the series names, as JSON.
std::string WebDefaults();
std::string WebSeriesNames();

}  // namespace ohmpair
