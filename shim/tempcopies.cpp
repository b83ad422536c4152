/*
 * Copies input files into a folder of this run's own and clears out those of earlier runs.
 * CopyToTemp asks GetShimTempDir for the base folder, adds a subfolder for the key and number, and
 * returns the original path when a step fails, so a failed copy does not stop the request. The
 * copies stay on disk after the run; purgeOldCopies in a later run removes them by age.
 */
#include "shim/tempcopies.h"

#include "shim/pathtext.h"
#include "win32emu/files.h"

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexalo {
namespace {

std::string realPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// A base folder name as GetShimTempDir makes it: digits, '-' and six more characters.
bool isBaseFolderName(const std::string& name)
{
    // For "4242-aB3xYz" the dash is at 4 and the length is 4 + 7 = 11.
    const size_t dash = name.find('-');
    if (dash == 0 || dash == std::string::npos || name.size() != dash + 7)
        return false;
    for (size_t i = 0; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    return true;
}

bool isWorkingFileKey(const WString& key)
{
    return key == u"mine" || key == u"modifiedfile";
}

} // namespace

std::vector<WString> DirectoryChainPrefixes(const WString& path)
{
    std::vector<WString> prefixes;
    // For "/tmp/a" the first slash is passed over (length 1), "/tmp/" has length 5 and is kept,
    // and the whole path follows.
    for (size_t i = 0; i < path.size(); ++i) {
        if (win32emu::isPathSeparator(path[i]) && i + 1 > 3)
            prefixes.push_back(path.substr(0, i + 1));
    }
    prefixes.push_back(path);
    return prefixes;
}

void CreateDirectoryChain(const WString& path)
{
    for (const WString& prefix : DirectoryChainPrefixes(path))
        ::mkdir(win32emu::toNative(prefix).c_str(), 0700);
}

std::string TempCopies::copiesRoot()
{
    const std::string userTemp = win32emu::userTempFolder();
    return userTemp.empty() ? std::string() : userTemp + "/Vexalo_tm";
}

bool TempCopies::GetShimTempDir(WString* base)
{
    // One attempt per object: m_failed keeps later inputs from trying again.
    if (m_base.empty() && !m_failed) {
        const std::string root = copiesRoot();
        if (!root.empty() && win32emu::ensurePrivateFolder(root)) {
            std::string pattern = root + "/" + std::to_string(::getpid()) + "-XXXXXX";
            // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
            if (::mkdtemp(pattern.data()))
                m_base = pattern;
        }
        m_failed = m_base.empty();
    }
    if (m_base.empty())
        return false;
    *base = win32emu::fromNative(m_base);
    return true;
}

bool TempCopies::isInTempFolder(const WString& path)
{
    const std::string temp = realPath(win32emu::tempPath());
    const std::string file = realPath(win32emu::toNative(path));
    if (temp.empty() || file.empty())
        return false;
    // The closing slash keeps "/tmpx/a" from counting as inside "/tmp". Both paths are resolved
    // first, so links do not change the outcome.
    const std::string prefix = temp == "/" ? temp : temp + "/";
    return file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0;
}

WString TempCopies::CopyToTemp(const WString& path, const WString& key, unsigned copyNumber)
{
    if (path.empty() || path == u"-" || win32emu::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return path;
    if (isWorkingFileKey(key) && !isInTempFolder(path))
        return path;
    WString base;
    if (!GetShimTempDir(&base))
        return path;
    WString folder = base + u'/' + key;
    if (copyNumber > 0) {
        const std::string number = std::to_string(copyNumber);
        folder += u'_' + WString(number.begin(), number.end());
    }
    CreateDirectoryChain(folder);
    // CreateDirectoryChain ignores failures, so this check decides whether the folder is used.
    if (!win32emu::ensurePrivateFolder(win32emu::toNative(folder)))
        return path;
    const WString target = folder + u'/' + GetFileNamePart(path);
    return win32emu::copyFileExclusive(win32emu::toNative(path), win32emu::toNative(target)) ? target : path;
}

void TempCopies::purgeOldCopies(std::time_t now, std::time_t maxAge)
{
    const std::string root = copiesRoot();
    struct stat st;
    // lstat does not follow links, so a link in place of the root ends the purge, as does write
    // permission for group or others.
    if (root.empty() || ::lstat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 022) != 0)
        return;
    DIR* dir = ::opendir(root.c_str());
    if (!dir)
        return;
    std::vector<std::string> old;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isBaseFolderName(name))
            continue;
        const std::string path = root + "/" + name;
        if (path == m_base || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // Strictly older: with the default of 86400 seconds, a folder of exactly that age stays.
        if (st.st_mtime < now - maxAge)
            old.push_back(path);
    }
    ::closedir(dir);
    // Deleting waits until the listing is closed, so the root does not change while it is being
    // read.
    for (const std::string& path : old)
        win32emu::removeTree(path);
}

} // namespace vexalo
