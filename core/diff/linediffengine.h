#pragma once

#include "core/diff/bytelines.h"
#include "core/diff/diffalgorithm.h"
#include "core/diff/diffhunk.h"
#include "core/diff/linerun.h"

#include <QStringList>
#include <QVector>

namespace vexalo {

// Line diff of two line lists, compared by exact text. Holds only the chosen algorithm;
// runs on the calling thread, separate engines may run on separate threads.
//
// The result runs follow each other without gaps from line 0 to the list sizes on both sides,
// equal and change runs alternate, and no run is empty. Two empty lists give an empty vector.
struct LineDiffEngine {
    DiffAlgorithm algorithm = Myers;

    QVector<DiffHunk> diff(const QStringList& left, const QStringList& right) const;

    // The same diff of lines of bytes, compared byte for byte: for lines holding the UTF-8 form of
    // two string lists it gives the runs that diff() gives for those lists. A run's lines are the
    // byte slices of its range in left and right.
    QVector<LineRun> diffBytes(const ByteLines& left, const ByteLines& right) const;
};

} // namespace vexalo
