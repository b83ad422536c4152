// Times one keltrix operation on a data file and prints the seconds it took (reading the file not included).
//   keltrix_bench normalize FILE          one path per line, each made a UtPath
//   keltrix_bench replace FILE FIND REPL  ReplaceAll over the whole file
#include "keltrix/utpath.h"
#include "keltrix/utstringutil.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: keltrix_bench normalize FILE | replace FILE FIND REPLACEMENT\n");
        return 2;
    }
    const std::string mode = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    if (mode == "normalize") {
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        std::size_t total = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& text : lines)
            total += UtPath(text).GetNormalizedPath().size();
        const double took = seconds(std::chrono::steady_clock::now() - start);
        std::printf("%.6f %zu %zu\n", took, lines.size(), total);
        return 0;
    }
    if (mode == "replace" && argc == 5) {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto start = std::chrono::steady_clock::now();
        UtStringUtil::ReplaceAll(text, argv[3], argv[4]);
        const double took = seconds(std::chrono::steady_clock::now() - start);
        std::printf("%.6f %zu\n", took, text.size());
        return 0;
    }
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
