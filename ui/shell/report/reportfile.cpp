#include "ui/shell/report/reportfile.h"

#include "core/datasource/wholefile.h"
#include "core/text/looksbinary.h"

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QTextCodec>

#include <algorithm>

namespace vexalo {

namespace {

constexpr qint64 kReportFileLimit = 512 * 1024;

} // namespace

QString readReportFileText(const QString& path, QString& note)
{
    note.clear();
    QFile file;
    // Only regular files are read: opening a fifo (or a link to one) would wait for a writer.
    if (!openRegularFile(&file, path)) {
        note = QObject::tr("无法读取文件");
        return QString();
    }
    const QByteArray bytes = file.read(kReportFileLimit + 1);
    if (bytes.size() > kReportFileLimit) {
        note = QObject::tr("文件超过 512 KB，未展开内容");
        return QString();
    }
    if (bytes.isEmpty())
        return QString();
    if (isUtf8Text(bytes))  // judges binary content too, in the same pass
        return QString::fromUtf8(bytes);
    if (looksBinary(bytes)) {
        note = QObject::tr("二进制文件，未展开内容");
        return QString();
    }
    // The local 8-bit code page of the Chinese systems the reports are read on.
    static QTextCodec* const local = QTextCodec::codecForName("GB18030");
    return local->toUnicode(bytes);
}

QString proposedReportName(const QDateTime& time)
{
    return QStringLiteral("vexalo-report-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".html");
}

QString reportFileName(const QString& chosen)
{
    if (chosen.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || chosen.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".html");
}

bool writeReportFile(const QString& path, const QString& html, QString* error)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
        ok = file.write(bom) == bom.size();
        // Encoded a piece at a time: a large page is not held twice over.
        constexpr int piece = 1 << 20;
        for (int at = 0; ok && at < html.size();) {
            int end = std::min(at + piece, html.size());
            if (end < html.size() && html.at(end - 1).isHighSurrogate())
                ++end;  // a pair stays in one piece
            const QByteArray bytes = QStringView(html).mid(at, end - at).toUtf8();
            ok = file.write(bytes) == bytes.size();
            at = end;
        }
        ok = ok && file.commit();
    }
    if (!ok && error)
        *error = file.errorString();
    return ok;  // an uncommitted QSaveFile removes its temporary file

}

} // namespace vexalo
