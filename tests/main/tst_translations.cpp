/*
 * Tests how the interface language is chosen and which translators get installed for it, then
 * checks the shipped English translation file against the program's sources. The language tests
 * work on the running application and the user's settings, so cleanup() has to undo both after
 * each row. The file tests go through readTs(), which turns a Linguist file into a map. One looks
 * for gaps inside the shipped file, the other scans the sources afresh with lupdate and looks up
 * what it finds in the shipped map.
 */
#include "main/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

using namespace vexalo;

namespace {

struct Message {
    QString translation;
    bool finished = false;
};

// (context, source) -> translation of a Linguist file.
QMap<QPair<QString, QString>, Message> readTs(const QString& path)
{
    QMap<QPair<QString, QString>, Message> messages;
    QFile file(path);
    // An unreadable file yields an empty map, so callers check the size before they loop; an empty
    // loop would pass without testing anything.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The context stays in force for the messages that follow, until the next name element
        // replaces it.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            Message m;
            m.translation = xml.readElementText();
            // An entry counts as finished when it has no type attribute and its text is not blank;
            // type="unfinished" therefore fails even with text present.
            m.finished = type.isEmpty() && !m.translation.trimmed().isEmpty();
            messages.insert({context, source}, m);
        }
    }
    return messages;
}

QStringList placeholders(const QString& text)
{
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    // Sorted so that word order may differ: "%1 of %2" and "%2: %1" both give %1, %2. Repeats are
    // kept, so a marker used twice must appear twice in the other text too.
    found.sort();
    return found;
}

const QString shippedTs = QStringLiteral(VEXALO_SOURCE_DIR "/resources/translations/Vexalo_en.ts");

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

    QList<QTranslator*> installed() const { return QCoreApplication::instance()->findChildren<QTranslator*>(); }

private slots:
    void cleanup()
    {
        // installed() returns a separate list, so deleting the application's children does not
        // disturb the loop.
        for (QTranslator* t : installed()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).remove(QStringLiteral("ui/language"));
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lang");
        QTest::newRow("english system") << QString() << "en_US" << "en";
        QTest::newRow("german system") << QString() << "de_DE" << "en";
        QTest::newRow("C locale") << QString() << "C" << "en";
        QTest::newRow("chinese system") << QString() << "zh_CN" << "zh_CN";
        // A Chinese system locale of any region here ends at zh_CN, whereas an explicit zh_TW
        // setting in the last row is kept as it is.
        QTest::newRow("traditional chinese system") << QString() << "zh_TW" << "zh_CN";
        QTest::newRow("case-sensitive prefix") << QString() << "ZH_cn" << "en";
        QTest::newRow("setting wins") << "en" << "zh_CN" << "en";
        QTest::newRow("setting trimmed") << "  en \t" << "zh_CN" << "en";
        // A setting of blanks counts as unset, so the locale decides.
        QTest::newRow("blank setting") << "   " << "zh_HK" << "zh_CN";
        QTest::newRow("traditional setting kept") << "zh_TW" << "en_US" << "zh_TW";
    }
    void languageChoice()
    {
        QFETCH(QString, setting);
        QFETCH(QString, locale);
        QFETCH(QString, lang);
        QCOMPARE(chooseUiLanguage(setting, locale), lang);
    }

    void settingIsRead()
    {
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue(QStringLiteral("ui/language"), QStringLiteral(" zh_TW "));
        QCOMPARE(uiLanguage(), QStringLiteral("zh_TW"));
    }

    void programTranslationByLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("english");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("de") << "de" << true;
        QTest::newRow("zh_CN") << "zh_CN" << false;
        QTest::newRow("zh_TW") << "zh_TW" << false;
    }
    void programTranslationByLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(bool, english);
        // The return value tells whether a translator was installed. "de" has no translation of
        // its own and gets English; the Chinese languages need none because the source texts are
        // Chinese.
        QCOMPARE(loadAppTranslation(QCoreApplication::instance(), lang), english);
        // The count starts from zero for each row because cleanup() removed the translator of the
        // row before.
        QCOMPARE(installed().size(), english ? 1 : 0);
        QCOMPARE(QCoreApplication::translate("QObject", "无法比较"),
                 english ? QStringLiteral("Cannot compare") : QStringLiteral("无法比较"));
    }

    void qtTranslationOnlyForChinese()
    {
        QVERIFY(!loadQtTranslation(QCoreApplication::instance(), QStringLiteral("en")));
        QVERIFY(!loadQtTranslation(QCoreApplication::instance(), QStringLiteral("de")));
        QVERIFY(installed().isEmpty());
    }

    void everyShippedTextIsTranslated()
    {
        const auto messages = readTs(shippedTs);
        QVERIFY(!messages.isEmpty());
        for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
            const QString where = it.key().first + QStringLiteral(": ") + it.key().second;
            QVERIFY2(it.value().finished, qPrintable(where));
            // A marker lost in translation would leave arg() nowhere to put its value.
            QVERIFY2(placeholders(it.value().translation) == placeholders(it.key().second), qPrintable(where));
        }
    }

    // Every tr() text of the program's sources has its English in the shipped file.
    void sourcesHaveNoUntranslatedText()
    {
        QTemporaryDir dir;
        const QString scanned = dir.filePath(QStringLiteral("scan.ts"));
        // Source locations are left out of the scan, since the comparison uses just context and
        // source text.
        QStringList args{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                         QStringLiteral("-I"), QStringLiteral(VEXALO_SOURCE_DIR)};
        for (const char* folder : {"main", "ui", "platform", "duplicates"}) {
            const QString path = QStringLiteral(VEXALO_SOURCE_DIR "/") + QLatin1String(folder);
            if (QFileInfo(path).isDir())
                args << path;
        }
        args << QStringLiteral("-ts") << scanned;
        QProcess lupdate;
        lupdate.start(QStringLiteral(LUPDATE_PROGRAM), args);
        // False as well when lupdate cannot be started, not just after 60 seconds.
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);

        const auto found = readTs(scanned);
        const auto shipped = readTs(shippedTs);
        // Guards against a scan that found next to nothing, for which the loop below would report
        // no gaps.
        QVERIFY(found.size() > 10);
        QStringList missing;
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            // value() returns a default Message for an unknown key, and its finished is false, so
            // absent and unfinished texts are caught by the same test.
            if (!shipped.value(it.key()).finished)
                missing << it.key().first + QStringLiteral(": ") + it.key().second;
        }
        // The gaps are collected first so that one failure lists them all.
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("untranslated in Vexalo_en.ts:\n") + missing.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
