/*
 * Answers through one replaceable function held in a function-local static, so a replacement
 * applies to every later call until an empty function restores QFileInfo.
 */
#include "ui/text/filewritability.h"

#include <QFileInfo>

namespace vexalo {
namespace {

std::function<bool(const QString&)>& probe()
{
    static std::function<bool(const QString&)> current;
    return current;
}

} // namespace

bool isFileWritable(const QString& path)
{
    if (probe())
        return probe()(path);
    return QFileInfo(path).isWritable();
}

void setFileWritabilityProbe(std::function<bool(const QString&)> replacement)
{
    probe() = std::move(replacement);
}

} // namespace vexalo
