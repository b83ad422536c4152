/*
 * Converts between the byte strings of the tests and Qt types, with q giving both single texts and
 * lists a quoted, escaped form in which a failed QCOMPARE shows the exact bytes.
 */
#pragma once

#include "fixturereader.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <string>
#include <vector>

namespace keltrixtest {

inline QString q(const std::string& s)
{
    return QString::fromStdString(shown(s));
}

inline std::string str(const QByteArray& b)
{
    return b.toStdString();
}

// Each item is quoted by the overload above, so an empty list gives [] and a list of one empty
// text gives [""].
inline QString q(const std::vector<std::string>& list)
{
    QString out = "[";
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + q(list[i]);
    return out + "]";
}

inline std::vector<std::string> strs(const QByteArrayList& list)
{
    std::vector<std::string> out;
    for (const QByteArray& b : list)
        out.push_back(b.toStdString());
    return out;
}

} // namespace keltrixtest
