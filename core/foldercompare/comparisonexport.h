#pragma once

#include "core/types/compareresult.h"

#include <QString>

namespace vexalo {

// Writes the entries of a folder comparison, one row per node below the root in tree order, each
// with its status text and relative path: "text" (tab-separated lines), "csv" or "html" (a
// self-contained page). Formats are matched ignoring case.
class ComparisonExport {
public:
    static bool isFormat(const QString& format);
    // The whole document in the given format; empty for an unknown format.
    static QByteArray render(const CompareResult& root, const QString& format, const QString& leftRoot,
                             const QString& rightRoot);
    // Renders and saves atomically; false with the reason in errorText when the file cannot be written.
    static bool write(const CompareResult& root, const QString& format, const QString& leftRoot,
                      const QString& rightRoot, const QString& outputPath, QString* errorText = nullptr);
};

} // namespace vexalo
