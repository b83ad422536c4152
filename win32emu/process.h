#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace win32emu {

// Starts a program by argument vector (argv[0] included), never through a shell or a command-line
// string, in the folder cwd (empty: this process's own), with this process's environment and only
// descriptors 0 to 2. Relative program and folder paths are taken from this process's folder. The
// child is not waited for: a caller that lives on reaps it by its pid. False, with the reason, when
// the program could not be started (a failed exec included).
bool startProcess(const std::string& program, const std::vector<std::string>& argv, const std::string& cwd,
                  pid_t* pid, std::string* error);

// Starts a program as startProcess does, but detached: an intermediate child starts it and ends
// at once (and is reaped here), so the program is nobody's child of this process and nothing is
// left to wait for. It inherits no descriptor: 0 to 2 are /dev/null, so it outlives whatever this
// process's own standard streams are connected to. Returns once the program's exec has succeeded or failed; false, with the
// reason, when it could not be started.
bool startDetached(const std::string& program, const std::vector<std::string>& argv, const std::string& cwd,
                   std::string* error);

} // namespace win32emu
