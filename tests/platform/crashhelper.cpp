// Installs the crash handler, then crashes as asked: "segv" (a write to address 0x10), "abort",
// "throw" (an unhandled exception) or "none" (a normal exit).
#include "platform/crashhandler.h"
#include "platform/phaselog.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

int main(int argc, char** argv)
{
    vexalo::installCrashHandler(vexalo::phaseLogFilePath());
    const char* mode = argc > 1 ? argv[1] : "none";
    if (std::strcmp(mode, "segv") == 0) {
        volatile std::uintptr_t where = 0x10;
        *reinterpret_cast<volatile int*>(where) = 1;
    } else if (std::strcmp(mode, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(mode, "throw") == 0) {
        throw std::runtime_error("unhandled");
    }
    return 0;
}
