/*
 * Picks the mode from the file name alone, folders ignored, by a substring search that falls back
 * to Default.
 */
#include "shim/shimmode.h"

#include "shim/pathtext.h"
#include "win32emu/utf.h"

namespace vexalo {

ShimMode ShimModeForFileName(const WString& fileName)
{
    const WString name = win32emu::asciiLower(fileName);
    // Tested first, so a name holding both substrings gives Image.
    if (name.size() > 4 && name.find(u"idiff") != WString::npos)
        return ShimMode::Image;
    if (name.size() >= 5 && name.find(u"udiff") != WString::npos)
        return ShimMode::Patch;
    return ShimMode::Default;
}

ShimMode GetShimMode(const WString& ownPath)
{
    return ShimModeForFileName(GetFileNamePart(ownPath));
}

} // namespace vexalo
