#pragma once

#include <QString>

class QCoreApplication;

namespace vexalo {

// The language of the user interface: the setting ui/language, trimmed, or else "zh_CN" for a
// system locale whose name starts with "zh" and "en" for any other.
QString uiLanguage();
// The same choice from a given setting and locale name.
QString chooseUiLanguage(const QString& setting, const QString& localeName);

// Qt's own texts in a Chinese language; true when a translation was installed.
bool loadQtTranslation(QCoreApplication* app, const QString& lang);
// The program's English texts for every language but Chinese (the source texts are Chinese); true
// when the translation was installed.
bool loadAppTranslation(QCoreApplication* app, const QString& lang);

} // namespace vexalo
