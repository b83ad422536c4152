/*
 * Supplies the translated names of the sampling choices and puts them into combo boxes. An entry's
 * position serves as its numeric value: the folder scan passes on the combo's current index.
 */
#include "duplicates/widgets/samplingchoices.h"

#include <QComboBox>
#include <QCoreApplication>

namespace vexalo::dupdetect {
namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("vexalo::dupdetect::SamplingChoices", source);
}

} // namespace

QStringList interpolationModeNames()
{
    // Reordering or inserting entries changes which mode a chosen index, including a stored one,
    // stands for.
    return {text(QT_TRANSLATE_NOOP("vexalo::dupdetect::SamplingChoices", "默认 - 快")),
            text(QT_TRANSLATE_NOOP("vexalo::dupdetect::SamplingChoices", "最邻近 - 快")),
            text(QT_TRANSLATE_NOOP("vexalo::dupdetect::SamplingChoices", "高质量双线性 - 慢")),
            text(QT_TRANSLATE_NOOP("vexalo::dupdetect::SamplingChoices", "高质量双立方 - 慢"))};
}

QStringList hashKindNames()
{
    return {text(QT_TRANSLATE_NOOP("vexalo::dupdetect::SamplingChoices", "差值哈希")),
            text(QT_TRANSLATE_NOOP("vexalo::dupdetect::SamplingChoices", "均值哈希")),
            text(QT_TRANSLATE_NOOP("vexalo::dupdetect::SamplingChoices", "感知哈希"))};
}

void fillChoiceCombo(QComboBox* combo, const QStringList& names, int width)
{
    combo->addItems(names);
    combo->setFixedWidth(width);
    // Starts on the first entry, so the index is not -1 when names is not empty.
    combo->setCurrentIndex(0);
}

} // namespace vexalo::dupdetect
