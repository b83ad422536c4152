/*
 * Builds the name filters that file dialogs take: a translated label with its suffix patterns,
 * then an entry that admits every file. The public functions differ only in label and suffix list;
 * one helper does the joining, so the closing all-files entry is the same in all of them.
 */
#include "duplicates/widgets/filedialogfilters.h"

#include <QCoreApplication>
#include <QStringList>

namespace vexalo::dupdetect {
namespace {

// "name (*.a *.b);;全部文件类型 (*)"
QString withAllFiles(const QString& name, const QStringList& suffixes)
{
    QStringList patterns;
    for (const QString& s : suffixes)
        patterns << QStringLiteral("*.") + s;
    // The suffixes txt and qzm give "(*.txt *.qzm)" after the name: blanks separate the patterns
    // of one entry, and ";;" separates the entries.
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(");;")
        + QCoreApplication::translate("vexalo::dupdetect::FileDialogFilters", "全部文件类型") + QStringLiteral(" (*)");
}

} // namespace

QString inputFilesFilter()
{
    return withAllFiles(QCoreApplication::translate("vexalo::dupdetect::FileDialogFilters", "qzm文本或图像文件"),
                        {QStringLiteral("qzm"), QStringLiteral("txt"), QStringLiteral("png"), QStringLiteral("jpg"),
                         QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif"), QStringLiteral("bmp"),
                         QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("tiff"),
                         QStringLiteral("webp")});
}

QString textReportFilter()
{
    return withAllFiles(QCoreApplication::translate("vexalo::dupdetect::FileDialogFilters", "文本文件"),
                        {QStringLiteral("txt"), QStringLiteral("qzm")});
}

QString configFileFilter()
{
    return withAllFiles(QCoreApplication::translate("vexalo::dupdetect::FileDialogFilters", "查重配置文件"),
                        {QStringLiteral("dupcfg")});
}

} // namespace vexalo::dupdetect
