/*
 * Decides by wildcard patterns whether a relative path passes. The constructor compiles each
 * pattern once, and passes() asks the includes first and the excludes second, so an exclusion wins
 * over an inclusion. matches() compiles its single pattern on each call and does not consult the
 * filter's own lists.
 */
#include "core/types/filefilter.h"

namespace vexalo {
namespace {

// The result points into path and is valid only while that string lives: "a/b.txt" gives "b.txt".
QStringRef lastComponent(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringRef(&path) : path.midRef(slash + 1);
}

} // namespace

FileFilter::FileFilter(QStringList include, QStringList exclude)
    : m_include(std::move(include)), m_exclude(std::move(exclude))
{
    m_compiledInclude.reserve(m_include.size());
    for (const QString& p : qAsConst(m_include))
        m_compiledInclude.append(compile(p));
    m_compiledExclude.reserve(m_exclude.size());
    for (const QString& p : qAsConst(m_exclude))
        m_compiledExclude.append(compile(p));
}

FileFilter::Compiled FileFilter::compile(const QString& pattern)
{
    Compiled c;
    // "\\" separates folders as "/" does: paths are always tested with "/".
    c.pattern = QString(pattern).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Taken from the normalised text, so "src\*.h" is tested against the whole path, while "*.h"
    // sees the last component only.
    c.wholePath = c.pattern.contains(QLatin1Char('/'));
    c.regex = wildcardToRegex(pattern);
    c.regex.optimize();
    return c;
}

bool FileFilter::matchesCompiled(const QString& relativePath, const Compiled& c)
{
    const QStringRef subject = c.wholePath ? QStringRef(&relativePath) : lastComponent(relativePath);
    // The literal comparison lets a name with brackets match itself: as a regex, "a[1].txt"
    // matches "a1.txt" but not "a[1].txt".
    if (subject.compare(c.pattern, Qt::CaseInsensitive) == 0)
        return true;
    return c.regex.isValid() && c.regex.match(subject).hasMatch();
}

bool FileFilter::passes(const QString& relativePath, bool isDir) const
{
    // Folders skip this test, or an include of "*.cpp" would reject the folder "src". An empty
    // include list admits every file.
    if (!isDir && !m_compiledInclude.isEmpty()) {
        bool any = false;
        for (const Compiled& c : m_compiledInclude) {
            if (matchesCompiled(relativePath, c)) {
                any = true;
                break;
            }
        }
        if (!any)
            return false;
    }
    for (const Compiled& c : m_compiledExclude) {
        if (matchesCompiled(relativePath, c))
            return false;
    }
    return true;
}

bool FileFilter::matches(const QString& relativePath, const QString& pattern) const
{
    return matchesCompiled(relativePath, compile(pattern));
}

// Anchored at both ends, so the whole subject must match: "*.txt" becomes "^.*\.txt$".
QRegularExpression FileFilter::wildcardToRegex(const QString& pattern)
{
    QString rx;
    rx.reserve(pattern.size() * 2 + 2);
    rx += QLatin1Char('^');
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern.at(i);
        switch (ch.unicode()) {
        case '*':
            rx += QLatin1String(".*");
            break;
        case '?':
            rx += QLatin1Char('.');
            break;
        case '\\':
            rx += QLatin1Char('/');
            break;
        case '.': case '(': case ')': case '+': case '^': case '$':
            rx += QLatin1Char('\\');
            rx += ch;
            break;
        case '[': {
            // A closed bracket group is copied unescaped as a character class and i jumps to its
            // end; a "[" that is never closed stands for itself.
            const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                rx += QLatin1String("\\[");
            } else {
                rx += pattern.midRef(i, close - i + 1);
                i = close;
            }
            break;
        }
        default:
            rx += ch;
        }
    }
    rx += QLatin1Char('$');
    return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption);
}

// For example, {"*.cpp;!moc_*", "*.h"} includes "*.cpp" and "*.h" and excludes "moc_*".
FileFilter filterFromPatterns(const QStringList& patterns)
{
    QStringList include;
    QStringList exclude;
    const QStringList parts = patterns.join(QLatin1Char(';')).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString p = part.trimmed();
        if (p.startsWith(QLatin1Char('!')))
            exclude << p.mid(1);
        else
            include << p;
    }
    return FileFilter(include, exclude);
}

} // namespace vexalo
