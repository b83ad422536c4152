/*
 * Turns the raw text of dialog fields into numbers and a folder, and decides whether a run may
 * start. Both entry points parse their fields first and then judge them one after another, a later
 * check running only while the verdict is still ok, so the user sees one message, for the first
 * bad field. A rejected number comes with the text that replaces it.
 */
#include "duplicates/widgets/inputchecks.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vexalo::dupdetect {
namespace {

// Looks up the translation at run time. QT_TRANSLATE_NOOP at the callers only marks the literals
// for extraction, so its context must equal the one used here.
QString text(const char* source)
{
    return QCoreApplication::translate("vexalo::dupdetect::InputChecks", source);
}

InputVerdict failed(const QString& message, InputField field, const QString& resetText)
{
    InputVerdict v;
    v.ok = false;
    v.message = message;
    v.field = field;
    v.resetText = resetText;
    return v;
}

// The sampling precision: an integer from 8 to kMaxSamplingPrecision; a bad one goes back to 20.
InputVerdict checkPrecision(bool parsed, int precision)
{
    const QString reset = QStringLiteral("20");
    // Tested before the range, because a failed toInt leaves 0, which would otherwise bring up the
    // message about too small a value.
    if (!parsed)
        return failed(text(QT_TRANSLATE_NOOP("vexalo::dupdetect::InputChecks", "请输入合适的精度值。")),
                      InputField::Precision, reset);
    if (precision < 8)
        return failed(text(QT_TRANSLATE_NOOP("vexalo::dupdetect::InputChecks", "精度值需要大于 8。")),
                      InputField::Precision, reset);
    if (precision > kMaxSamplingPrecision)
        return failed(text(QT_TRANSLATE_NOOP("vexalo::dupdetect::InputChecks", "精度值不能大于 256。")),
                      InputField::Precision, reset);
    return InputVerdict();
}

// The similarity threshold in percent: an integer from 1 to 99.
InputVerdict checkThreshold(bool parsed, int threshold, const QString& reset)
{
    if (!parsed || threshold < 1 || threshold > 99)
        return failed(text(QT_TRANSLATE_NOOP("vexalo::dupdetect::InputChecks", "请输入合适的阈值 (0,99)。")),
                      InputField::Threshold, reset);
    return InputVerdict();
}

} // namespace

MultiInputs checkMultiInputs(const QString& precision, const QString& threshold, const QString& minLength)
{
    MultiInputs in;
    bool precisionOk = false;
    bool thresholdOk = false;
    bool minLengthOk = false;
    // Base 10 takes no prefix: "0x20" fails to parse, while "020" reads as 20.
    in.precision = precision.toInt(&precisionOk, 10);
    in.threshold = threshold.toInt(&thresholdOk, 10);
    in.textMinLen = minLength.toInt(&minLengthOk, 10);

    in.verdict = checkPrecision(precisionOk, in.precision);
    if (in.verdict.ok)
        in.verdict = checkThreshold(thresholdOk, in.threshold, QStringLiteral("89"));
    if (in.verdict.ok && !minLengthOk)
        in.verdict = failed(text(QT_TRANSLATE_NOOP("vexalo::dupdetect::InputChecks", "请输入合适的文本采样最小长度。")),
                            InputField::MinLength, QStringLiteral("16"));
    return in;
}

ScanInputs checkScanInputs(const QString& precision, const QString& threshold, const QString& folderText)
{
    ScanInputs in;
    bool precisionOk = false;
    bool thresholdOk = false;
    in.precision = precision.toInt(&precisionOk, 10);
    in.threshold = threshold.toInt(&thresholdOk, 10);
    const QString folder = folderText.trimmed();
    // Filled in before anything is judged, because startScan remembers an existing folder even
    // when a number is rejected.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        in.folder = folder;

    in.verdict = checkPrecision(precisionOk, in.precision);
    if (in.verdict.ok)
        in.verdict = checkThreshold(thresholdOk, in.threshold, QStringLiteral("80"));
    // The null reset text leaves the mistyped path in the field for the user to correct.
    if (in.verdict.ok && in.folder.isEmpty())
        in.verdict = failed(text(QT_TRANSLATE_NOOP("vexalo::dupdetect::InputChecks", "请输入合适的文件夹路径。")),
                            InputField::Folder, QString());
    return in;
}

} // namespace vexalo::dupdetect
