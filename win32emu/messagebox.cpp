#include "win32emu/messagebox.h"

#include "win32emu/utf.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

} // namespace

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT)
{
    const std::string record = "--- " + win32emu::utf16ToUtf8(caption ? caption : u"") + "\n"
                               + win32emu::utf16ToUtf8(text ? text : u"") + "\n";
    writeAll(STDERR_FILENO, record);
    if (const char* log = std::getenv("VX_EMU_MESSAGE_LOG"); log && *log) {
        const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeAll(fd, record);
            ::close(fd);
        }
    }
    return IDOK;
}
