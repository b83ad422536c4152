#pragma once

#include <string>

namespace keltrix {

// The system form of a path text: every '/' replaced by '\'.
inline std::string systemForm(std::string text)
{
    for (char& c : text) {
        if (c == '/')
            c = '\\';
    }
    return text;
}

} // namespace keltrix
