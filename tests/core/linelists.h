#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

// Line lists written compactly in tests: "a b c" is the three lines a, b and c.
inline QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Writes the lines as UTF-8, each ended by "\n", for the command-line tools used as oracles.
inline bool writeLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    return file.commit();
}
