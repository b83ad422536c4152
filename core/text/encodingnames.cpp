/*
 * Maps the encoding names a user sees to Qt codecs and to one fixed spelling. The lookups trim the
 * name and ignore case. A null codec can mean either the automatic choice or an unknown name, so a
 * caller that must tell them apart asks isAutomaticEncoding.
 */
#include "core/text/encodingnames.h"

#include <QTextCodec>

namespace vexalo {

QString automaticEncodingName()
{
    return QStringLiteral("自动");
}

QStringList encodingChoices()
{
    return {automaticEncodingName(),  QStringLiteral("UTF-8"),    QStringLiteral("UTF-8 BOM"),
            QStringLiteral("GB18030"), QStringLiteral("GBK"),      QStringLiteral("Big5"),
            QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE"), QStringLiteral("Latin-1")};
}

bool isAutomaticEncoding(const QString& name)
{
    const QString c = name.trimmed();
    return c.isEmpty() || c.compare(automaticEncodingName(), Qt::CaseInsensitive) == 0;
}

QTextCodec* codecForEncodingName(const QString& name)
{
    const QString c = name.trimmed();
    if (isAutomaticEncoding(c))
        return nullptr;
    if (c.compare(QLatin1String("Latin-1"), Qt::CaseInsensitive) == 0)
        return QTextCodec::codecForName("ISO-8859-1");
    // Both UTF-8 names give the same codec, so the wish for a byte-order mark is lost here.
    if (c.compare(QLatin1String("UTF-8 BOM"), Qt::CaseInsensitive) == 0)
        return QTextCodec::codecForName("UTF-8");
    if (c.compare(QLatin1String("GBK"), Qt::CaseInsensitive) == 0) {
        if (QTextCodec* gbk = QTextCodec::codecForName("GBK"))
            return gbk;
        return QTextCodec::codecForName("GB18030");
    }
    return QTextCodec::codecForName(c.toLatin1());
}

QString canonicalEncodingName(const QString& name)
{
    const QString c = name.trimmed();
    for (const QString& known : encodingChoices()) {
        if (known.compare(c, Qt::CaseInsensitive) == 0)
            return known;
    }
    // An unlisted name keeps its own spelling; getting a name back does not prove that a codec
    // exists.
    return c;
}

} // namespace vexalo
