/*
 * Holds the settings of one comparison as a plain value with usable defaults, declared to Qt so
 * that it fits in a QVariant.
 */
#pragma once

#include <QMetaType>
#include <QtGlobal>

namespace vexalo {

enum class CompareCriterion : int {
    Time = 0,
    Crc = 1,
    Binary = 2,
    Rules = 3,
};

struct CompareOptions {
    CompareCriterion criterion = CompareCriterion::Time;
    bool ignoreWhitespace = false;
    bool ignoreLineEndings = false;
    qint64 timeToleranceMs = 0;  // below 1 means 1000
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::CompareOptions)
