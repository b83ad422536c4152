/*
 * Calls makeDurable on a worker thread after each pause until finish() sets the stop flag, wakes
 * the worker and joins it; m_stop and m_failed pass between the threads under m_lock.
 */
#include "core/datasource/backgroundflush.h"

namespace vexalo {

BackgroundFlush::BackgroundFlush(std::shared_ptr<DataSource> source, std::chrono::milliseconds pause)
    : m_source(std::move(source))
    , m_pause(pause)
{
    if (m_source)
        m_thread = std::thread([this] { run(); });
}

BackgroundFlush::~BackgroundFlush()
{
    finish();
}

bool BackgroundFlush::finish()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_failed;
}

void BackgroundFlush::run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        if (m_wake.wait_for(lock, m_pause, [this] { return m_stop; }))
            return;
        // The flush runs without the lock, so finish() can set m_stop meanwhile; its join then
        // waits for that flush to end.
        lock.unlock();
        bool ok = true;
        try {
            m_source->makeDurable();
        } catch (...) {
            ok = false;
        }
        lock.lock();
        if (!ok)
            m_failed = true;
    }
}

} // namespace vexalo
