#pragma once

#include <QString>
#include <QVector>

namespace vexalo::dupdetect {

// A text cut once into the runs that naturalCompare walks, so that sorting many texts does not cut
// them again at every comparison. compare(a, b) == naturalCompare(a.text, b.text), always.
class NaturalSortKey {
public:
    explicit NaturalSortKey(const QString& text);

    static int compare(const NaturalSortKey& a, const NaturalSortKey& b);

private:
    struct Run {
        int start = 0;
        int length = 0;
        bool digits = false;
        bool numeric = false;  // digits that fit a 64-bit integer
        qlonglong value = 0;
    };

    QString m_text;
    QVector<Run> m_runs;
};

} // namespace vexalo::dupdetect
