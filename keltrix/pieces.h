#pragma once

#include "keltrix/bytesearch.h"

#include <string>

namespace keltrix {

// Calls store(index, piece) for each piece of text between occurrences of delimiter, empty pieces and the piece
// after the last occurrence included; an empty delimiter gives the whole text as the one piece. Returns the
// number of pieces.
template <class Store>
unsigned forEachPiece(const std::string& text, const std::string& delimiter, Store store)
{
    unsigned count = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = delimiter.empty() ? std::string::npos : findBytes(text, delimiter, from);
        const std::size_t end = hit == std::string::npos ? text.size() : hit;
        store(count++, text.substr(from, end - from));
        if (hit == std::string::npos)
            return count;
        from = hit + delimiter.size();
    }
}

} // namespace keltrix
