// Texts for file names and the expansion of the installation's placeholders.
#include "keltrix/utpath.h"
#include "keltrix/asciichar.h"
#include "keltrix/systemform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Compares word with the text at the given position, ignoring ASCII case. The position must not
// exceed the text's size, or the unsigned subtraction below would wrap.
bool matchesIgnoringCase(const std::string& text, std::size_t at, const std::string& word)
{
    if (word.size() > text.size() - at)
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (keltrix::asciiLower(text[at + i]) != keltrix::asciiLower(word[i]))
            return false;
    }
    return true;
}

// A text under expansion: which bytes an earlier step inserted, so no later step expands them again.
class ExpandedText
{
public:
    explicit ExpandedText(const std::string& text)
        : m_text(text)
        , m_inserted(text.size(), false)
    {
    }

    // Replaces every occurrence of placeholder (any letter case) that holds no inserted byte, left to right.
    void replace(const std::string& placeholder, const std::string& value)
    {
        // Text and marks are rebuilt side by side and swapped in together, so both always have the
        // same length and entry i of the marks describes byte i of the text.
        std::string text;
        std::vector<bool> inserted;
        std::size_t i = 0;
        while (i < m_text.size()) {
            // The match is tested first because it proves that the range scanned by none_of lies
            // inside the marks. The placeholder must not be empty, since it would match without
            // moving i forward.
            if (matchesIgnoringCase(m_text, i, placeholder) &&
                std::none_of(m_inserted.begin() + i, m_inserted.begin() + i + placeholder.size(),
                             [](bool b) { return b; })) {
                text += value;
                // Marking the value keeps its bytes out of later steps: a folder name containing
                // "$3rd" that came in through $DirUp stays as it is.
                inserted.insert(inserted.end(), value.size(), true);
                i += placeholder.size();
            } else {
                text += m_text[i];
                inserted.push_back(m_inserted[i]);
                ++i;
            }
        }
        m_text.swap(text);
        m_inserted.swap(inserted);
    }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    std::vector<bool> m_inserted;
};

bool isInvalidInFileName(char c)
{
    // strchr also finds the terminating zero of its list, so a zero byte has to be excluded
    // beforehand.
    return c != '\0' && std::strchr("/\\:*?\"<>| ", c) != nullptr;
}

} // namespace

std::string UtPath::getFileDir(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    // A separator at index 0 gives an empty result, as does a text with none: "/a" yields "",
    // while "D:\x" yields "D:".
    if (cut == std::string::npos || cut == 0)
        return std::string();
    return path.substr(0, cut);
}

std::string UtPath::removeInvalidFileNameChars(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const char kept = isInvalidInFileName(c) ? '_' : c;
        // An underscore is dropped when the output already ends in one, so "a: b" becomes "a_b".
        // Underscores already in the name collapse too: "a__b" also becomes "a_b".
        if (kept != '_' || out.empty() || out.back() != '_')
            out += kept;
    }
    return out;
}

std::string UtPath::fix()
{
    // The stored text keeps the slashes it had; only the returned copy is converted.
    m_path = fix(m_path);
    return keltrix::systemForm(m_path);
}

// Expands the placeholders one after another, in any letter case. The folder values derive from
// the stored executable path: for "D:/app/bin/x.exe", "$3rd/a" becomes "D:\app\3rd/a", with the
// slash from the input left alone.
std::string UtPath::fix(const std::string& text)
{
    const std::string appDir = AppDir();
    const std::string appDirUp = AppDirUp();
    const std::string third = appDirUp + "\\3rd";
    ExpandedText expanded(text);
    // No placeholder here is the beginning of another. A new one that extends an existing name
    // would have to be replaced before the shorter one.
    expanded.replace("$compiler", "v142");
    expanded.replace("$platform", "x64");
    expanded.replace("$unicode", "u");
    expanded.replace("$debug", "");
    expanded.replace("$DirUp", appDirUp);
    expanded.replace("$3rd", third);
    expanded.replace("$DirKovModule", third + "\\module");
    expanded.replace("$AppDir", appDir);
    expanded.replace("$AppDatabase", third + "\\database");
    return expanded.text();
}
