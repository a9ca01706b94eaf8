// ohmpair-list --help: the usage text, its option lines made from the option table.
#pragma once

#include <string_view>

namespace ohmpair {

std::string_view ListUsage();

}  // namespace ohmpair
