/*
 * Keeps the recent-session list as JSON bytes and turns it into rows for display. Recording and
 * showing both parse the bytes through one helper and do not touch the settings; small read, write
 * and clear functions move those bytes to and from one settings key. A caller therefore reads the
 * bytes, passes them through recording and writes the result back, or reads them, builds rows and
 * narrows those by type and search text.
 */
#include "ui/shell/recentsessions.h"

#include "platform/settingskeys.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vexalo {

namespace {

// Bytes that do not parse, or whose top level is not an array, give an empty array here, so
// callers need no error branch.
QJsonArray storedArray(const QByteArray& stored)
{
    return QJsonDocument::fromJson(stored).array();
}

} // namespace

// For example 0 becomes 5 and 500 becomes 200, while 50 passes unchanged.
int clampRecentSessionLimit(int stored)
{
    return qBound(5, stored, 200);
}

QByteArray recordRecentSession(const QByteArray& stored, const QString& left, const QString& right,
                               const QString& type, int limit, const QDateTime& now)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("type"), type);
    entry.insert(QStringLiteral("left"), left);
    entry.insert(QStringLiteral("right"), right);
    entry.insert(QStringLiteral("time"), now.toString(Qt::ISODate));

    QJsonArray result;
    result.append(entry);
    for (const QJsonValue& value : storedArray(stored)) {
        const QJsonObject old = value.toObject();
        // Duplicates are skipped before the limit is tested, so they take no room. The new entry
        // already counts: with limit 5, at most four older ones follow.
        if (old.value(QStringLiteral("type")).toString() == type && old.value(QStringLiteral("left")).toString() == left
            && old.value(QStringLiteral("right")).toString() == right)
            continue;
        if (result.size() >= limit)
            break;
        result.append(value);
    }
    return QJsonDocument(result).toJson(QJsonDocument::Compact);
}

QString shownSessionTime(const QString& stored)
{
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODate);
    return time.isValid() ? time.toString(QStringLiteral("MM-dd HH:mm")) : stored;
}

QVector<RecentSessionEntry> shownRecentSessions(const QByteArray& stored, int limit)
{
    QVector<RecentSessionEntry> entries;
    for (const QJsonValue& value : storedArray(stored)) {
        const QJsonObject object = value.toObject();
        RecentSessionEntry entry;
        entry.type = object.value(QStringLiteral("type")).toString();
        entry.left = object.value(QStringLiteral("left")).toString();
        entry.right = object.value(QStringLiteral("right")).toString();
        entry.time = shownSessionTime(object.value(QStringLiteral("time")).toString());
        // Skipped before the limit test, so incomplete entries do not use up places in the shown
        // list.
        if (entry.left.isEmpty() || entry.right.isEmpty())
            continue;
        entries.append(entry);
        if (entries.size() >= limit)
            break;
    }
    return entries;
}

QString recentSessionTypeWord(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("folder");
    case 2:
        return QStringLiteral("text");
    case 3:
        return QStringLiteral("image");
    case 4:
        return QStringLiteral("table");
    default:
        return QString();
    }
}

QVector<RecentSessionEntry> filterRecentSessions(const QVector<RecentSessionEntry>& entries, const QString& search,
                                                 const QString& typeWord)
{
    QVector<RecentSessionEntry> kept;
    for (const RecentSessionEntry& entry : entries) {
        if (!typeWord.isEmpty() && entry.type != typeWord)
            continue;
        // The time is searched in its shown form, so "01-02" matches a session of 2 January.
        if (!search.isEmpty() && !entry.left.contains(search, Qt::CaseInsensitive)
            && !entry.right.contains(search, Qt::CaseInsensitive) && !entry.time.contains(search, Qt::CaseInsensitive))
            continue;
        kept.append(entry);
    }
    return kept;
}

QString firstMissingPath(const QString& left, const QString& right)
{
    // Left is tested first, so with both gone only the left path is reported.
    if (!QFileInfo::exists(left))
        return left;
    if (!QFileInfo::exists(right))
        return right;
    return QString();
}

int readRecentSessionLimit()
{
    return clampRecentSessionLimit(settingkeys::recentMaxSessions.read(openSettings()));
}

QByteArray readRecentSessions()
{
    return openSettings().value(settingkeys::recentSessions.key()).toByteArray();
}

void writeRecentSessions(const QByteArray& json)
{
    openSettings().setValue(settingkeys::recentSessions.key(), json);
}

void clearRecentSessions()
{
    openSettings().remove(settingkeys::recentSessions.key());
}

} // namespace vexalo
