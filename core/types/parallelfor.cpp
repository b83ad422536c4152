/*
 * Spreads the indices over the caller and some pool threads, which all draw from one atomic
 * counter in a shared Work record.
 */
#include "core/types/parallelfor.h"

#include <QMutex>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <memory>

namespace vexalo {
namespace {

struct Work {
    explicit Work(int n, const std::function<void(int)>& f) : count(n), body(&f) {}

    const int count;
    const std::function<void(int)>* body;  // valid until `closed` is set and `active` is 0
    std::atomic<int> next{0};
    QMutex mutex;
    QWaitCondition idle;
    bool closed = false;
    int active = 0;

    void drain()
    {
        // fetch_add hands each index to exactly one thread; a thread stops at its first index past
        // the end.
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            (*body)(i);
    }
};

} // namespace

void parallelFor(int count, const std::function<void(int)>& body)
{
    if (count <= 0)
        return;
    if (count == 1) {
        body(0);
        return;
    }
    const auto work = std::make_shared<Work>(count, body);
    QThreadPool* pool = QThreadPool::globalInstance();
    // The caller takes a share too, hence count - 1. With count 10, 8 threads at most and 3
    // active, min(9, 5) gives 5 helpers.
    const int helpers = std::min(count - 1, std::max(0, pool->maxThreadCount() - pool->activeThreadCount()));
    for (int h = 0; h < helpers; ++h) {
        QRunnable* helper = QRunnable::create([work] {
            {
                QMutexLocker lock(&work->mutex);
                // A helper that starts late must not touch body, which may be gone by then; its
                // shared_ptr keeps the record itself alive.
                if (work->closed)
                    return;
                ++work->active;
            }
            work->drain();
            QMutexLocker lock(&work->mutex);
            if (--work->active == 0)
                work->idle.wakeAll();
        });
        // A refused runnable still belongs to this function.
        if (!pool->tryStart(helper)) {
            delete helper;
            break;
        }
    }
    work->drain();
    QMutexLocker lock(&work->mutex);
    work->closed = true;
    while (work->active > 0)
        work->idle.wait(&work->mutex);
}

} // namespace vexalo
