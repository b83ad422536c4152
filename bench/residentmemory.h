/*
 * Reads the process's resident size from procfs, and while a PeakResident lives, a background
 * thread polls that size into an atomic peak until stop() or the destructor joins it.
 */
#pragma once

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

// Resident memory in bytes, and the peak of it while a scope runs (sampled every 2 ms).
inline qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The second statm field counts pages, hence the scaling by page size.
    return f.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

class PeakResident {
public:
    PeakResident()
        : m_peak(residentBytes()), m_thread([this] {
              while (!m_done) {
                  m_peak = std::max<qint64>(m_peak, residentBytes());
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          })
    {
    }
    ~PeakResident() { stop(); }
    qint64 stop()
    {
        if (m_thread.joinable()) {
            m_done = true;
            m_thread.join();
            // After the join no other thread writes m_peak, so this last sample cannot be
            // overwritten.
            m_peak = std::max<qint64>(m_peak, residentBytes());
        }
        return m_peak;
    }

private:
    std::atomic<bool> m_done{false};
    std::atomic<qint64> m_peak;
    std::thread m_thread;
};
