#pragma once

#include <string_view>
#include <vector>

namespace vexalo {

// One line of a byte text: a slice of bytes that the holder keeps alive, without its line end.
using ByteLine = std::string_view;
using ByteLines = std::vector<ByteLine>;

} // namespace vexalo
