/*
 * Recognises the path components "." and ".." by length first, so a character is read only when
 * the component has it.
 */
#pragma once

#include "keltrix/utpath.h"

namespace keltrix {

inline std::size_t componentLength(const UtPath::Substring& s)
{
    return static_cast<std::size_t>(s.end - s.start);
}

inline bool isDotComponent(const UtPath::Substring& s)
{
    return componentLength(s) == 1 && s.start[0] == '.';
}

inline bool isDotDotComponent(const UtPath::Substring& s)
{
    return componentLength(s) == 2 && s.start[0] == '.' && s.start[1] == '.';
}

} // namespace keltrix
