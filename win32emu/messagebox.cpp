/*
 * Turns each message box into a text record and answers IDOK at once, whatever buttons the type
 * asked for, so callers never wait for a user.
 */
#include "win32emu/messagebox.h"

#include "win32emu/files.h"
#include "win32emu/utf.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT)
{
    const std::string record = "--- " + win32emu::utf16ToUtf8(caption ? caption : u"") + "\n"
                               + win32emu::utf16ToUtf8(text ? text : u"") + "\n";
    win32emu::writeAll(STDERR_FILENO, record.data(), record.size());
    if (const char* log = std::getenv("VX_EMU_MESSAGE_LOG"); log && *log) {
        // O_NOFOLLOW refuses a log path whose last part is a symbolic link; a log that cannot be
        // opened is skipped and the answer stays IDOK.
        const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            win32emu::writeAll(fd, record.data(), record.size());
            ::close(fd);
        }
    }
    return IDOK;
}
