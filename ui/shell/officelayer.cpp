/*
 * Routes document comparison in Office through one replaceable object: current() gives the
 * installed layer, or a built-in one when none is set.
 */
#include "ui/shell/officelayer.h"

#include "platform/officecompare.h"

namespace vexalo {
namespace {

OfficeLayer*& installed()
{
    static OfficeLayer* layer = nullptr;
    return layer;
}

} // namespace

bool OfficeLayer::isAvailable()
{
    return isOfficeAvailable();
}

bool OfficeLayer::compare(const QString& left, const QString& right, QString* error)
{
    return compareDocumentsInOffice(left, right, error);
}

OfficeLayer& OfficeLayer::current()
{
    static OfficeLayer system;
    return installed() ? *installed() : system;
}

// Passing the returned pointer back to install restores the earlier state, null included.
OfficeLayer* OfficeLayer::install(OfficeLayer* layer)
{
    OfficeLayer* previous = installed();
    installed() = layer;
    return previous;
}

} // namespace vexalo
