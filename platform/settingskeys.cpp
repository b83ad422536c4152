/*
 * Stored text wins; with nothing stored, locale "zh_TW" gives "zh_CN" and "de_DE" gives "en".
 */
#include "platform/settingskeys.h"

namespace vexalo {

QString resolveUiLanguage(const QString& stored, const QString& localeName)
{
    const QString lang = stored.trimmed();
    if (!lang.isEmpty())
        return lang;
    return localeName.startsWith(QLatin1String("zh")) ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

} // namespace vexalo
