/*
 * Moves bytes between descriptors, first with copy_file_range and, when the kernel refuses the
 * pair, with read and writeAll through a 1 MiB buffer. Both loops share the count of copied bytes
 * and the descriptors' own offsets, so the second goes on where the first stopped.
 */
#include "core/datasource/filecopy.h"

#include <cerrno>
#include <vector>

#include <unistd.h>

namespace vexalo {

bool writeAll(int fd, const char* data, long long size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than offered, so the rest is offered again.
        data += n;
        size -= n;
    }
    return true;
}

bool copyFileContent(int in, int out, long long knownSize)
{
    constexpr size_t kStep = size_t(1) << 30;
    long long copied = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kStep, 0);
        if (n > 0) {
            copied += n;
            // A known size of 0 or below never matches here, and the copy then runs until the end
            // is met.
            if (knownSize > 0 && copied == knownSize)
                return true;
            continue;
        }
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF
            && errno != ETXTBSY && errno != EPERM)
            return false;
        break;  // the kernel cannot copy between these two: go on from the same offsets by hand
    }
    std::vector<char> buffer(size_t(1) << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (!writeAll(out, buffer.data(), n))
            return false;
        copied += n;
        if (knownSize > 0 && copied == knownSize)
            return true;
    }
}

} // namespace vexalo
