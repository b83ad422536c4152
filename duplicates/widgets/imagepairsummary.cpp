/*
 * Prepares what is displayed about a pair of pictures: its list entry and which side is larger.
 */
#include "duplicates/widgets/imagepairsummary.h"

#include <QCoreApplication>

namespace vexalo::dupdetect {

QStringList imagePairEntries(const QVector<DuplicateImagePair>& pairs)
{
    const QString result = QCoreApplication::translate("vexalo::dupdetect::DuplicateImageResultViewer", "结果 ");
    QStringList entries;
    entries.reserve(pairs.size());
    for (int i = 0; i < pairs.size(); ++i) {
        // The first pair with similarity 0.912 reads "结果 1 - 91.2%".
        entries << result + QString::number(i + 1) + QStringLiteral(" - ")
                + QString::number(pairs.at(i).similarity * 100.0, 'f', 1) + QLatin1Char('%');
    }
    return entries;
}

int largerImageSide(const QSize& left, const QSize& right)
{
    if (left.isEmpty() || right.isEmpty())
        return -1;
    // Multiplied in 64 bits, because 50000 x 50000 pixels already exceed a 32-bit int.
    const qint64 a = qint64(left.width()) * left.height();
    const qint64 b = qint64(right.width()) * right.height();
    return b > a ? 1 : 0;
}

} // namespace vexalo::dupdetect
