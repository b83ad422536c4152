#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// Puts bytes at path in one step: a new file of this user beside it (created exclusively, never
// through a link), given `mode`, then renamed over path. A link or file at path is replaced, not
// followed; on failure path is left as it was and *error (when given) says why.
bool replaceFileWith(const QString& path, const QByteArray& bytes, QString* error = nullptr, unsigned mode = 0644);

} // namespace vexalo
