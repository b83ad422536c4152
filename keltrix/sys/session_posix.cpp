/*
 * Reports warnings as text and derives a short host name in capitals. A warning is flattened to
 * one line for standard error, while the optional log record keeps the line breaks.
 */
#include "keltrix/sys/session.h"
#include "keltrix/sys/filedata.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace keltrix::sys {

namespace {

std::string oneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

} // namespace

int showWarning(const std::string& text, const std::string& caption)
{
    const std::string line = (caption.empty() ? std::string() : oneLine(caption) + ": ") + oneLine(text) + "\n";
    writeAll(STDERR_FILENO, line.data(), line.size());
    const char* log = std::getenv("VX_EMU_MESSAGE_LOG");
    if (log != nullptr && *log != '\0') {
        const std::string record = "--- " + caption + "\n" + text + "\n";
        // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. The
        // record is then skipped and the caller still gets 1.
        Descriptor fd(::open(log, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.valid())
            writeAll(fd.get(), record.data(), record.size());
    }
    return 1;
}

bool computerName(std::string& out)
{
    // The zeroed buffer and the byte held back from gethostname keep the name terminated even if
    // it is cut.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof(host) - 1) != 0 || host[0] == '\0')
        return false;
    std::string name(host);
    name = name.substr(0, name.find('.')).substr(0, 15);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    }
    out = name;
    return true;
}

} // namespace keltrix::sys
