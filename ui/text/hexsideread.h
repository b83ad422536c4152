#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// What the hex view compares of each file.
constexpr qint64 kHexInputLimit = 4194304;

// One side of the hex view as read.
struct HexSideRead {
    bool opened = false;   // false: the file could not be opened (or is a folder)
    bool cut = false;      // the file is longer than kHexInputLimit; bytes holds its start
    QByteArray bytes;
};

// Reads at most kHexInputLimit bytes of path.
HexSideRead readHexSide(const QString& path);
// The bytes of readHexSide (empty when the file cannot be opened).
QByteArray readHexBytes(const QString& path);

// The pane text of a side: the dump, or "（无法打开: %1）" with the path when it was not opened,
// so that two unreadable files never read as two equal empty files.
QString hexSideText(const HexSideRead& read, const QString& path);

// The status note for sides cut to kHexInputLimit; empty when none was.
QString hexCapNote(bool leftCut, bool rightCut);

} // namespace vexalo
