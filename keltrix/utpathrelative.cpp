// Paths made full or relative against the working directory, and the standard file-system functions.
#include "keltrix/utpath.h"
#include "keltrix/sys/windowspath.h"
#include "keltrix/systemform.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using keltrix::systemForm;

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A split path made absolute against the working directory (a path with a root stays as it is).
struct AbsoluteParts
{
    std::string root;
    std::vector<std::string> parts;
};

AbsoluteParts absoluteParts(const UtPath& path)
{
    UtPath full = UtPath::WorkingDirectory() + path;
    AbsoluteParts out;
    full.Tokenize(out.root, out.parts);
    return out;
}

std::size_t commonLeading(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// The Windows form of text as a standard path of this platform; false when it names nothing here.
bool standardPath(const std::string& text, fs::path& out)
{
    std::string posix;
    if (!keltrix::sys::toPosix(text, posix))
        return false;
    out = fs::path(posix);
    return true;
}

fs::path weaklyCanonical(const fs::path& path, const std::string& text)
{
    std::error_code error;
    fs::path result = fs::weakly_canonical(path, error);
    if (error)
        throw fs::filesystem_error("weakly_canonical", fs::path(text), error);
    return result;
}

} // namespace

void UtPath::MakeFullPath(const UtPath& base)
{
    std::string root;
    std::vector<std::string> parts;
    Tokenize(root, parts);
    if (!root.empty())
        return;
    UtPath full = base.IsNull() ? WorkingDirectory() : base;
    full += *this;
    Swap(full);
}

UtPath UtPath::GetRealPath()
{
    UtPath copy(*this);
    copy.MakeFullPath(UtPath());
    return copy;
}

UtPath UtPath::GetRelativePath(const UtPath& target)
{
    const AbsoluteParts from = absoluteParts(*this);
    const AbsoluteParts to = absoluteParts(target);
    if (from.root != to.root)
        return target;
    const std::size_t common = commonLeading(from.parts, to.parts);
    std::string text;
    for (std::size_t i = common; i < from.parts.size(); ++i)
        text += text.empty() ? ".." : "/..";
    for (std::size_t i = common; i < to.parts.size(); ++i)
        text += (text.empty() ? "" : "/") + to.parts[i];
    return UtPath(text);
}

bool UtPath::IsAncestorOf(const UtPath& other) const
{
    const AbsoluteParts self = absoluteParts(*this);
    const AbsoluteParts descendant = absoluteParts(other);
    return self.root == descendant.root && self.parts.size() < descendant.parts.size() &&
           commonLeading(self.parts, descendant.parts) == self.parts.size();
}

std::string UtPath::getAbsolutePath(const std::string& path)
{
    fs::path standard;
    if (path.empty() || !standardPath(path, standard))
        return path;  // nothing to make absolute, or a network path or drive of its own: absolute already
    std::error_code error;
    const fs::path absolute = fs::absolute(standard, error);
    if (error)
        throw fs::filesystem_error("absolute", fs::path(path), error);
    // The platform's full path folds "." and ".." and keeps a trailing separator only where one was given.
    std::string text = absolute.lexically_normal().string();
    if (!path.empty() && !isSeparator(path.back()) && text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string UtPath::getCanonicalPath(const std::string& path)
{
    fs::path standard;
    if (!standardPath(path, standard))
        return systemForm(path);
    return systemForm(weaklyCanonical(standard, path).string());
}

UtPath UtPath::getRelativePath(const UtPath& base)
{
    const std::string selfText = systemForm(m_path);
    const std::string baseText = systemForm(base.m_path);
    fs::path self;
    fs::path other;
    if (!standardPath(selfText, self) || !standardPath(baseText, other))
        return UtPath();  // not on this machine's one tree: nothing to relate
    return UtPath(weaklyCanonical(self, selfText).lexically_relative(weaklyCanonical(other, baseText)).string());
}

bool UtPath::isAbsolutePath(const std::string& path)
{
    const std::size_t n = path.size();
    if (n >= 2 && isDriveLetter(path[0]) && path[1] == ':')
        return n >= 3 && isSeparator(path[2]);
    if (n < 3 || !isSeparator(path[0]))
        return false;
    // Device prefixes "\\?\", "\\.\" and "\??\".
    if (n >= 4 && isSeparator(path[3]) && (n == 4 || !isSeparator(path[4])) &&
        ((isSeparator(path[1]) && (path[2] == '?' || path[2] == '.')) || (path[1] == '?' && path[2] == '?')))
        return true;
    // A server name after two separators.
    return isSeparator(path[1]) && !isSeparator(path[2]);
}

bool UtPath::isAbsolutePath()
{
    return isAbsolutePath(systemForm(m_path));
}

bool UtPath::isRelativePath(const std::string& path)
{
    return !isAbsolutePath(path);
}

bool UtPath::isRelativePath()
{
    return !isAbsolutePath();
}
