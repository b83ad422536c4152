#pragma once

class QKeySequence;
class QWidget;

namespace vexalo {

// Whether a shortcut of page itself takes key while focus has the keyboard focus: an enabled
// shortcut of the page with that key whose context holds the focus widget. The window then leaves
// the key to the page; two shortcuts on one key are ambiguous to Qt and neither would fire.
bool pageOwnsKey(QWidget* page, QWidget* focus, const QKeySequence& key);

} // namespace vexalo
