#pragma once

class QWidget;

namespace vexalo {

// Writes "first paint" to the phase log when widget is painted for the first time (the start-up
// measurements look for that line).
void logFirstPaint(QWidget* widget);

} // namespace vexalo
