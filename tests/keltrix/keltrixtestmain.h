#pragma once

// Test main for the keltrix programs. With KELTRIX_TEST_LOCALE set, the C library and the C++ global locale are
// switched to that locale first, so every result must come out as under the classic one.
#include <QtTest>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string>

namespace keltrixtest {

inline std::string& programPath()
{
    static std::string path;
    return path;
}

inline void switchLocale()
{
    const char* name = std::getenv("KELTRIX_TEST_LOCALE");
    if (name == nullptr || *name == '\0')
        return;
    if (std::setlocale(LC_ALL, name) == nullptr) {
        std::fprintf(stderr, "locale %s is not available (scripts/setup.sh makes it)\n", name);
        std::exit(1);
    }
    try {
        std::locale::global(std::locale(name));
    } catch (const std::runtime_error&) {
        std::fprintf(stderr, "locale %s cannot be made the C++ global locale\n", name);
        std::exit(1);
    }
    // The run proves something only where the host tables differ from the classic ones.
    volatile int upperE = 0xC9;  // read at run time: the compiler may fold calls on constants as in "C"
    const bool foldsLatin1 = std::tolower(upperE) == 0xE9 && std::isalpha(0xE9) != 0;
    const bool decimalComma = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point() == ',';
    if (!foldsLatin1 || !decimalComma) {
        std::fprintf(stderr, "locale %s does not change case, classes and numbers as a Latin-1 locale does\n", name);
        std::exit(1);
    }
}

} // namespace keltrixtest

#define KELTRIX_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char** argv)                                                                                \
    {                                                                                                              \
        keltrixtest::programPath() = argv[0];                                                                      \
        keltrixtest::switchLocale();                                                                               \
        TestObject tc;                                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                                      \
    }
