/*
 * Starts programs in two ways, both from absolute paths and an argument array prepared up front.
 * startProcess leaves the work to posix_spawn and hands back the child's pid. startDetached forks
 * twice and keeps a pipe to the grandchild: execDetached sends an errno through it on failure,
 * while a successful exec just closes it. The parent's read therefore tells both when the exec is
 * settled and how it went.
 */
#include "win32emu/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace win32emu {
namespace {

// From the folder /srv, "bin/x" becomes "/srv/bin/x". An empty path stays empty, which the callers
// take as "no change of folder"; when getcwd fails the path comes back as it was.
std::string absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer))
        return path;
    return std::string(buffer) + "/" + path;
}

// The pointers lead into the strings of argv, so argv must stay alive and unchanged until the
// exec. The closing null is what ends the array for exec.
std::vector<char*> argumentPointers(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

// In the grandchild, where only async-signal-safe calls may run: descriptors 0 to 2 read and
// write /dev/null, descriptor 3 carries the exec error back, every other one is closed.
[[noreturn]] void execDetached(int status, const char* file, char* const* args, const char* folder, int maxFd)
{
    // dup2 gives a copy without the close-on-exec flag, so the flag is set again below; without it
    // the pipe would stay open in the program and the parent's read would not end. When status is
    // 3 already, closing it would lose the pipe.
    if (status != 3) {
        ::dup2(status, 3);
        ::close(status);
    }
    ::fcntl(3, F_SETFD, FD_CLOEXEC);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        // When this process runs with a standard descriptor closed, null can itself be 0, 1 or 2,
        // and must then stay open.
        for (int fd = 0; fd < 3; ++fd) {
            if (null != fd)
                ::dup2(null, fd);
        }
        if (null > 3)
            ::close(null);
    }
    if (::close_range(4, ~0U, 0) != 0) {
        // Fallback for a system where close_range fails; maxFd was worked out before the fork.
        for (int fd = 4; fd < maxFd; ++fd)
            ::close(fd);
    }
    // The signal mask survives an exec, so signals blocked in the caller would stay blocked in the
    // program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    int err = 0;
    if (*folder && ::chdir(folder) != 0)
        err = errno;
    if (err == 0) {
        ::execve(file, args, environ);
        err = errno;
    }
    // Reached only when chdir or execve failed, since a successful execve does not return.
    ssize_t ignored = ::write(3, &err, sizeof err);
    (void)ignored;
    ::_exit(127);
}

} // namespace

bool startProcess(const std::string& program, const std::vector<std::string>& argv, const std::string& cwd,
                  pid_t* pid, std::string* error)
{
    // The child changes folder before its exec, so a relative program path would change meaning.
    const std::string file = absolute(program);
    const std::string folder = absolute(cwd);
    std::vector<char*> args = argumentPointers(argv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int rc = 0;
    if (!folder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // File actions run in the order they were added, before the exec.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    if (rc == 0)
        rc = posix_spawn(&child, file.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The posix_spawn functions return the error number instead of setting errno.
    if (rc != 0) {
        if (error)
            *error = std::strerror(rc);
        return false;
    }
    if (pid)
        *pid = child;
    return true;
}

bool startDetached(const std::string& program, const std::vector<std::string>& argv, const std::string& cwd,
                   std::string* error)
{
    // Everything the children need is made here: after fork only async-signal-safe calls run.
    const std::string file = absolute(program);
    const std::string folder = absolute(cwd);
    std::vector<char*> args = argumentPointers(argv);
    struct rlimit limit;
    // An unlimited or unknown descriptor limit becomes 65536, so that the closing loop has an end.
    const int maxFd = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                          ? static_cast<int>(limit.rlim_cur)
                          : 65536;
    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(status[0]);
        ::close(status[1]);
        if (error)
            *error = std::strerror(err);
        return false;
    }
    if (child == 0) {
        ::close(status[0]);
        ::setsid();
        // The second fork leaves the program without the session leader's role, and the child's
        // exit hands it to another parent.
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            execDetached(status[1], file.c_str(), args.data(), folder.c_str(), maxFd);
        int err = grandchild < 0 ? errno : 0;
        if (err != 0) {
            ssize_t ignored = ::write(status[1], &err, sizeof err);
            (void)ignored;
        }
        ::_exit(0);
    }
    ::close(status[1]);
    int waited;
    while (::waitpid(child, &waited, 0) < 0 && errno == EINTR) {
    }
    // The pipe reaches end of file when the grandchild's exec closed it; an error number otherwise.
    int err = 0;
    ssize_t n;
    // The read ends only when every write end is closed, which is why the parent closed its own
    // copy first. End of file gives n == 0, a failure gives the bytes of one int.
    while ((n = ::read(status[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(status[0]);
    if (n == static_cast<ssize_t>(sizeof err)) {
        if (error)
            *error = std::strerror(err);
        return false;
    }
    return true;
}

} // namespace win32emu
