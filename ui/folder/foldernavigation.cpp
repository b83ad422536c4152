/*
 * Holds the rules for moving through a folder tree and for keeping directories closed on
 * expansion. The functions keep no state between calls: two judge a node or a list of children,
 * one checks a name, and two turn a current position into the next one, with wrap-around.
 */
#include "ui/folder/foldernavigation.h"

#include "ui/folder/folderfilter.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace vexalo {
namespace {

// The left name wins when both sides exist; the right one serves entries without a left side.
const QString& entryName(const CompareResult& node)
{
    return node.left.exists() ? node.left.fileName : node.right.fileName;
}

} // namespace

bool isDifferenceRow(const CompareResult& node)
{
    const bool hasLeft = node.left.exists();
    const bool hasRight = node.right.exists();
    switch (node.status) {
    case Same:
    case SameContent:
    case Similar:
    case Filtered: return false;
    case NotCompared:
        if (hasLeft != hasRight)
            return true;
        if (!hasLeft || isDirectoryNode(node))
            return false;
        if (node.left.size != node.right.size)
            return true;
        // Times exactly 1000 apart still count as equal; 1001 makes the row a difference.
        return std::llabs(node.left.lastModified - node.right.lastModified) > 1000;
    default:
        if (!isDirectoryNode(node))
            return true;
        return node.status == LeftOnly || node.status == RightOnly;
    }
}

bool isIgnoredDirName(const QString& name)
{
    static const QSet<QString> ignored = {
        QStringLiteral(".svn"),         QStringLiteral(".git"),        QStringLiteral(".hg"),
        QStringLiteral(".bzr"),         QStringLiteral(".vs"),         QStringLiteral("cvs"),
        QStringLiteral(".idea"),        QStringLiteral(".vscode"),     QStringLiteral(".gradle"),
        QStringLiteral("node_modules"), QStringLiteral("__pycache__"), QStringLiteral("obj"),
        QStringLiteral("bin"),          QStringLiteral("debug"),       QStringLiteral("release"),
        QStringLiteral("x64"),          QStringLiteral("x86"),
    };
    // The name is lowered before the lookup, so entries in the set must be lower case: "CVS" is
    // found through "cvs".
    return ignored.contains(name.toLower());
}

bool isBuildOutputDir(const QVector<CompareResult*>& children)
{
    static const char* const suffixes[] = {".obj", ".pdb", ".ilk", ".tlog", ".idb",
                                           ".exp", ".lib", ".o",   ".class", ".pyc"};
    int counted = 0;
    int matches = 0;
    for (const CompareResult* child : children) {
        if (isDirectoryNode(*child))
            continue;
        const QString& name = entryName(*child);
        if (name.isEmpty())
            continue;
        ++counted;
        const QString lower = name.toLower();
        for (const char* suffix : suffixes) {
            if (lower.endsWith(QLatin1String(suffix))) {
                ++matches;
                break;
            }
        }
    }
    // With two matches among three files 4 >= 3 holds; with one, 2 >= 3 does not. The first test
    // rejects a directory without counted files, where 0 >= 0 would pass.
    return matches > 0 && 2 * matches >= counted;
}

int nextDifference(const QVector<int>& diffs, int here, bool forward)
{
    if (diffs.isEmpty())
        return -1;
    if (forward) {
        // Both searches need diffs sorted. For {2, 5, 9} and here 5, forward gives place 2 and
        // backward place 0; from 9 forward wraps to 0, and from 2 backward wraps to place 2.
        const auto it = std::upper_bound(diffs.cbegin(), diffs.cend(), here);
        return it == diffs.cend() ? 0 : int(it - diffs.cbegin());
    }
    const auto it = std::lower_bound(diffs.cbegin(), diffs.cend(), here);
    return it == diffs.cbegin() ? diffs.size() - 1 : int(it - diffs.cbegin()) - 1;
}

int nextMatch(int here, int n, bool forward)
{
    if (n <= 0)
        return -1;
    if (here < 0 || here >= n)
        return forward ? 0 : n - 1;
    // Adding n keeps the left operand of % from going negative: from 0 of 3 backward, (0 - 1 + 3)
    // % 3 is 2.
    return forward ? (here + 1) % n : (here - 1 + n) % n;
}

} // namespace vexalo
