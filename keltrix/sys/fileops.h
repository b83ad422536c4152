#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// File-system calls as the Windows file functions make them, on Linux. Every path is in the Windows form (see
// windowspath.h); what it names nothing for fails as "not found".
namespace keltrix::sys {

struct PathStatus
{
    bool directory = false;   // the object, links followed, is a folder
    std::int64_t size = 0;
    std::int64_t modifiedTime = 0;  // seconds since 1970-01-01 00:00 UTC
    unsigned mode = 0;        // the permission bits
};

// The status of the object the path names, links followed; false when it cannot be read.
bool statPath(const std::string& path, PathStatus& out);
// The object can be opened for reading.
bool isReadable(const std::string& path);

// Appends the names of the folder's entries: a folder (a link to one too) to folders, without "." and "..";
// everything else to files. False, and nothing appended, when the folder cannot be listed.
bool listDirectory(const std::string& folder, std::vector<std::string>& files, std::vector<std::string>& folders);

bool makeDirectory(const std::string& path);
// Removes a file or a link; never a folder.
bool removeFile(const std::string& path);
// Removes an empty folder.
bool removeDirectory(const std::string& path);
// Removes a folder with everything in it, never following a link: a link given as path is removed as the link;
// inside, every step works on descriptors of the folders opened, so a folder swapped for a link is not entered.
// True when path is gone.
bool removeTree(const std::string& path);
// Renames or moves, never replacing an existing target; a file moves to another file system by copy and delete.
bool renameNoReplace(const std::string& from, const std::string& to);

bool changeDirectory(const std::string& path);
// The current directory, whatever its length; false on failure.
bool currentDirectory(std::string& out);
// The current directory into a buffer of size bytes with its NUL; false (buffer untouched) when it does not fit.
bool currentDirectoryInto(char* buffer, std::size_t size);

// The file of the loaded module whose file name (or full path) is name; the main program answers to the name of
// its executable. False when no such module is loaded or its path does not fit a buffer of bufferSize bytes.
bool loadedModulePath(const std::string& name, std::size_t bufferSize, std::string& out);

} // namespace keltrix::sys
