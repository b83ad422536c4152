/*
 * Turns the three build-time macros, which must be string literals, into QStrings.
 */
#include "ui/shell/maker.h"

namespace vexalo {

QString makerName()
{
    return QStringLiteral(VEXALO_MAKER_NAME);
}

QString makerSite()
{
    return QStringLiteral(VEXALO_MAKER_SITE);
}

QString makerEmail()
{
    return QStringLiteral(VEXALO_MAKER_EMAIL);
}

} // namespace vexalo
