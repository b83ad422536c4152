// Splitting, folding and joining of path texts: the three steps of normalisation.
#include "keltrix/utpath.h"
#include "keltrix/pathcomponent.h"

namespace {

const char kDot[] = ".";

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

using keltrix::componentLength;
using keltrix::isDotComponent;
using keltrix::isDotDotComponent;

// The pieces appended to parts point into text, so text must stay alive and unchanged while they
// are in use. Nothing is written to root when the text has none, which is why the callers here
// pass it in empty. Either separator splits, empty pieces as in "a//b" are dropped, and a root is
// written with '/' whatever the text used.
void UtPath::ParsePathP(const std::string& text, std::string& root, std::vector<UtPath::Substring>& parts)
{
    const char* const begin = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    bool hasRoot = false;
    if (size >= 1 && isSeparator(text[0])) {
        hasRoot = true;
        if (size >= 2 && isSeparator(text[1])) {
            root = "//";
            i = 2;
        } else {
            root = "/";
            i = 1;
        }
    } else if (size >= 3 && text[1] == ':' && isSeparator(text[2])) {
        // A drive-relative text such as D:name has no root: "D:name" stays its first component.
        hasRoot = true;
        root.assign(begin, 2);
        root += '/';
        i = 3;
    }

    // Entries that were in parts before this call are out of reach of the ".." step below.
    const std::size_t first = parts.size();
    while (i < size) {
        std::size_t j = i;
        while (j < size && !isSeparator(text[j]))
            ++j;
        const Substring piece{begin + i, begin + j};
        const bool endsText = j == size;
        if (j > i && !isDotComponent(piece)) {
            // A ".." is folded here only as the last piece: "a/b/.." gives a, while "a/../b" gives
            // a, .., b and leaves the pair to CleanDirectoryStack.
            if (isDotDotComponent(piece) && endsText && parts.size() > first && !isDotDotComponent(parts.back()))
                parts.pop_back();
            else
                parts.push_back(piece);
        }
        i = j + 1;
    }
    // "a/.." folds to nothing and becomes "."; kDot has static storage, so this piece does not
    // depend on text.
    if (size > 0 && !hasRoot && parts.size() == first)
        parts.push_back(Substring{kDot, kDot + 1});
}

void UtPath::CleanDirectoryStack(std::vector<UtPath::Substring>& parts)
{
    if (parts.size() == 1 && isDotComponent(parts[0]))
        return;
    // Removing each "name .." pair and starting over reaches the same list as one pass with a stack.
    std::size_t kept = 0;
    for (const Substring& part : parts) {
        if (isDotComponent(part))
            continue;
        // The first kept entries are the stack, written over the list being read. For a, b, ..,
        // .., .., c the first two ".." remove b and a, the third has nothing to cancel and stays,
        // giving "../c".
        if (isDotDotComponent(part) && kept > 0 && !isDotDotComponent(parts[kept - 1])) {
            --kept;
            continue;
        }
        parts[kept++] = part;
    }
    parts.resize(kept);
}

std::string UtPath::BuildPath(const std::string& root, std::vector<UtPath::Substring>& parts)
{
    std::size_t total = root.size();
    for (const Substring& part : parts)
        total += componentLength(part) + 1;
    std::string out;
    out.reserve(total);
    out += root;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            out += '/';
        out.append(parts[k].start, componentLength(parts[k]));
    }
    return out;
}

void UtPath::MakeNormalizedPath(std::string& text)
{
    std::string root;
    std::vector<Substring> parts;
    parts.reserve(16);
    ParsePathP(text, root, parts);
    CleanDirectoryStack(parts);
    // BuildPath returns a string of its own before text is overwritten, because the pieces still
    // point into the old text.
    text = BuildPath(root, parts);
}

void UtPath::NormalizeSlashes(std::string& text)
{
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
}

void UtPath::ParsePath(std::string& root, std::vector<UtPath::Substring>& parts) const
{
    ParsePathP(m_path, root, parts);
}

void UtPath::Tokenize(std::string& root, std::vector<std::string>& parts) const
{
    std::vector<Substring> pieces;
    ParsePathP(m_path, root, pieces);
    // Copies the bytes, so these parts outlive a change to m_path, unlike those from ParsePath.
    for (const Substring& piece : pieces)
        parts.emplace_back(piece.start, piece.end);
}
