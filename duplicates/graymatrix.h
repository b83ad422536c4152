#pragma once

#include <QString>
#include <QVector>

namespace vexalo::dupdetect {

// The image scaled to cols x rows (aspect ignored; fast scaling for interpolation 1, smooth
// otherwise) as row-major grey values 0.3 R + 0.59 G + 0.11 B; *mean is their sequential sum
// divided by rows and then by cols. False, with out empty and the mean 0, when a size is below 1,
// rows * cols does not fit an int, the image cannot be loaded or memory for it runs out.
bool loadGrayMatrix(const QString& path, int rows, int cols, int interpolation, QVector<double>* out,
                    double* mean = nullptr);

// The n x n orthonormal DCT-II matrix, row-major: K[i][j] = sqrt((i ? 2 : 1) / n) cos((j + 0.5) pi i / n).
QVector<double> dctMatrix(int n);

} // namespace vexalo::dupdetect
