// Status, listing, folders, removal, renaming, the working directory and loaded modules.
#include "keltrix/utpath.h"
#include "keltrix/sys/fileops.h"
#include "keltrix/sys/windowspath.h"
#include "keltrix/unicodetext.h"
#include "keltrix/systemform.h"

#include <algorithm>

namespace {

using keltrix::systemForm;

// Stat reads the text as UTF-8 and hands the platform its form in the code page of the narrow file functions.
std::string statForm(const UtPath& path)
{
    return keltrix::sys::utf8ThroughCodePage(systemForm(path.GetNormalizedPath()));
}

// Every failure of statPath counts as NotFound, so Exists, IsFile and IsDirectory cannot tell an
// absent path from one whose status could not be read.
UtPath::StatType typeOf(const UtPath& path)
{
    keltrix::sys::PathStatus status;
    if (!keltrix::sys::statPath(statForm(path), status))
        return UtPath::NotFound;
    return status.directory ? UtPath::Directory : UtPath::File;
}

// The path still has a component that Up takes away (Up of ".." would climb for ever on a vanished folder).
bool canClimb(const UtPath& path)
{
    std::string root;
    std::vector<std::string> parts;
    path.Tokenize(root, parts);
    // An empty component list means only a root, or nothing, is left. Up would then append ".."
    // instead of shortening the path.
    return !parts.empty() && parts.back() != "..";
}

} // namespace

UtPath::StatType UtPath::Stat()
{
    return typeOf(*this);
}

bool UtPath::Stat(UtPath::StatData& data) const
{
    data.type = NotFound;
    keltrix::sys::PathStatus status;
    if (!keltrix::sys::statPath(statForm(*this), status))
        return false;
    data.type = status.directory ? Directory : File;
    data.size = status.size;
    data.modifiedTime = status.modifiedTime;
    // Only the owner's bits of the mode are used: 0644 gives 1 + 2 = 3, and 0755 gives 7.
    data.permissions = static_cast<std::uint16_t>(((status.mode & 0400) ? 1 : 0) | ((status.mode & 0200) ? 2 : 0) |
                                                  ((status.mode & 0100) ? 4 : 0));
    return true;
}

bool UtPath::Exists() const
{
    return typeOf(*this) != NotFound;
}

bool UtPath::IsFile() const
{
    return typeOf(*this) == File;
}

bool UtPath::IsDirectory() const
{
    return typeOf(*this) == Directory;
}

// The text goes to statPath as given, without the normalising and UTF-8 pass that IsDirectory
// applies.
bool UtPath::DirectoryExists(const std::string& path)
{
    keltrix::sys::PathStatus status;
    return keltrix::sys::statPath(path, status) && status.directory;
}

bool UtPath::DirectoryExists(const std::wstring& path)
{
    return DirectoryExists(keltrix::wideToUtf8(path));
}

bool UtPath::FileExists(const std::string& path)
{
    return keltrix::sys::isReadable(path);
}

bool UtPath::FileExists(const std::wstring& path)
{
    return FileExists(keltrix::wideToUtf8(path));
}

bool UtPath::ListDir(std::vector<std::string>& files, std::vector<std::string>& folders) const
{
    // The folder's entries, as a search for "<system form>\*" finds them (the empty path is the root).
    return keltrix::sys::listDirectory(systemForm(m_path) + "\\", files, folders);
}

bool UtPath::Mkdir(bool withParents) const
{
    if (!withParents)
        return keltrix::sys::makeDirectory(systemForm(m_path));
    std::vector<std::string> missing;
    UtPath current(*this);
    // Collects missing folders from the deepest upwards until something exists or nothing is left
    // to climb. If only "a" exists, "a/b/c" gathers "a\b\c" and then "a\b".
    while (typeOf(current) == NotFound && canClimb(current)) {
        missing.push_back(systemForm(current.m_path));
        current.Up();
    }
    // Nothing was collected, so either the path exists or it cannot be climbed; only an existing
    // folder counts as success.
    if (missing.empty())
        return typeOf(*this) == Directory;
    bool made = true;
    // The reverse order creates each parent before its child. After the first failure the
    // remaining calls are skipped, and folders already made stay in place.
    std::for_each(missing.rbegin(), missing.rend(), [&made](const std::string& folder) {
        made = made && keltrix::sys::makeDirectory(folder);
    });
    return made;
}

bool UtPath::RemoveFile() const
{
    return keltrix::sys::removeFile(systemForm(m_path));
}

bool UtPath::RemoveDir() const
{
    return keltrix::sys::removeDirectory(systemForm(m_path));
}

bool UtPath::RemoveTree() const
{
    // The status follows links, so a link to a folder passes this test and is left to removeTree
    // to handle.
    if (typeOf(*this) != Directory)
        return false;
    return keltrix::sys::removeTree(statForm(*this));
}

bool UtPath::Rename(const std::string& newName) const
{
    // The target is built as a path, so newName may itself hold components: "a/b.txt" renamed to
    // "c.txt" gives "a/c.txt", while "../c.txt" gives "c.txt". A name with a root replaces the
    // parent altogether through operator+.
    UtPath target(*this);
    target.Up();
    target += UtPath(newName);
    return keltrix::sys::renameNoReplace(systemForm(m_path), systemForm(target.m_path));
}

bool UtPath::SetWorkingDirectory() const
{
    return keltrix::sys::changeDirectory(systemForm(m_path));
}

UtPath UtPath::WorkingDirectory()
{
    std::string cwd;
    if (!keltrix::sys::currentDirectory(cwd))
        return UtPath();
    // The constructor normalises the platform's text, so the result can be compared with other
    // paths.
    return UtPath(cwd);
}

UtPath UtPath::GetModulePath(const std::string& moduleName)
{
    std::string path;
    if (!keltrix::sys::loadedModulePath(moduleName, 260, path))
        return UtPath();
    return UtPath(path);
}
