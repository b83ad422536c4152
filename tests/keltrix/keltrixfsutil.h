/*
 * Wraps the POSIX and stream calls that file tests need to set up files, folders and links and to
 * look at the result. Failure is reported through a false or empty return, or not at all by
 * writeBytes, so a test has to check what it depends on. Scratch supplies the folder, and its
 * operator/ builds the paths that the free functions take.
 */
#pragma once

// Small fixture builders for the file-system tests: every test works in a private temporary folder.
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace keltrixtest {

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty.
inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool makeDir(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0;
}

inline bool makeLink(const std::string& target, const std::string& link)
{
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

// lstat does not follow links, so a dangling link counts as existing.
inline bool lexists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

inline bool isLink(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A sparse file of size bytes (no blocks written).
inline bool makeSparse(const std::string& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Growing the new, empty file with ftruncate sets its size without writing data; it then reads
    // as zeros.
    const bool ok = fd >= 0 && ::ftruncate(fd, size) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

inline std::string realPath(const std::string& path)
{
    char buffer[PATH_MAX];
    const char* real = ::realpath(path.c_str(), buffer);
    return real ? std::string(real) : std::string();
}

inline std::string currentDir()
{
    // With a null buffer getcwd allocates one of the needed length, so paths beyond PATH_MAX fit
    // too; the caller frees it.
    char* cwd = ::getcwd(nullptr, 0);
    std::string out = cwd ? cwd : "";
    std::free(cwd);
    return out;
}

// A private folder (its real path) that lives as long as the object.
class Scratch
{
public:
    Scratch()
        : m_dir(QDir::tempPath() + QStringLiteral("/keltrix-XXXXXX"))
        , m_path(realPath(m_dir.path().toStdString()))
    {
    }
    bool valid() const { return m_dir.isValid() && !m_path.empty(); }
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    // Must stay declared before m_path, which is initialised from it; its destructor removes the
    // folder with its contents.
    QTemporaryDir m_dir;
    std::string m_path;
};

} // namespace keltrixtest
