/*
 * Registers the Qt resources once, through a global helper because Q_INIT_RESOURCE must not expand
 * inside a namespace.
 */
#include "ui/theme/uiresources.h"

#include <QtGlobal>

static void initUiResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace vexalo {

void loadUiResources()
{
    static const bool loaded = (initUiResources(), true);
    Q_UNUSED(loaded);
}

} // namespace vexalo
