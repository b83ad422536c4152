/*
 * Opens, appends to and closes the log on every enabled call, so no handle is kept between calls.
 * The line is flushed before the caller goes on, and a log that cannot be opened is skipped
 * silently.
 */
#include "platform/phaselog.h"

#include "platform/usertempfolder.h"

#include <QFile>
#include <QTextStream>
#include <QTime>

#include <unistd.h>

namespace vexalo {

QString phaseLogFilePath()
{
    const QString folder = userTempFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/vx_phase.log");
}

void phaseLog(const char* message)
{
    static const bool enabled = qEnvironmentVariableIsSet("VX_DEBUG");
    if (!enabled)
        return;
    const QString path = phaseLogFilePath();
    if (path.isEmpty())
        return;
    const int fd = openPrivateFile(QFile::encodeName(path).constData(), true);
    if (fd < 0)
        return;
    QFile file;
    // AutoCloseHandle hands fd over to file, which then closes it; fd still belongs to this
    // function only when open fails.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) << ' ' << QString::fromUtf8(message)
        << '\n';
    out.flush();
    file.flush();
    file.close();
}

} // namespace vexalo
