#pragma once

#include <QString>

namespace vexalo {

// The maker of this build, as configured (VEXALO_MAKER_NAME, _SITE, _EMAIL).
QString makerName();
QString makerSite();
QString makerEmail();

} // namespace vexalo
