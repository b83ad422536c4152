#pragma once

#include "keltrix/keltrixexport.h"

#include <cstdint>
#include <string>
#include <vector>

// A path held as text in normalised form: '/' separators, no empty or "." components, ".." folded against the
// component before it wherever possible. Input may use '/' or '\'; a root is "", "/", "//" or a drive root "D:/".
// Everything works on the bytes of the text; nothing asks the file system unless documented so.
class KELTRIX_API UtPath
{
public:
    // One component found by the parser: [start, end) inside the parsed text. Valid only while that text lives
    // unchanged; moving a short text moves its bytes too, so a move also ends it.
    struct Substring
    {
        const char* start;
        const char* end;
    };

    enum StatType : std::int32_t { NotFound = 0, File = 1, Directory = 2 };

    struct StatData
    {
        StatType type;
        std::int64_t size;
        std::int64_t modifiedTime;  // seconds since 1970-01-01 00:00 UTC
        std::uint16_t permissions;  // 1 readable, 2 writable, 4 executable
    };

    UtPath();
    UtPath(const std::string& text);
    UtPath(const UtPath& other);
    UtPath(UtPath&& other);
    ~UtPath();
    UtPath& operator=(const UtPath& other);
    UtPath& operator=(UtPath&& other);
    void Swap(UtPath& other);

    const std::string& GetNormalizedPath() const;
    bool IsNull() const;

    bool operator==(const UtPath& other) const;
    bool operator!=(const UtPath& other) const;
    bool operator<(const UtPath& other) const;

    UtPath operator+(const UtPath& right);
    UtPath operator+(const std::string& right);
    UtPath& operator+=(const UtPath& right);
    UtPath& operator+=(const std::string& right);

    void Up();

    std::string GetFileName(bool withExtension);
    std::string GetFileExtension();
    std::string GetPathSlashTo_Full();
    std::string GetPathSlashTo_Count(int separators);
    std::string GetSystemPath();
    std::string GetSystemCompatiblePath();

    static char GetSlashChar();
    static std::string GetSlashString();
    static std::string slash();

    void ParsePath(std::string& root, std::vector<UtPath::Substring>& parts) const;
    void Tokenize(std::string& root, std::vector<std::string>& parts) const;

    // Status (links followed). Stat and the members built on it (Exists, IsFile, IsDirectory, Mkdir(true),
    // RemoveTree) read the text as UTF-8; the others hand its bytes to the file functions as they are.
    UtPath::StatType Stat();
    // Sets type to NotFound, then fills every field on success; on failure the other fields keep their values.
    bool Stat(UtPath::StatData& data) const;
    bool Exists() const;
    bool IsFile() const;
    bool IsDirectory() const;
    static bool DirectoryExists(const std::string& path);
    static bool DirectoryExists(const std::wstring& path);
    // The path can be opened for reading (a folder too).
    static bool FileExists(const std::string& path);
    static bool FileExists(const std::wstring& path);

    // Appends the names of this folder's files and folders ("." and ".." left out; a link to a folder counts as a
    // folder); the vectors are not cleared. False, nothing appended, when the folder cannot be listed.
    bool ListDir(std::vector<std::string>& files, std::vector<std::string>& folders) const;
    // With the flag, the missing ancestors too; false when the path exists but is not a folder.
    bool Mkdir(bool withParents) const;
    // Removes a file (or a link); never a folder.
    bool RemoveFile() const;
    bool RemoveDir() const;
    // Removes this folder with everything in it; false when this path is not a folder. A link, at the top or
    // inside, is removed as the link and never followed.
    bool RemoveTree() const;
    // Renames within the parent folder (a path with a root is taken as it is); never replaces an existing target.
    bool Rename(const std::string& newName) const;
    bool SetWorkingDirectory() const;
    // The working directory, normalised; the empty path only when it cannot be read.
    static UtPath WorkingDirectory();
    // The file of the loaded module of that file name, normalised; the empty path when none is loaded.
    static UtPath GetModulePath(const std::string& moduleName);

    // Paths against the working directory, compared as texts (case counts, links are not resolved).
    void MakeFullPath(const UtPath& base);
    UtPath GetRealPath();
    // target expressed relative to this path.
    UtPath GetRelativePath(const UtPath& target);
    bool IsAncestorOf(const UtPath& other) const;

    // The standard file-system functions; they raise std::filesystem::filesystem_error when the platform fails.
    static std::string getAbsolutePath(const std::string& path);
    static std::string getCanonicalPath(const std::string& path);
    // This path expressed relative to base (the opposite direction of GetRelativePath).
    UtPath getRelativePath(const UtPath& base);
    // Absolute by the Windows rule: a drive letter, a colon and a separator, or a network or device prefix.
    static bool isAbsolutePath(const std::string& path);
    bool isAbsolutePath();
    static bool isRelativePath(const std::string& path);
    bool isRelativePath();

    // Texts for file names.
    static std::string getFileDir(const std::string& path);
    static std::string removeInvalidFileNameChars(const std::string& name);
    // Expands the placeholders of the installation ($AppDir, $DirUp, $3rd, ...) in this path's text, stores the
    // result without normalising it and returns it in the system form.
    std::string fix();
    static std::string fix(const std::string& text);

    // The executable path is stored once per process; every access is serialised.
    static void SetExePath(const std::string& path);
    static UtPath GetExePath();
    static std::string AppDir();
    static std::string AppDirUp();

private:
    static void MakeNormalizedPath(std::string& text);
    static void ParsePathP(const std::string& text, std::string& root, std::vector<UtPath::Substring>& parts);
    static void CleanDirectoryStack(std::vector<UtPath::Substring>& parts);
    static std::string BuildPath(const std::string& root, std::vector<UtPath::Substring>& parts);
    static void NormalizeSlashes(std::string& text);

    std::string m_path;
};
