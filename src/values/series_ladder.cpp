// A series ladder built: the table's index, each decade's ohms and their inverses.
#include "values/series_ladder.h"

namespace ohmpair {

SeriesLadder::SeriesLadder(PreferredTable table) : table_(table) {
  index_.fill(-1);
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] >= 0 && static_cast<std::size_t>(table[i]) < index_.size()) {
      index_[static_cast<std::size_t>(table[i])] = static_cast<int16_t>(i);
    }
  }
  ohms_.reserve(static_cast<std::size_t>(kHighestDecade - kLowestDecade + 1) * table.size());
  for (int16_t decade = kLowestDecade; decade <= kHighestDecade; ++decade) {
    for (const int16_t mantissa : table) ohms_.push_back(PreferredOhms(mantissa, decade));
  }
  inverses_.reserve(ohms_.size());
  for (const double ohms : ohms_) inverses_.push_back(1.0 / ohms);
}

}  // namespace ohmpair
