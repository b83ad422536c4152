#pragma once

#include "duplicates/records.h"

#include <QStringList>

namespace vexalo::dupdetect {

// Sorts paths, in order, by the suffix of their file names: images to *images, texts to *texts;
// files of any other kind are dropped.
void splitPathsByKind(const QStringList& paths, QStringList* images, QStringList* texts);

// The entries of the three file lists of the multi-file check.
struct PanelPaths {
    QStringList exclusions;
    QStringList left;
    QStringList right;
};

// The run's configuration from the lists: each list split into its image and its text list.
DuplicateDetectFilesConfig configFromPanels(const PanelPaths& panels);
// The lists a configuration fills: of each side its texts, then its images.
PanelPaths panelsFromConfig(const DuplicateDetectFilesConfig& config);

// The name a configuration is saved under: ".dupcfg" added when the file name has no suffix.
QString withConfigSuffix(const QString& path);

} // namespace vexalo::dupdetect
