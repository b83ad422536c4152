#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

// One line of a hunk: kind " " (context), "-" (removed) or "+" (added), and its text without the kind.
struct PatchLine {
    QChar kind;
    QString text;
    bool noNewlineAtEnd = false;  // a "\ No newline at end of file" line follows it
};

// One hunk as its header states it (a count missing from the header is 1) and its lines.
struct PatchHunk {
    int oldStart = 0;
    int oldCount = 0;
    int newStart = 0;
    int newCount = 0;
    QVector<PatchLine> lines;
};

// The patch of one file.
struct FilePatch {
    QString path;              // as written in the patch
    bool isNew = false;        // the old side is "/dev/null", or a "new file mode" line was read
    bool isDeleted = false;    // the new side is "/dev/null", or a "deleted file mode" line was read
    bool isBinary = false;     // a base64 block was read
    QByteArray binaryContent;  // the decoded block
    bool isDamaged = false;    // the block is not valid base64 or has no end line
    QVector<PatchHunk> hunks;
};

// Outcome of applying a patch to a folder. The applier only adds to it.
struct PatchApplyReport {
    int updated = 0;   // existing files rewritten
    int added = 0;     // files created
    int deleted = 0;   // files removed
    int failed = 0;
    QStringList messages;  // one per failure

    // "已更新: %1    新增: %2    删除: %3    失败: %4"
    QString summaryText() const;
};

} // namespace vexalo
