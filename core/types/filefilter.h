#pragma once

#include <QMetaType>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

// Include and exclude wildcard lists: the include list applies to files only, the exclude list to
// every entry. Patterns are compiled once, when the filter is made.
class FileFilter {
public:
    FileFilter() = default;
    FileFilter(QStringList include, QStringList exclude);

    bool passes(const QString& relativePath, bool isDir) const;
    bool matches(const QString& relativePath, const QString& pattern) const;
    static QRegularExpression wildcardToRegex(const QString& pattern);

    const QStringList& include() const { return m_include; }
    const QStringList& exclude() const { return m_exclude; }

private:
    struct Compiled {
        QString pattern;
        bool wholePath = false;
        QRegularExpression regex;
    };
    static Compiled compile(const QString& pattern);
    static bool matchesCompiled(const QString& relativePath, const Compiled& c);

    QStringList m_include;
    QStringList m_exclude;
    QVector<Compiled> m_compiledInclude;
    QVector<Compiled> m_compiledExclude;
};

// A filter from patterns separated by ';' (empty parts skipped, each part trimmed): a pattern that
// begins with '!' excludes what follows it, any other includes.
FileFilter filterFromPatterns(const QStringList& patterns);

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::FileFilter)
