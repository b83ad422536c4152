/*
 * Finds the running executable by reading the target of the /proc/self/exe link.
 */
#include "keltrix/sys/exepath.h"

#include <unistd.h>

#include <vector>

namespace keltrix::sys {

bool readLinkInto(const char* link, std::size_t bufferSize, std::string& out)
{
    std::vector<char> buffer(bufferSize, '\0');
    const ssize_t n = ::readlink(link, buffer.data(), buffer.size());
    // readlink cuts a long target silently, so a completely filled buffer may hold a partial name
    // and is refused.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return false;
    out.assign(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

bool executableFileName(std::string& out, std::size_t bufferSize)
{
    return readLinkInto("/proc/self/exe", bufferSize, out);
}

} // namespace keltrix::sys
