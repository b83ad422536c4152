/*
 * Splits tab-separated fixture files into rows of fields and turns hex fields back into raw bytes.
 * Rows come from readFixture, and single fields then go through fromHex or fromHexList; hex keeps
 * tabs and line ends inside a value from being taken as separators. In the other direction, shown
 * makes bytes printable.
 */
#pragma once

// Reads the committed differential fixtures: one case per line, fields separated by tabs.
#include <fstream>
#include <string>
#include <vector>

namespace keltrixtest {

// A file that cannot be opened gives no rows, the same as an empty one.
inline std::vector<std::vector<std::string>> readFixture(const std::string& name)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(std::string(VEXALO_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', from);
            // Empty fields are kept, so column numbers stay fixed: "a", two tabs and "b" give
            // three fields, and an empty line gives one empty field.
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

inline std::string fromHex(const std::string& hex)
{
    std::string out;
    // Two digits make one byte, so "e4b8" gives two; std::stoi throws when a pair does not start
    // with a hex digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// "[=hex,=hex,...]"; "[]" is the empty list, "[=]" a list of one empty text.
inline std::vector<std::string> fromHexList(const std::string& field)
{
    std::vector<std::string> out;
    if (field.size() <= 2)
        return out;
    const std::string inner = field.substr(1, field.size() - 2);
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = inner.find(',', from);
        const std::string item = inner.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        // Drops the "=" that marks an item, so "[=61,=]" gives "a" and an empty text.
        out.push_back(fromHex(item.substr(1)));
        if (comma == std::string::npos)
            return out;
        from = comma + 1;
    }
}

// A readable form of bytes for failure messages.
inline std::string shown(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : bytes) {
        // Unsigned, since a negative char would give a negative index into digits below.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '\\' && u != '"') {
            out += c;
        } else {
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        }
    }
    return out + "\"";
}

} // namespace keltrixtest
