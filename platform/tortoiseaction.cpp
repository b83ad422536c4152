#include "platform/tortoiseaction.h"

#include <QObject>

namespace vexalo {

bool applyTortoiseAction(bool install, QString* log, QString* error)
{
    Q_UNUSED(install);
    if (log)
        log->clear();
    // The viewer takeover is not part of this build yet.
    if (error)
        *error = QObject::tr("此版本尚不支持 TortoiseSVN / TortoiseGit 比较工具集成。");
    return false;
}

} // namespace vexalo
