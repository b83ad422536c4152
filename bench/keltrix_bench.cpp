// Times one keltrix operation and prints the seconds it took.
//   keltrix_bench normalize FILE          one path per line, each made a UtPath (reading the file not included)
//   keltrix_bench replace FILE FIND REPL  ReplaceAll over the whole file (reading the file not included)
//   keltrix_bench digest FILE             getFileInfoData, reading included; prints the digest too
//   keltrix_bench digest-portable FILE    the same digest without the CPU's SHA extensions
//   keltrix_bench removetree FOLDER       UtPath::RemoveTree
#include "keltrix/plainexports.h"
#include "keltrix/sha256.h"
#include "keltrix/sys/filedata.h"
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
        std::fprintf(stderr, "usage: keltrix_bench normalize FILE | replace FILE FIND REPLACEMENT | digest FILE | "
                             "digest-portable FILE | removetree FOLDER\n");
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "digest" || mode == "digest-portable") {
        const auto start = std::chrono::steady_clock::now();
        std::string digest;
        if (mode == "digest") {
            char out[65] = {};
            if (getFileInfoData(argv[2], out) != 64)
                return 2;
            digest = out;
        } else {
            keltrix::sys::Descriptor fd = keltrix::sys::openForReading(argv[2]);
            keltrix::Sha256 sha(keltrix::sha256BlocksPortable);
            std::vector<char> block(1 << 16);
            std::size_t got = 0;
            while (fd.valid() && keltrix::sys::readUpTo(fd.get(), block.data(), block.size(), got) && got > 0)
                sha.add(block.data(), got);
            digest = sha.finishHex();
        }
        const double took = seconds(std::chrono::steady_clock::now() - start);
        std::printf("%.6f %s\n", took, digest.c_str());
        return 0;
    }
    if (mode == "removetree") {
        const auto start = std::chrono::steady_clock::now();
        const bool removed = UtPath(argv[2]).RemoveTree();
        const double took = seconds(std::chrono::steady_clock::now() - start);
        std::printf("%.6f %d\n", took, removed ? 1 : 0);
        return removed ? 0 : 1;
    }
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
