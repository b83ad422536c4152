// The stored executable path and the folders derived from it.
#include "keltrix/utpath.h"
#include "keltrix/sys/exepath.h"

#include <mutex>

namespace {

struct ExePathStore
{
    std::mutex mutex;
    std::string path;
};

// A function-local static is built on first use and its initialisation is thread-safe, so the
// store can also be used while other statics are being initialised.
ExePathStore& exePathStore()
{
    static ExePathStore store;
    return store;
}

} // namespace

void UtPath::SetExePath(const std::string& path)
{
    ExePathStore& store = exePathStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.path = path;
}

UtPath UtPath::GetExePath()
{
    ExePathStore& store = exePathStore();
    std::string path;
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        // An empty store is filled from the platform under the same lock that guards SetExePath.
        // Setting an empty path therefore makes the next call look it up again.
        if (store.path.empty())
            keltrix::sys::executableFileName(store.path);
        path = store.path;
    }
    return UtPath(path);
}

std::string UtPath::AppDir()
{
    UtPath dir = GetExePath();
    // The first Up removes the file name: "D:/app/bin/x.exe" gives "D:\app\bin", and AppDirUp
    // gives "D:\app".
    dir.Up();
    return dir.GetSystemPath();
}

std::string UtPath::AppDirUp()
{
    UtPath dir = GetExePath();
    dir.Up();
    dir.Up();
    return dir.GetSystemPath();
}
