#pragma once

#include <QString>

namespace vexalo::dupdetect {

// The largest sampling precision a run accepts: the picture is scaled to precision x precision and
// the perceptual hash grows with its fourth power, so larger values only exhaust time and memory.
constexpr int kMaxSamplingPrecision = 256;

// Which input field a failed check puts back to its default.
enum class InputField { None, Precision, Threshold, MinLength, Folder };

// What the checks of a dialog decided: a run may start, or the information box to show and the
// field to reset.
struct InputVerdict {
    bool ok = true;
    QString message;                  // the box text; empty when ok
    InputField field = InputField::None;
    QString resetText;                // the field's new text; null: the field keeps its text
};

// The fields of the multi-file check, parsed (0 for a text that is not an integer) and judged:
// precision 8..256, threshold 1..99, any integer minimum length.
struct MultiInputs {
    int precision = 0;
    int threshold = 0;
    int textMinLen = 0;
    InputVerdict verdict;
};
MultiInputs checkMultiInputs(const QString& precision, const QString& threshold, const QString& minLength);

// The fields of the folder scan, judged in order precision, threshold, folder. folder is the trimmed
// folder text when it names an existing directory (also when an earlier check failed), else empty.
struct ScanInputs {
    int precision = 0;
    int threshold = 0;
    QString folder;
    InputVerdict verdict;
};
ScanInputs checkScanInputs(const QString& precision, const QString& threshold, const QString& folderText);

} // namespace vexalo::dupdetect
