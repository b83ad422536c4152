#pragma once

class QWidget;

namespace vexalo::dupdetect {

// Brings a kept window to the front: shown, a minimised one back in the state it had before,
// raised and activated.
void showToFront(QWidget* window);

} // namespace vexalo::dupdetect
