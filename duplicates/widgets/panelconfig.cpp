/*
 * Converts between the three file lists of the check's window and the run configuration, which
 * keeps images and texts apart. Going to a configuration and back regroups a list: a.png, b.txt
 * returns as b.txt, a.png, because the texts are put first.
 */
#include "duplicates/widgets/panelconfig.h"

#include "duplicates/suffixes.h"

#include <QFileInfo>

namespace vexalo::dupdetect {

void splitPathsByKind(const QStringList& paths, QStringList* images, QStringList* texts)
{
    // Appends to the lists without clearing them, so a caller wanting only these paths passes
    // empty ones.
    for (const QString& path : paths) {
        const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
        if (isImageSuffix(suffix))
            images->append(path);
        else if (isTextSuffix(suffix))
            texts->append(path);
    }
}

DuplicateDetectFilesConfig configFromPanels(const PanelPaths& panels)
{
    DuplicateDetectFilesConfig config;
    splitPathsByKind(panels.exclusions, &config.excludeImageList, &config.excludeTxtList);
    splitPathsByKind(panels.left, &config.lImageList, &config.lTxtList);
    splitPathsByKind(panels.right, &config.rImageList, &config.rTxtList);
    return config;
}

PanelPaths panelsFromConfig(const DuplicateDetectFilesConfig& config)
{
    PanelPaths panels;
    panels.exclusions = config.excludeTxtList + config.excludeImageList;
    panels.left = config.lTxtList + config.lImageList;
    panels.right = config.rTxtList + config.rImageList;
    return panels;
}

QString withConfigSuffix(const QString& path)
{
    // "check" becomes "check.dupcfg", while "check.txt" keeps its name.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".dupcfg") : path;
}

} // namespace vexalo::dupdetect
