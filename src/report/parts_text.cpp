// The parts' words in network and divider headers.
#include "report/parts_text.h"

#include <cmath>

#include "report/shortest_number.h"
#include "values/rkm_text.h"

namespace ohmpair {

// Words the parts and their bounds for headers and warnings. Ohms pass through BoundOhmsText,
// which gives up the RKM form for shortest digits once it exceeds 24 characters. OhmRangeText
// words two such bounds or an open end, and PartsText puts that after the source's name.
std::string BoundOhmsText(double ohms) {
  // Any part value a series or a file gives is far shorter than this.
  constexpr std::size_t kLongestRkm = 24;
  std::string text = RkmText(ohms);
  if (text.size() > kLongestRkm) {
    text.clear();
    AppendShortest(text, ohms);
  }
  return text;
}

std::string OhmRangeText(const OhmRange& range) {
  // The low end is open at kAnyOhms.Min or below, the high end only when Max is not finite, so a
  // huge finite Max is still written out.
  const bool openLow = range.Min <= kAnyOhms.Min;
  const bool openHigh = !std::isfinite(range.Max);
  if (openLow) return openHigh ? "any" : "up to " + BoundOhmsText(range.Max);
  return BoundOhmsText(range.Min) + " to " + (openHigh ? "any" : BoundOhmsText(range.Max));
}

std::string PartsText(std::string_view source, const OhmRange& range, std::size_t excluded) {
  std::string text(source);
  text += ", ";
  text += OhmRangeText(range);
  if (excluded > 0) text += " less " + std::to_string(excluded) + " excluded";
  return text;
}

std::string UnmatchedExclusionsText(const std::vector<double>& unmatched) {
  if (unmatched.empty()) return {};
  std::string text = "--exclude: no part has the value";
  if (unmatched.size() > 1) text += 's';
  for (std::size_t i = 0; i < unmatched.size(); ++i) {
    text += i == 0 ? " " : ", ";
    text += BoundOhmsText(unmatched[i]);
  }
  return text;
}

}  // namespace ohmpair
