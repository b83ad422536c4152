#pragma once

#include <cstddef>

namespace keltrix::sys {

// Runs fn(arg) on a thread of its own whose stack holds stackBytes (reserved, committed only as used) and waits
// for it; false when no such thread could be made.
bool runOnStack(std::size_t stackBytes, void (*fn)(void*), void* arg);

} // namespace keltrix::sys
