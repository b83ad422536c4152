#pragma once

#include "core/datasource/datasource.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vexalo {

// Makes a data source's changes durable now and then on a thread of its own while a long run of
// changes goes on, so that the disk writes while the run works and the flush that ends the run
// finds little left. A flush that fails is remembered: finish() (also called on destruction)
// stops the thread and says whether every flush so far succeeded. The run still ends with its
// own makeDurable.
class BackgroundFlush {
public:
    explicit BackgroundFlush(std::shared_ptr<DataSource> source,
                             std::chrono::milliseconds pause = std::chrono::milliseconds(250));
    ~BackgroundFlush();
    BackgroundFlush(const BackgroundFlush&) = delete;
    BackgroundFlush& operator=(const BackgroundFlush&) = delete;

    bool finish();

private:
    void run();

    std::shared_ptr<DataSource> m_source;
    const std::chrono::milliseconds m_pause;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_failed = false;
    std::thread m_thread;
};

} // namespace vexalo
