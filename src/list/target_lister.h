// What a mode of ohmpair-list makes of a line of standard input, for the driver that reads it.
#pragma once

#include <string>
#include <string_view>

namespace ohmpair {

// What one thread makes of target lines: a mode's own reading, search and
// output. Every thread has its own, so it may keep any scratch state, but
// the bytes for a line must depend on the line's text and `first` alone:
// any thread may be handed any line.
class TargetLister {
 public:
  virtual ~TargetLister() = default;
  // What the output starts with, before the first target line.
  virtual void Begin(std::string& out) = 0;
  // Appends the output for one line's target text and returns true, with
  // message empty or holding a note for after the output (a divider whose
  // best answer is no good); or, for a target it refuses, appends nothing,
  // sets message (the text after "line N: ") and returns false. first: no
  // line has been listed before this one.
  virtual bool List(std::string_view text, bool first, std::string& out, std::string& message) = 0;
  // What the output ends with; listedAny: some line was listed.
  virtual void End(bool listedAny, std::string& out) = 0;
};

}  // namespace ohmpair
