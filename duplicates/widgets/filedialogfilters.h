#pragma once

#include <QString>

namespace vexalo::dupdetect {

// The name filters of every file dialog of duplicate detection, in QFileDialog's form.

// Files a duplicate check reads: .qzm and text files and the common image kinds.
QString inputFilesFilter();
// A saved text-pair report.
QString textReportFilter();
// A duplicate-check configuration file.
QString configFileFilter();

} // namespace vexalo::dupdetect
