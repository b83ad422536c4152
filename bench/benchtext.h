#pragma once

// Seeded text for the benchmarks: source-like lines, some with Chinese, about 60 bytes of UTF-8 a
// line, and copies of them with lines edited.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace benchtext {

inline QStringList seededLines(int count, quint32 seed)
{
    static const QStringList words{QStringLiteral("value"), QStringLiteral("compute"), QStringLiteral("index"),
                                   QStringLiteral("result"), QStringLiteral("buffer"), QStringLiteral("// 注释"),
                                   QStringLiteral("文本"), QStringLiteral("比较"), QStringLiteral("return"),
                                   QStringLiteral("if"), QStringLiteral("保存"), QStringLiteral("count")};
    QRandomGenerator rng(seed);
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (i % 9 == 8) {
            lines << QStringLiteral("}");
            continue;
        }
        QString line(4 * int(rng.bounded(4)), QLatin1Char(' '));
        while (line.toUtf8().size() < 52 + int(rng.bounded(20)))
            line += words[int(rng.bounded(words.size()))] + QLatin1Char(i % 3 ? ' ' : '_') + QString::number(rng.bounded(1000));
        lines << line;
    }
    return lines;
}

// lines with `edits` of them, spread evenly, replaced.
inline QStringList withEditedLines(QStringList lines, int edits, quint32 seed)
{
    QRandomGenerator rng(seed);
    const int step = std::max(1, int(lines.size() / std::max(1, edits)));
    for (int e = 0; e < edits && e * step < lines.size(); ++e) {
        const int at = e * step + int(rng.bounded(step));
        if (at < lines.size())
            lines[at] = QStringLiteral("    edited_%1 = 修改(%2);").arg(at).arg(rng.bounded(100000));
    }
    return lines;
}

} // namespace benchtext
