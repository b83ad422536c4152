#pragma once

#include "core/diff/bytelines.h"

#include <QStringList>
#include <QStringView>

namespace vexalo {

// The two kinds of line lists the line diff takes, seen alike: a count and a comparable text per line.
inline int lineCount(const QStringList& lines)
{
    return lines.size();
}

inline QStringView lineText(const QStringList& lines, int i)
{
    return QStringView(lines.at(i));
}

inline int lineCount(const ByteLines& lines)
{
    return static_cast<int>(lines.size());
}

inline ByteLine lineText(const ByteLines& lines, int i)
{
    return lines[static_cast<std::size_t>(i)];
}

} // namespace vexalo
