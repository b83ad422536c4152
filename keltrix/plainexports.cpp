/*
 * Offers message boxes, the application-folder text, SHA-256 digests and the computer name as
 * plain functions, treating null text arguments as empty text. The application-folder text is
 * state shared between calls: getAppDir and setAppDir overwrite it, isAppDirNullOrWhiteSpace reads
 * it, and each holds the store's mutex while doing so. Both digest functions feed a Sha256 object
 * and write its hexadecimal digits through copyDigest.
 */
#include "keltrix/plainexports.h"
#include "keltrix/asciichar.h"
#include "keltrix/sha256.h"
#include "keltrix/sys/exepath.h"
#include "keltrix/sys/filedata.h"
#include "keltrix/sys/session.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

struct AppDirStore
{
    std::mutex mutex;
    std::string text;
};

// A function-local static is built on the first call, so the store is ready even for callers that
// run during static initialisation.
AppDirStore& appDirStore()
{
    static AppDirStore store;
    return store;
}

// The executable's path without its last separator and what follows; a separator only at the start, or none,
// leaves it whole.
std::string folderOfExecutable(std::string path)
{
    // The loop stops before index 0: "/opt/app/run" becomes "/opt/app", while "/run" stays whole.
    for (std::size_t i = path.size(); i-- > 1;) {
        if (path[i] == '\\' || path[i] == '/') {
            path.resize(i);
            break;
        }
    }
    return path;
}

void copyDigest(const std::string& hex, char* out)
{
    std::memcpy(out, hex.data(), 64);
}

const char kSampleText[] =
    "<table><tr><td><img src=\":/images/preview.gif\" width=\"160\" height=\"96\"></td><td>"
    "<h3>Rich tooltips</h3><p>A tooltip can hold formatted text beside a picture:</p>"
    "<ul><li><b>Bold</b>, <i>italic</i> and <u>underlined</u> words</li>"
    "<li><font color=\"#c0392b\">Coloured</font> text and <code>code</code></li>"
    "<li>Lists, tables and headings</li><li>Animated pictures that play while the tooltip is shown</li>"
    "<li>Links such as <a href=\"https://example.org/\">example.org</a></li></ul>"
    "<p>Move the pointer away to close it.</p></td></tr></table>";

} // namespace

extern "C" {

int MsgBox(const char* text, const char* caption)
{
    return keltrix::sys::showWarning(text ? text : "", caption ? caption : "");
}

int ShowMsg(const char* text)
{
    return MsgBox(text, "");
}

int TestShowMsg()
{
    return MsgBox(kSampleText, "");
}

const char* getAppDir()
{
    std::string exe;
    // The platform's buffer holds 260 bytes; a name that fills it would come back cut and counts as unreadable.
    const std::string folder = keltrix::sys::executableFileName(exe, 260) ? folderOfExecutable(exe)
                                                                                       : std::string();
    AppDirStore& store = appDirStore();
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        store.text = folder;
    }
    // The returned pointer refers to a per-thread copy, so another thread that changes the store
    // cannot invalidate it.
    static thread_local std::string copy;
    copy = folder;
    return copy.c_str();
}

void setAppDir(const char* dir)
{
    AppDirStore& store = appDirStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.text = dir ? dir : "";
}

int getFileInfoData(const char* path, char* out)
{
    keltrix::sys::Descriptor fd = keltrix::sys::openForReading(path ? path : "");
    if (!fd.valid())
        return 0;
    keltrix::Sha256 digest;
    char block[4096];
    for (;;) {
        std::size_t got = 0;
        if (!keltrix::sys::readUpTo(fd.get(), block, sizeof(block), got))
            return 0;
        // Only a read of zero bytes ends the loop; a short block is digested and reading goes on.
        // An empty file therefore gives the digest of no bytes.
        if (got == 0)
            break;
        digest.add(block, got);
    }
    copyDigest(digest.finishHex(), out);
    return 64;
}

int getTextInfoData(const char* text, char* out)
{
    keltrix::Sha256 digest;
    // strlen must not be given a null pointer; null yields the same digest as an empty text.
    if (text != nullptr)
        digest.add(text, std::strlen(text));
    copyDigest(digest.finishHex(), out);
    return 64;
}

} // extern "C"

bool isAppDirNullOrWhiteSpace()
{
    AppDirStore& store = appDirStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    // all_of holds for an empty range, so the answer is true until a text has been stored.
    return std::all_of(store.text.begin(), store.text.end(),
                       [](char c) { return keltrix::isAsciiSpace(static_cast<unsigned char>(c)); });
}

std::string getLocalHostName()
{
    std::string name;
    return keltrix::sys::computerName(name) ? name : std::string();
}

void ShowAboutDlg(const char*)
{
}

void TestShowAboutDlg()
{
}
