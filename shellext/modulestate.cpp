/*
 * Keeps two atomic counts, live objects and server locks, which moduleInUse reads to tell whether
 * the library is still needed, and works out the library's own path. That path may lean on
 * loadFolder, which is captured during static initialisation so that a later change of working
 * folder cannot alter how a relative loader path is resolved.
 */
#include "shellext/modulestate.h"

#include "win32emu/files.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vexalo {
namespace {

std::atomic<long> liveObjects{0};
std::atomic<long> serverLocks{0};
// The folder a relative library path given to the loader is relative to, taken when the
// library is loaded.
std::string currentFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        // ERANGE means the buffer was too small, so it doubles from 4096 to 8192 and so on;
        // another error ends in an empty string.
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

const std::string loadFolder = currentFolder();

} // namespace

void objectCreated()
{
    liveObjects.fetch_add(1);
}

void objectDestroyed()
{
    liveObjects.fetch_sub(1);
}

void lockServer()
{
    serverLocks.fetch_add(1);
}

void unlockServer()
{
    long locks = serverLocks.load();
    // A failed exchange reloads locks, so the test for zero is repeated on the current count and
    // concurrent unlocks cannot take it below zero.
    while (locks > 0 && !serverLocks.compare_exchange_weak(locks, locks - 1)) {
    }
}

bool moduleInUse()
{
    return liveObjects.load() != 0 || serverLocks.load() != 0;
}

WString modulePath()
{
    Dl_info info;
    // The address of this very function makes dladdr report the module that contains it.
    if (!::dladdr(reinterpret_cast<void*>(&modulePath), &info) || !info.dli_fname || !*info.dli_fname)
        return WString();
    std::string path = info.dli_fname;
    if (path[0] != '/') {
        if (loadFolder.empty())
            return WString();
        path = win32emu::cleanPath(loadFolder + "/" + path);
    }
    return win32emu::fromNative(path);
}

} // namespace vexalo
