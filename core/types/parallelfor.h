#pragma once

#include <functional>

namespace vexalo {

// Calls body(i) for every i in [0, count), on the calling thread and on whatever threads of the
// global pool are idle at the start. It waits only for helpers that have begun, never for a task
// still queued, so it cannot deadlock a pool whose threads are all busy (the caller then does
// everything itself). The order of the calls is not defined; body must be safe to call
// concurrently.
void parallelFor(int count, const std::function<void(int)>& body);

} // namespace vexalo
