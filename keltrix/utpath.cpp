// The path value: construction, comparison, joining, parent and the text-only queries.
#include "keltrix/utpath.h"
#include "keltrix/pathcomponent.h"
#include "keltrix/systemform.h"

#include <utility>

namespace {

// The colon counts too, so a drive root such as "D:/" flattens to "D__".
bool isFlattened(char c)
{
    return c == '/' || c == '\\' || c == ':';
}

} // namespace

UtPath::UtPath() = default;

UtPath::UtPath(const std::string& text)
    : m_path(text)
{
    MakeNormalizedPath(m_path);
}

UtPath::UtPath(const UtPath& other) = default;

// A moved-from std::string has an unspecified value, so the source is cleared to make it reliably
// the null path.
UtPath::UtPath(UtPath&& other)
    : m_path(std::move(other.m_path))
{
    other.m_path.clear();
}

UtPath::~UtPath() = default;

UtPath& UtPath::operator=(const UtPath& other) = default;

UtPath& UtPath::operator=(UtPath&& other)
{
    // Without this test, moving a path onto itself would end with the clear below and lose its
    // text.
    if (this != &other) {
        m_path = std::move(other.m_path);
        other.m_path.clear();
    }
    return *this;
}

void UtPath::Swap(UtPath& other)
{
    m_path.swap(other.m_path);
}

const std::string& UtPath::GetNormalizedPath() const
{
    return m_path;
}

bool UtPath::IsNull() const
{
    return m_path.empty();
}

bool UtPath::operator==(const UtPath& other) const
{
    return m_path == other.m_path;
}

bool UtPath::operator!=(const UtPath& other) const
{
    return m_path != other.m_path;
}

bool UtPath::operator<(const UtPath& other) const
{
    // std::string compares through memcmp: by unsigned byte values, a prefix first.
    return m_path < other.m_path;
}

// Joins by components rather than by text. A right side with a root replaces the left side
// entirely; otherwise its parts follow the left ones and ".." is folded across the seam, so "a/b"
// + "../c" gives "a/c".
UtPath UtPath::operator+(const UtPath& right)
{
    std::string rightRoot;
    std::vector<Substring> rightParts;
    ParsePathP(right.m_path, rightRoot, rightParts);
    if (!rightRoot.empty())
        return right;

    std::string root;
    std::vector<Substring> parts;
    ParsePathP(m_path, root, parts);
    // The combined parts point into both m_path and right.m_path, so neither text may change
    // before BuildPath has copied them.
    parts.insert(parts.end(), rightParts.begin(), rightParts.end());
    CleanDirectoryStack(parts);
    return UtPath(BuildPath(root, parts));
}

UtPath UtPath::operator+(const std::string& right)
{
    return *this + UtPath(right);
}

UtPath& UtPath::operator+=(const UtPath& right)
{
    // The join is finished in a separate object before m_path changes, so adding a path to itself
    // works.
    UtPath joined = *this + right;
    m_path.swap(joined.m_path);
    return *this;
}

UtPath& UtPath::operator+=(const std::string& right)
{
    return *this += UtPath(right);
}

// Goes to the parent by dropping the last component. With nothing to drop, or after a "..", it
// adds another ".." instead: "a/b" becomes "a", the empty path becomes "..", and ".." becomes
// "../..".
void UtPath::Up()
{
    std::string root;
    std::vector<Substring> parts;
    ParsePathP(m_path, root, parts);
    // The pushed component only points at these characters, so they must outlive the block that
    // pushes it; static storage ensures that.
    static const char dotDot[] = "..";
    if (parts.empty() || keltrix::isDotDotComponent(parts.back()))
        parts.push_back(Substring{dotDot, dotDot + 2});
    else
        parts.pop_back();
    m_path = BuildPath(root, parts);
}

std::string UtPath::GetFileName(bool withExtension)
{
    // The backslash is looked for only when the text has no '/' at all.
    std::size_t cut = m_path.rfind('/');
    if (cut == std::string::npos)
        cut = m_path.rfind('\\');
    std::string name = cut == std::string::npos ? m_path : m_path.substr(cut + 1);
    if (!withExtension) {
        // The last dot is the cut here, so "a.tar.gz" becomes "a.tar", and ".profile" becomes
        // empty.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.resize(dot);
    }
    return name;
}

// Returns the text from the first dot of the file name, dot included: "a.tar.gz" gives ".tar.gz".
// This differs from GetFileName(false), which cuts at the last dot.
std::string UtPath::GetFileExtension()
{
    const std::string name = GetFileName(true);
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string UtPath::GetPathSlashTo_Full()
{
    std::string text = m_path;
    for (char& c : text) {
        if (isFlattened(c))
            c = '_';
    }
    return text;
}

// Walks backwards, turning separators into '_', and stops at the one that exceeds the given
// number, which is kept as the first character. For "a/b/c", 1 gives "_b_c" and 0 gives "_c"; with
// 2 or more the whole text comes back as "a_b_c".
std::string UtPath::GetPathSlashTo_Count(int separators)
{
    std::string text = m_path;
    long long count = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (isFlattened(text[i])) {
            text[i] = '_';
            ++count;
        }
        if (count > separators)
            return text.substr(i);
    }
    return text;
}

std::string UtPath::GetSystemPath()
{
    return keltrix::systemForm(m_path);
}

std::string UtPath::GetSystemCompatiblePath()
{
    return keltrix::systemForm(m_path);
}

char UtPath::GetSlashChar()
{
    return '\\';
}

std::string UtPath::GetSlashString()
{
    return std::string(1, '\\');
}

std::string UtPath::slash()
{
    return GetSlashString();
}
