/*
 * Chooses the interface language and installs the translators for it. The two loaders divide the
 * languages between them: one starting with "zh" gets Qt's own texts, any other gets the program's
 * English ones, so for a given language one of them returns false at once.
 */
#include "main/translations.h"

#include "platform/settingskeys.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Stays outside the namespace, because Q_INIT_RESOURCE cannot be used inside one.
static void initTranslationResource()
{
    Q_INIT_RESOURCE(translations);
}

namespace vexalo {
namespace {

// Installs a translator from the first of the candidates that loads; candidates are (name, folder).
bool installFirst(QCoreApplication* app, const QList<QPair<QString, QString>>& candidates)
{
    // Once installed, the translator lives as long as its parent, the application; if nothing
    // loads it is deleted here.
    auto* translator = new QTranslator(app);
    for (const auto& candidate : candidates) {
        if (translator->load(candidate.first, candidate.second)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

} // namespace

QString chooseUiLanguage(const QString& setting, const QString& localeName)
{
    return resolveUiLanguage(setting, localeName);
}

QString uiLanguage()
{
    return chooseUiLanguage(settingkeys::uiLanguage.read(openSettings()), QLocale::system().name());
}

bool loadQtTranslation(QCoreApplication* app, const QString& lang)
{
    if (!lang.startsWith(QLatin1String("zh")))
        return false;
    QList<QPair<QString, QString>> candidates;
    const QStringList folders = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                 QLibraryInfo::location(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        // For "zh_CN" this tries qtbase_zh_CN, then qt_zh_CN, first beside the program and then in
        // Qt's own folder.
        candidates.append({QStringLiteral("qtbase_") + lang, folder});
        candidates.append({QStringLiteral("qt_") + lang, folder});
    }
    return installFirst(app, candidates);
}

bool loadAppTranslation(QCoreApplication* app, const QString& lang)
{
    if (lang.startsWith(QLatin1String("zh")))
        return false;
    initTranslationResource();
    // The embedded resource comes first; the file beside the program is tried when that does not
    // load.
    return installFirst(app, {{QStringLiteral(":/translations/Vexalo_en.qm"), QString()},
                              {QCoreApplication::applicationDirPath() + QStringLiteral("/translations/Vexalo_en.qm"),
                               QString()}});
}

} // namespace vexalo
