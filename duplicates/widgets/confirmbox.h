#pragma once

#include <QString>

class QWidget;

namespace vexalo::dupdetect {

// A question box with the buttons OK and Cancel, through Prompts; true for OK. Esc and closing
// answer Cancel; defaultOk chooses what Return answers.
bool confirmOkCancel(QWidget* parent, const QString& title, const QString& text, bool defaultOk);

} // namespace vexalo::dupdetect
