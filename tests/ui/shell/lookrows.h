#pragma once

#include "tests/ui/support/guitest.h"

#include <QtTest>

namespace vexalo::test {

// Data rows "language" and "theme" for a look test: Chinese and English, light and dark.
inline void addLookRows()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("theme");
    QTest::newRow("zh light") << "zh_CN" << int(TestTheme::Light);
    QTest::newRow("zh dark") << "zh_CN" << int(TestTheme::Dark);
    QTest::newRow("en light") << "en" << int(TestTheme::Light);
    QTest::newRow("en dark") << "en" << int(TestTheme::Dark);
}

} // namespace vexalo::test
