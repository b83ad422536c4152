#pragma once

namespace vexalo::dupdetect {

// The five parameters of the multi-file check, kept in the settings group duplicateDetect/multi.
struct MultiDetectSettings {
    int precision = 20;
    int threshold = 85;
    int textMinLen = 16;
    int hashEnum = 0;
    int interpolationMode = 0;

    bool operator==(const MultiDetectSettings& o) const
    {
        return precision == o.precision && threshold == o.threshold && textMinLen == o.textMinLen
            && hashEnum == o.hashEnum && interpolationMode == o.interpolationMode;
    }
};

// The stored values, the defaults above for what is missing; no range test.
MultiDetectSettings loadMultiDetectSettings();
void saveMultiDetectSettings(const MultiDetectSettings& settings);

// index as an entry of a list of count entries: below 0 the first, past the end the last.
int clampedIndex(int index, int count);

} // namespace vexalo::dupdetect
