#pragma once

#include <QMetaType>

namespace vexalo {

// The line diff algorithm; the numbers are those of the "text/algo" setting.
enum DiffAlgorithm : int {
    Myers = 0,
    Patience = 1,
};

} // namespace vexalo

Q_DECLARE_METATYPE(vexalo::DiffAlgorithm)
