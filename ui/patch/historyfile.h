#pragma once

#include "ui/patch/diffviewhunks.h"

#include <QString>

namespace vexalo {

// Writes a rebuilt version as UTF-8 without a byte-order mark to
// <historyDir>/hist_<row>/<file name of name> ("history.txt" when name has none), one folder per
// list row so that files of one name stay apart. Returns its path, or empty when historyDir is
// empty or the file cannot be written.
QString writeHistoryFile(const QString& historyDir, const PatchedLines& lines, int row, const QString& name);

} // namespace vexalo
