#pragma once

#include <atomic>
#include <memory>

namespace vexalo::dupdetect {

// A stop request shared with a running task: what CancelFlag::share() hands out. An empty token
// never asks to stop.
using StopToken = std::shared_ptr<const std::atomic<bool>>;

inline bool stopRequested(const StopToken& stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

} // namespace vexalo::dupdetect
