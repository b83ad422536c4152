#include "win32emu/process.h"

#include <cstring>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace win32emu {
namespace {

std::string absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer))
        return path;
    return std::string(buffer) + "/" + path;
}

} // namespace

bool startProcess(const std::string& program, const std::vector<std::string>& argv, const std::string& cwd,
                  pid_t* pid, std::string* error)
{
    // The child changes folder before its exec, so a relative program path would change meaning.
    const std::string file = absolute(program);
    const std::string folder = absolute(cwd);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int rc = 0;
    if (!folder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    if (rc == 0)
        rc = posix_spawn(&child, file.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error)
            *error = std::strerror(rc);
        return false;
    }
    if (pid)
        *pid = child;
    return true;
}

} // namespace win32emu
