#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace vexalo {

// One shown row of the recent-session list.
struct RecentSessionEntry {
    QString type;   // "folder", "text", "image" or "table"
    QString left;
    QString right;
    QString time;   // "MM-dd HH:mm", or the stored text when it is no ISO date-time
};

// The stored list is a compact JSON array of {"type", "left", "right", "time"} objects, newest
// first; these functions work on its bytes and leave the settings to the caller.

// The list limit as stored (any int) brought into 5..200.
int clampRecentSessionLimit(int stored);

// The stored bytes with (left, right, type) recorded at now: that entry first, every older entry
// with the same type and paths (exact comparison) dropped, at most limit entries in all. Unparsable
// bytes count as an empty list. A call with an empty side must not be made: such a pair is not kept.
QByteArray recordRecentSession(const QByteArray& stored, const QString& left, const QString& right,
                               const QString& type, int limit, const QDateTime& now);

// The stored time as shown: "MM-dd HH:mm" of an ISO date-time, else the text itself.
QString shownSessionTime(const QString& stored);

// The entries to show: at most limit, in stored order, without those with an empty side.
QVector<RecentSessionEntry> shownRecentSessions(const QByteArray& stored, int limit);

// The type word a kind filter value selects: 1 "folder", 2 "text", 3 "image", 4 "table"; empty
// (every type) for anything else.
QString recentSessionTypeWord(int kind);

// The entries, in order, whose type is typeWord (any type when it is empty) and, when search is
// not empty, whose left path, right path or shown time holds search, ignoring case.
QVector<RecentSessionEntry> filterRecentSessions(const QVector<RecentSessionEntry>& entries, const QString& search,
                                                 const QString& typeWord);

// The left path when it does not exist, else the right one when it does not; empty when both exist.
QString firstMissingPath(const QString& left, const QString& right);

// The settings behind the list, read and written afresh each time.
int readRecentSessionLimit();
QByteArray readRecentSessions();
void writeRecentSessions(const QByteArray& json);
void clearRecentSessions();

} // namespace vexalo
