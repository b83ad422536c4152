/*
 * Maps a private stack, runs the callback on a new thread placed on it, joins the thread and
 * unmaps the memory. The result says whether the thread ran, not how the callback fared.
 */
#include "keltrix/sys/bigstack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace keltrix::sys {

namespace {

struct Call
{
    void (*fn)(void*);
    void* arg;
};

void* trampoline(void* p)
{
    Call* call = static_cast<Call*>(p);
    call->fn(call->arg);
    return nullptr;
}

} // namespace

bool runOnStack(std::size_t stackBytes, void (*fn)(void*), void* arg)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: 10000 bytes with 4096-byte pages become 12288.
    const std::size_t stack = (stackBytes + page - 1) / page * page;
    const std::size_t total = stack + page;  // one guard page below the stack
    void* base = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                        -1, 0);
    if (base == MAP_FAILED)
        return false;
    bool ran = false;
    // Stacks grow downwards here, so an overflow hits this page and faults. The pthread guard size
    // is ignored for caller-supplied stacks.
    if (::mprotect(base, page, PROT_NONE) == 0) {
        pthread_attr_t attr;
        if (::pthread_attr_init(&attr) == 0) {
            // May live in this frame because the join outlasts its use.
            Call call{fn, arg};
            pthread_t thread;
            if (::pthread_attr_setstack(&attr, static_cast<char*>(base) + page, stack) == 0 &&
                ::pthread_create(&thread, &attr, trampoline, &call) == 0) {
                ::pthread_join(thread, nullptr);
                ran = true;
            }
            ::pthread_attr_destroy(&attr);
        }
    }
    ::munmap(base, total);
    return ran;
}

} // namespace keltrix::sys
