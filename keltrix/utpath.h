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
