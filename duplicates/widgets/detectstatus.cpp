/*
 * Turns the outcome of a finished run into the texts a window shows, without touching any widget.
 * One function serves the multi-file check, with a status line and two result links, the other the
 * folder scan, with a status line and the choice of page. Both pick a translated sentence by case
 * and fill in the counts.
 */
#include "duplicates/widgets/detectstatus.h"

#include <QCoreApplication>
#include <QStringList>

namespace vexalo::dupdetect {
namespace {

// Free functions have no tr(), so the context is named by hand. It has to equal the one in
// QT_TRANSLATE_NOOP at the callers, or the lookup falls back to the source text.
QString multiText(const char* source)
{
    return QCoreApplication::translate("vexalo::dupdetect::DuplicateDetectMultiDialog", source);
}

QString scanText(const char* source)
{
    return QCoreApplication::translate("vexalo::dupdetect::SimilarImagesDialog", source);
}

} // namespace

QString resultLinkText(const QString& text)
{
    return QStringLiteral("<a href=\"view\">") + text + QStringLiteral("</a>");
}

namespace {

// The link to the results of a phase: its name, the number of pairs and the hint to click.
QString countLink(const QString& name, int count)
{
    return resultLinkText(name + QString::number(count)
                          + multiText(QT_TRANSLATE_NOOP("vexalo::dupdetect::DuplicateDetectMultiDialog", "(点击查看)")));
}

} // namespace

DetectOutcome detectOutcome(const DuplicateResult& result)
{
    DetectOutcome out;
    const int texts = result.textResults.size();
    const int images = result.imageResults.size();
    QStringList parts;
    // A phase that was not checked leaves its link null and hidden. A checked one renews the link
    // even for no pairs, and the count decides only whether it is visible.
    if (result.textChecked) {
        out.textLink = countLink(
            multiText(QT_TRANSLATE_NOOP("vexalo::dupdetect::DuplicateDetectMultiDialog", "文本查重结果:")), texts);
        out.textLinkVisible = texts > 0;
        parts << multiText(QT_TRANSLATE_NOOP("vexalo::dupdetect::DuplicateDetectMultiDialog", "文本结果 %1 条"))
                     .arg(texts);
    }
    if (result.imageChecked) {
        out.imageLink = countLink(
            multiText(QT_TRANSLATE_NOOP("vexalo::dupdetect::DuplicateDetectMultiDialog", "图像查重结果:")), images);
        out.imageLinkVisible = images > 0;
        parts << multiText(QT_TRANSLATE_NOOP("vexalo::dupdetect::DuplicateDetectMultiDialog", "图像结果 %1 组"))
                     .arg(images);
    }
    // No parts means that neither phase was checked, so the hint to lower the threshold is left
    // out. With 2 texts and 0 images, both checked, the middle case lists both counts, the zero
    // too.
    if (parts.isEmpty())
        out.status = multiText(QT_TRANSLATE_NOOP("vexalo::dupdetect::DuplicateDetectMultiDialog",
                                                 "查重完成：未找到相似内容。"));
    else if (texts + images > 0)
        out.status = multiText(QT_TRANSLATE_NOOP("vexalo::dupdetect::DuplicateDetectMultiDialog", "查重完成："))
            + parts.join(QStringLiteral("，"));
    else
        out.status = multiText(QT_TRANSLATE_NOOP("vexalo::dupdetect::DuplicateDetectMultiDialog",
                                                 "查重完成：未找到相似内容（可尝试降低相似度阈值）。"));
    return out;
}

ScanOutcome scanOutcome(bool ok, int validImageCount, int pairCount)
{
    ScanOutcome out;
    out.showPreview = ok;
    // Each arg call fills the lowest-numbered marker left, so the image count must come before the
    // pair count.
    if (!ok)
        out.status = scanText(QT_TRANSLATE_NOOP("vexalo::dupdetect::SimilarImagesDialog",
                                                "有效图片不足 2 张（当前 %1 张），无法查重。"))
                         .arg(validImageCount);
    else if (pairCount == 0)
        out.status = scanText(QT_TRANSLATE_NOOP("vexalo::dupdetect::SimilarImagesDialog",
                                                "有效图片 %1 张（含子目录），未找到相似度达到阈值的图像（可尝试降低阈值）。"))
                         .arg(validImageCount);
    else
        out.status = scanText(QT_TRANSLATE_NOOP("vexalo::dupdetect::SimilarImagesDialog",
                                                "有效图片 %1 张（含子目录），找到 %2 组相似图像。"))
                         .arg(validImageCount)
                         .arg(pairCount);
    return out;
}

} // namespace vexalo::dupdetect
