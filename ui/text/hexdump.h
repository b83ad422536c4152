#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// The dump of the hex view: 16 bytes a row, "offset  hex columns |characters|" and a line feed;
// "（空文件）" for no bytes.
QString hexDump(const QByteArray& bytes);

} // namespace vexalo
