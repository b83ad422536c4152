/*
 * Loads and saves the parameters of the multi-file check in one settings group, and bounds an
 * index to a list. Both directions must use the same group and key names, or a saved value is not
 * found again.
 */
#include "duplicates/widgets/multidetectsettings.h"

#include "platform/settingskeys.h"

#include <algorithm>

namespace vexalo::dupdetect {

MultiDetectSettings loadMultiDetectSettings()
{
    QSettings store = openSettings();
    store.beginGroup(settingkeys::duplicateDetectMulti.key());
    const MultiDetectSettings defaults;
    MultiDetectSettings s;
    // The default covers a missing key only; a stored text that is not a number becomes 0.
    s.precision = store.value(QStringLiteral("precisionImage"), defaults.precision).toInt();
    s.threshold = store.value(QStringLiteral("threshold"), defaults.threshold).toInt();
    s.textMinLen = store.value(QStringLiteral("textMinLen"), defaults.textMinLen).toInt();
    s.hashEnum = store.value(QStringLiteral("hashEnum"), defaults.hashEnum).toInt();
    s.interpolationMode = store.value(QStringLiteral("interpolationMode"), defaults.interpolationMode).toInt();
    return s;
}

void saveMultiDetectSettings(const MultiDetectSettings& s)
{
    QSettings store = openSettings();
    store.beginGroup(settingkeys::duplicateDetectMulti.key());
    store.setValue(QStringLiteral("precisionImage"), s.precision);
    store.setValue(QStringLiteral("threshold"), s.threshold);
    store.setValue(QStringLiteral("textMinLen"), s.textMinLen);
    store.setValue(QStringLiteral("hashEnum"), static_cast<uint>(s.hashEnum));
    store.setValue(QStringLiteral("interpolationMode"), static_cast<uint>(s.interpolationMode));
}

int clampedIndex(int index, int count)
{
    if (count <= 0)
        return -1;
    // The count is tested first because std::clamp needs its upper bound not below the lower one.
    // Index 7 of 3 entries gives 2.
    return std::clamp(index, 0, count - 1);
}

} // namespace vexalo::dupdetect
