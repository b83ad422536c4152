#pragma once

namespace keltrix {

// The word-separator test of the search functions: the same members as IsInterpunctionExcept_(char).
bool isWordSeparatorByte(char c);

} // namespace keltrix
