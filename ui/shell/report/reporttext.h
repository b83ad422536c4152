#pragma once

#include "core/diff/diffhunk.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

// Text for HTML: "&" first, then "<", ">" and the double quote. The apostrophe is kept, so values
// go only into double-quoted attributes. Control characters other than tab, line feed, form feed
// and carriage return, which HTML does not allow, become their control pictures (C1: U+FFFD).
QString htmlEscape(const QString& text);
// Appends htmlEscape(text) to out without a temporary.
void appendHtmlEscaped(QString& out, QStringView text);

// "512 B", "1.5 KB", "2.00 MB".
QString formatFileSize(quint64 bytes);

// The lines of a text: one empty line for an empty text; one final line feed dropped, one
// trailing carriage return dropped from each line.
QStringList splitReportLines(const QString& text);

// The line diff of two files or panes in a report: Myers, Patience when both together have more
// than 4000 lines.
QVector<DiffHunk> reportLineDiff(const QStringList& left, const QStringList& right);

// A colour painted with its alpha onto white, opaque: each channel c·α + 255·(1−α).
QColor blendOnWhite(const QColor& color);

// "yyyy-MM-dd HH:mm:ss" of a local time.
QString reportTimeText(const QDateTime& time);

// reportTimeText of many instants (ms since the epoch) in local time, each zone offset looked up
// once per quarter of an hour: asking the system for every one costs more than all the rest of
// a large report.
class LocalTimeTexts {
public:
    QString text(qint64 msecsSinceEpoch);

private:
    QHash<qint64, int> m_offsets;  // quarter-hour -> offset from UTC in seconds; absent: look up each time
    QSet<qint64> m_mixed;          // quarter-hours holding a change of offset
};

} // namespace vexalo
