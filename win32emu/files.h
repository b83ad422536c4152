#pragma once

#include "win32emu/types.h"

#include <string>

// File and path helpers of the Qt-free programs. Paths are UTF-16 at the interface and UTF-8 on
// the file system; '/' is the only separator.

namespace win32emu {

bool isPathSeparator(char16_t c);
// The text before the last separator; empty when there is none.
WString directoryPart(const WString& path);
// The text after the last separator; the whole path when there is none.
WString fileNamePart(const WString& path);
// Writes all bytes, resuming after interruptions; false on an error.
bool writeAll(int fd, const char* data, size_t size);
std::string toNative(const WString& path);
WString fromNative(const std::string& path);

// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL for an existing entry (links followed),
// INVALID_FILE_ATTRIBUTES otherwise.
DWORD GetFileAttributesW(const WString& path);

// Reads at most maxBytes bytes. False when the file cannot be opened or read, or holds more than
// maxBytes bytes (nothing is ever cut short silently).
bool readFileLimited(const std::string& path, size_t maxBytes, std::string* bytes);
// Replaces the file's content through a temporary file in the same folder renamed over it; the
// file keeps its mode (a new one gets 0600), and a link stays a link, its target replaced. Missing
// folders are made with mode 0700.
bool writeFileAtomic(const std::string& path, const std::string& bytes, std::string* error);

// "." and ".." folded, repeated and trailing '/' dropped; relative paths stay relative.
std::string cleanPath(const std::string& path);
// The process's temporary folder: $TMPDIR, else /tmp, cleaned.
std::string tempPath();
// Makes the folder with mode 0700 when missing and accepts it only as a real folder of this user;
// group and other rights on it are taken away.
bool ensurePrivateFolder(const std::string& path);
// This user's own folder in the temporary folder, <temp>/vexalo-<uid>, checked as
// ensurePrivateFolder does; empty when it cannot be had safely.
std::string userTempFolder();
// The folder of the user's settings: $XDG_CONFIG_HOME, else $HOME/.config.
std::string configFolder();

// Copies a regular file to a new target (never overwritten, never through a link), mode 0600,
// keeping the source's modification time.
bool copyFileExclusive(const std::string& source, const std::string& target);
// Removes a folder tree; links inside it are removed as links, never followed.
bool removeTree(const std::string& path);

// The running program's full path, or false when it cannot be had whole within maxUnits UTF-16
// units (the terminating NUL included).
bool ownExecutablePath(size_t maxUnits, WString* path);

} // namespace win32emu
