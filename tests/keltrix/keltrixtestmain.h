#pragma once

// Test main for the keltrix programs. With KELTRIX_TEST_LOCALE set, the C library and the C++ global locale are
// switched to that locale first, so every result must come out as under the classic one.
#include <QtTest>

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
