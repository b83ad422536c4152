#pragma once

#include "ui/folder/copyjob.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace vexalo {

// What one poll of a tab's copy jobs found: the progress summed over every job that was queued
// (those that ended in this poll included) and one line per job that ended, in request order.
struct CopyProgress {
    Q_DECLARE_TR_FUNCTIONS(vexalo::CopyProgress)
public:
    bool wasEmpty = true;  // no job was queued
    int total = 0;
    int processed = 0;
    QString verb;       // "复制", "移动" or "复制/移动"
    QString direction;  // "到右侧", "到左侧", or empty for both directions
    QStringList finishedLines;
    int remaining = 0;  // jobs still queued after the poll

    // "正在%1%2：%3 / %4" once the total is known, else "正在%1%2...".
    QString statusText() const;
    // The progress bar's maximum: 0 (busy) until the total is known.
    int barMaximum() const { return total > 0 ? total : 0; }
    int barValue() const { return total > 0 ? std::min(processed, total) : 0; }
};

// Sums the queued jobs and takes the ended ones out of the queue.
CopyProgress pollCopyJobs(QVector<QSharedPointer<CopyJob>>* jobs);

// The line of one ended job: "已复制到右侧：成功 %1 项，失败 %2 项" and its three siblings.
QString copyJobResultLine(const CopyJob& job);

// The status text when a job is started: "正在复制到右侧..." and its three siblings.
QString copyJobStartText(bool toRight, bool move);

} // namespace vexalo
