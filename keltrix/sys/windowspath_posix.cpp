/*
 * Turns Windows path texts into paths for Linux calls and replaces malformed UTF-8. Both functions
 * build their result from a copy or byte by byte, without asking the file system. Drive folders
 * come from the environment at each call, so a changed variable takes effect at once.
 */
#include "keltrix/sys/windowspath.h"
#include "keltrix/unicodetext.h"

#include <cerrno>
#include <cstdlib>

namespace keltrix::sys {

namespace {

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool failNotFound()
{
    errno = ENOENT;
    return false;
}

} // namespace

bool toPosix(std::string_view text, std::string& out)
{
    std::string slashed(text);
    for (char& c : slashed) {
        if (c == '\\')
            c = '/';
    }
    // This test runs after the slashes are unified, so "\\host", "//host" and "\/host" are all
    // refused.
    if (slashed.size() >= 2 && slashed[0] == '/' && slashed[1] == '/')
        return failNotFound();
    if (slashed.size() >= 2 && slashed[1] == ':' && isDriveLetter(slashed[0])) {
        if (slashed.size() < 3 || slashed[2] != '/')
            return failNotFound();
        char name[] = "VX_EMU_DRIVE_X";
        const char letter = slashed[0];
        // sizeof counts the terminating zero, so sizeof(name) - 2 is the index of the final 'X',
        // which the capital drive letter replaces.
        name[sizeof(name) - 2] = letter >= 'a' ? static_cast<char>(letter - ('a' - 'A')) : letter;
        const char* folder = std::getenv(name);
        if (folder == nullptr || *folder == '\0')
            return failNotFound();
        out = folder;
        // Copying from index 2 drops "d:" but keeps the slash: with VX_EMU_DRIVE_D set to
        // "/mnt/d", "d:\a.txt" becomes "/mnt/d/a.txt".
        out.append(slashed, 2, std::string::npos);
        return true;
    }
    out.swap(slashed);
    return true;
}

std::string utf8ThroughCodePage(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        }
        // A lead byte that fits no range leaves length at 0 and is invalid, as is a sequence that
        // runs past the end of the text.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The check against least rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
        valid = valid && c >= least && c <= 0x10FFFF && !keltrix::isSurrogate(c);
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            keltrix::appendUtf8(out, keltrix::kReplacementCharacter);
            // Only one byte is skipped, so decoding resumes at the very next byte; a text ending
            // in the cut sequence E2 82 yields two replacement characters.
            ++i;
        }
    }
    return out;
}

} // namespace keltrix::sys
