/*
 * Finds a help page on disk, or makes one from the built-in resource.
 */
#include "ui/shell/helppage.h"

#include "platform/programdir.h"
#include "platform/replacefile.h"
#include "platform/usertempfolder.h"

#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside vexalo.
static void initHelpResource()
{
    Q_INIT_RESOURCE(help);
}

namespace vexalo {

QString helpCopyPath()
{
    const QString folder = userTempFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Vexalo-help.html");
}

QString helpPagePath()
{
    const QString beside = programDir() + QStringLiteral("/help/index.html");
    if (QFileInfo(beside).isFile())
        return beside;
    initHelpResource();
    const QString copy = helpCopyPath();
    QFile builtIn(QStringLiteral(":/help/index.html"));
    if (copy.isEmpty() || !builtIn.open(QIODevice::ReadOnly))
        return QString();
    // When the replacement fails the result is empty, even if an older copy is still there.
    return replaceFileWith(copy, builtIn.readAll()) ? copy : QString();
}

} // namespace vexalo
