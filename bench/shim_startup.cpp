// Times whole runs of VexaloShim installed as TortoiseMerge in a scratch folder, for a diff of two
// revisions and a working file:
//   shim run        the adaptor from its start to its exit, with /bin/true as the main program
//                   (it exits once the main program's exec has succeeded)
//   main started    from the adaptor's start to the first instruction of the main program (this
//                   program itself, run in its recording mode)
//   true alone      /bin/true started directly, the floor of any process start
// Usage: vexalo_shim_startup [runs]   (default 300)

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The monotonic clock is shared by all processes on the machine, so a time recorded by a child
// process can be subtracted from one taken here.
long long nowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void writeFile(const std::string& path, const std::string& data, mode_t mode = 0644)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    // A short write counts as a failure too. The benchmark exits at once, since timings taken with
    // incomplete input files would mean nothing.
    if (fd < 0 || ::write(fd, data.data(), data.size()) != ssize_t(data.size())) {
        std::perror(path.c_str());
        std::exit(1);
    }
    ::close(fd);
}

void copyFile(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) {
        std::perror(from.c_str());
        std::exit(1);
    }
    std::string data;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        data.append(buffer, n);
    std::fclose(in);
    // The copy needs the execute bits because it is started as a program afterwards.
    writeFile(to, data, 0755);
}

// Starts argv[0], waits for it and returns its exit code. A failed spawn or a death by signal both
// give -1, so callers that compare with 0 catch either one.
int run(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which outlive the spawn call. The list has to end
    // with a null pointer.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so only EINTR leads to another
    // try.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Figures {
    double median, p95, max;
};

Figures summarise(std::vector<long long> ns)
{
    std::sort(ns.begin(), ns.end());
    auto ms = [](long long v) { return double(v) / 1e6; };
    // Indexes into the sorted copy, so ns must not be empty. With 300 runs the median is element
    // 150 and p95 is element 285 (300 * 95 / 100), counted from 0.
    return {ms(ns[ns.size() / 2]), ms(ns[std::min(ns.size() - 1, ns.size() * 95 / 100)]), ms(ns.back())};
}

void print(const char* name, const Figures& f)
{
    std::printf("%-14s median %6.2f ms   p95 %6.2f ms   max %6.2f ms\n", name, f.median, f.p95, f.max);
}

} // namespace

int main(int argc, char** argv)
{
    // Recording mode: the stand-in main program notes when it started.
    if (argc > 1 && std::strcmp(argv[1], "--record-start") == 0) {
        // Taken before anything else in this mode, so that reading the environment and writing the
        // file don't add to the measured start time.
        const long long t = nowNs();
        const char* file = std::getenv("SHIM_BENCH_RECORD");
        if (file) {
            const std::string text = std::to_string(t);
            writeFile(file, text);
        }
        return 0;
    }

    // atoi gives 0 for text that is not a number, and the clamp turns that into one run. summarise
    // therefore gets at least one value per series.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    char scratchTemplate[] = "/tmp/vexalo-shim-bench-XXXXXX";
    const char* made = ::mkdtemp(scratchTemplate);
    if (!made) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string scratch = made;
    const std::string install = scratch + "/bin";
    const std::string temp = scratch + "/tmp";
    ::mkdir(install.c_str(), 0755);
    ::mkdir(temp.c_str(), 0700);
    ::setenv("TMPDIR", temp.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    const std::string shim = install + "/TortoiseMerge";
    copyFile(SHIM_PROGRAM, shim);
    const std::string base = temp + "/file.txt.r41.svn-base";
    const std::string theirs = temp + "/file.txt.r42";
    const std::string mine = scratch + "/file.txt";
    writeFile(base, std::string(64 * 1024, 'b'));
    writeFile(theirs, std::string(64 * 1024, 't'));
    writeFile(mine, std::string(64 * 1024, 'm'));
    const std::vector<std::string> shimArgs{shim,           "/base:" + base,       "/mine:" + mine,
                                            "/theirs:" + theirs, "/basename:Base r41", "/theirsname:Theirs r42"};

    char self[4096];
    // readlink adds no terminator, so one byte of the buffer is kept back for the zero written
    // below.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    self[n] = 0;

    std::vector<long long> shimRun, mainStarted, trueAlone;
    // This file beside the adaptor names the main program to start. /bin/true does almost nothing,
    // which leaves the adaptor's own cost in the figure.
    writeFile(install + "/VexaloPath.txt", "/bin/true\n");
    for (int i = 0; i < runs; ++i) {
        const long long t0 = nowNs();
        if (run(shimArgs) != 0) {
            std::fprintf(stderr, "the adaptor failed\n");
            return 1;
        }
        shimRun.push_back(nowNs() - t0);
    }
    for (int i = 0; i < runs; ++i) {
        const long long t0 = nowNs();
        run({"/bin/true"});
        trueAlone.push_back(nowNs() - t0);
    }

    // This program is the main program now; the adaptor passes its mode option on unchanged.
    const std::string record = scratch + "/started";
    ::setenv("SHIM_BENCH_RECORD", record.c_str(), 1);
    writeFile(install + "/VexaloPath.txt", std::string(self) + "\n");
    std::vector<std::string> recordArgs = shimArgs;
    // Goes in directly after the program name, because the recording mode looks for the option in
    // argv[1] only.
    recordArgs.insert(recordArgs.begin() + 1, "--record-start");
    // The old record is removed before each run. Otherwise the loop below could pick up the
    // previous start time and accept it at once.
    for (int i = 0; i < runs; ++i) {
        ::unlink(record.c_str());
        const long long t0 = nowNs();
        if (run(recordArgs) != 0)
            return 1;
        long long started = 0;
        // The adaptor can exit before the main program has written its record, so the file is
        // polled: up to 2000 tries 500 microseconds apart, about a second in all. The polling
        // doesn't lengthen the result, which uses the recorded time.
        for (int wait = 0; wait < 2000 && started == 0; ++wait) {
            FILE* f = std::fopen(record.c_str(), "r");
            if (f) {
                // The file exists from the moment it is opened, before the number is in it. A
                // failed scan keeps started at 0 and so leads to another try.
                if (std::fscanf(f, "%lld", &started) != 1)
                    started = 0;
                std::fclose(f);
            }
            if (started == 0)
                ::usleep(500);
        }
        if (started == 0) {
            std::fprintf(stderr, "the main program did not start\n");
            return 1;
        }
        mainStarted.push_back(started - t0);
    }

    std::printf("%d runs each, adaptor as TortoiseMerge, two 64 KiB revisions copied\n", runs);
    print("shim run", summarise(shimRun));
    print("main started", summarise(mainStarted));
    print("true alone", summarise(trueAlone));
    run({"/bin/rm", "-rf", scratch});
    return 0;
}
