#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo::dupdetect {

// The inputs of one multi-file run: six path lists, kept in the order the dialogs supply them.
struct DuplicateDetectFilesConfig {
    QStringList excludeImageList;  // images whose look-alikes are not reported
    QStringList excludeTxtList;    // text files whose content may repeat
    QStringList lImageList;
    QStringList lTxtList;
    QStringList rImageList;
    QStringList rTxtList;

    bool operator==(const DuplicateDetectFilesConfig& o) const
    {
        return excludeImageList == o.excludeImageList && excludeTxtList == o.excludeTxtList
            && lImageList == o.lImageList && lTxtList == o.lTxtList && rImageList == o.rImageList
            && rTxtList == o.rTxtList;
    }
    bool operator!=(const DuplicateDetectFilesConfig& o) const { return !(*this == o); }
};

// One text segment (side A only) or a pair of similar segments. Lines are 0-based, -1 when unset.
struct DuplicateTextPair {
    QString textA;
    int lineA = -1;
    int reservedA = -1;
    QString fileA;
    QString textB;
    int lineB = -1;
    int reservedB = -1;
    QString fileB;
    double similarity = 0.0;
};

// Two similar images; similarity is the fraction of equal hash bits. pathA is the left image of a
// two-sided run.
struct DuplicateImagePair {
    QString pathA;
    QString pathB;
    double similarity = 0.0;

    bool operator==(const DuplicateImagePair& o) const
    {
        return pathA == o.pathA && pathB == o.pathB && similarity == o.similarity;
    }
};

// The value of a multi-file run.
struct DuplicateResult {
    bool textChecked = false;
    bool imageChecked = false;
    QVector<DuplicateTextPair> textResults;    // in scan order
    QVector<DuplicateImagePair> imageResults;  // highest similarity first
};

} // namespace vexalo::dupdetect
