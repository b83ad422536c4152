/*
 * Keeps the override in a function-local static, built at first use, and asks Qt while it is
 * empty.
 */
#include "platform/programdir.h"

#include <QCoreApplication>

namespace vexalo {
namespace {

QString& overridden()
{
    static QString dir;
    return dir;
}

} // namespace

QString programDir()
{
    return overridden().isEmpty() ? QCoreApplication::applicationDirPath() : overridden();
}

void setProgramDirForTesting(const QString& dir)
{
    overridden() = dir;
}

} // namespace vexalo
