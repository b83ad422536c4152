#pragma once

#include "ui/shell/report/textreport.h"

#include <QString>

namespace vexalo {

class FolderCompareWidget;
class SyncedPlainTextEdit;
class TextCompareWidget;

// The report pages of a comparison page: what the page shows now, gathered without changing it.
QString buildFolderReportHtml(const FolderCompareWidget& page);
QString buildTextReportHtml(const TextCompareWidget& page);

// What the text report takes of a page.
TextReportInput textReportInput(const TextCompareWidget& page);
TextReportPane textReportPane(const SyncedPlainTextEdit& pane, const QString& path);

} // namespace vexalo
