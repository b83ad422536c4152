#pragma once

#include <atomic>
#include <memory>

namespace vexalo {

// A stop request that the owner sets and running tasks read. The flag itself is shared, so a task
// that keeps share() can still read it after the owner of this object is gone.
class CancelFlag {
public:
    CancelFlag() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}
    CancelFlag(const CancelFlag&) = delete;
    CancelFlag& operator=(const CancelFlag&) = delete;

    CancelFlag& operator=(bool value)
    {
        store(value);
        return *this;
    }
    operator bool() const { return load(); }
    void store(bool value) { current()->store(value, std::memory_order_relaxed); }
    bool load() const { return current()->load(std::memory_order_relaxed); }
    // Clears the request for the tasks shared from now on; tasks that were asked to stop keep
    // seeing the request.
    void clear()
    {
        if (load())
            std::atomic_store(&m_flag, std::make_shared<std::atomic<bool>>(false));
    }

    std::shared_ptr<const std::atomic<bool>> share() const { return current(); }

private:
    std::shared_ptr<std::atomic<bool>> current() const { return std::atomic_load(&m_flag); }

    std::shared_ptr<std::atomic<bool>> m_flag;
};

} // namespace vexalo
