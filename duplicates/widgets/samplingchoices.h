#pragma once

#include <QStringList>
#include <QtGlobal>

class QComboBox;

namespace vexalo::dupdetect {

// The window buttons of the duplicate-detection windows, added to the flags a window has.
constexpr Qt::WindowFlags kDetectWindowHints = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
    | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// The entries of the two sampling choices, by ImageInterpolationMode and ImageHashKind.
QStringList interpolationModeNames();
QStringList hashKindNames();

// Fills combo with names at a fixed width.
void fillChoiceCombo(QComboBox* combo, const QStringList& names, int width);

} // namespace vexalo::dupdetect
