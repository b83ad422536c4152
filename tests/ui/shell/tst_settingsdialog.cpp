/*
 * Checks the settings dialog together with the settings store behind it. A typical test puts
 * values into the store, builds a dialog that shows them, saves, and reads the store back. The
 * order matters: values have to be stored before the dialog is built, because the controls are
 * compared straight after construction. All tests work on the same store, so it is emptied before
 * each of them. Controls are found by object name or by a property, and scripted prompts answer
 * the colour and folder choosers.
 */
#include "platform/settingskeys.h"
#include "tests/ui/shell/lookrows.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/shell/settingscolors.h"
#include "ui/shell/settingsdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Every call opens a settings object of its own. In a one-line use such as store().setValue() it
// is destroyed at the end of the statement, and QSettings writes pending changes then at the
// latest.
QSettings store()
{
    return openSettings();
}

// Removes the entries and writes that out at once, so the next settings object starts from an
// empty store.
void clearStore()
{
    QSettings s = store();
    s.clear();
    s.sync();
}

// Both the object name and the type have to match. A miss ends the whole test program with the
// name in the message, so callers use the result without a null check.
template <typename T>
T* control(const SettingsDialog& dialog, const char* name)
{
    T* w = dialog.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// The colour buttons in page order: same, different, left only, right only.
QList<QPushButton*> colorButtons(const SettingsDialog& dialog)
{
    QList<QPushButton*> buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        // property() gives an invalid variant for a name that was never set. That sorts out the
        // other push buttons, such as Save and Reset.
        if (b->property("colorKey").isValid())
            buttons << b;
    }
    return buttons;
}

// The key is the store key the button edits, for instance "diff/same". qFatal() ends the process,
// so the return after it is not reached.
QPushButton* colorButton(const SettingsDialog& dialog, const QString& key)
{
    for (QPushButton* b : colorButtons(dialog)) {
        if (b->property("colorKey").toString() == key)
            return b;
    }
    qFatal("no colour button for %s", qPrintable(key));
    return nullptr;
}

// Relies on the dialog having one button box. button() gives null for a button the box lacks,
// which is what buildsTheWindow() checks for.
QPushButton* boxButton(const SettingsDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

bool installed(const QString& family)
{
    return QFontDatabase().families().contains(family, Qt::CaseInsensitive);
}

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and also before each data row, so a value
    // stored for one row cannot reach the next.
    void init() { clearStore(); }
    // init() clears only ahead of a test, so the values of the last one are removed here.
    void cleanupTestCase() { clearStore(); }

    void buildsTheWindow()
    {
        // The language is set before the dialog is built, because the title and tab names below
        // are compared as Chinese text.
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        SettingsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Vexalo 设置"));
        QCOMPARE(dialog.minimumSize(), QSize(680, 560));
        QCOMPARE(dialog.size(), QSize(780, 660));
        QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        QStringList titles;
        for (int i = 0; i < dialog.tabs()->count(); ++i)
            titles << dialog.tabs()->tabText(i);
        QCOMPARE(titles, QStringList({"常规", "过滤器", "颜色主题", "文本对比", "文档对比", "目录对比", "默认路径"}));
        QVERIFY(boxButton(dialog, QDialogButtonBox::Save));
        QVERIFY(boxButton(dialog, QDialogButtonBox::Cancel));
        QVERIFY(boxButton(dialog, QDialogButtonBox::Reset));
        QCOMPARE(control<QSpinBox>(dialog, "toleranceSpin")->maximum(), 60000);
        QCOMPARE(control<QSpinBox>(dialog, "tabSizeSpin")->minimum(), 2);
        QCOMPARE(control<QSpinBox>(dialog, "textFontSizeSpin")->minimum(), 9);
        // The item data is the code that gets stored, not the visible name. Index 1 is "en", which
        // the language rows of oddStoredValues() also count on.
        QCOMPARE(control<QComboBox>(dialog, "languageCombo")->itemData(1).toString(), QStringLiteral("en"));
    }

    void emptyStoreShowsTheDefaults()
    {
        SettingsDialog dialog;
        QCOMPARE(control<QComboBox>(dialog, "criteriaCombo")->currentIndex(), 0);
        QVERIFY(control<QCheckBox>(dialog, "recursiveCheck")->isChecked());
        QCOMPARE(control<QSpinBox>(dialog, "toleranceSpin")->value(), 1000);
        QCOMPARE(control<QSpinBox>(dialog, "maxSessionsSpin")->value(), 32);
        // With nothing stored the language follows the system: a locale such as zh_TW shows zh_CN,
        // while de_DE shows en. The test works this out so that it passes on either kind of
        // machine.
        QCOMPARE(control<QComboBox>(dialog, "languageCombo")->currentData().toString(),
                 QLocale::system().name().startsWith("zh") ? QStringLiteral("zh_CN") : QStringLiteral("en"));
        QCOMPARE(control<QLineEdit>(dialog, "includesEdit")->text(), QString());
        QCOMPARE(control<QLineEdit>(dialog, "excludesEdit")->text(), QString());
        QCOMPARE(control<QComboBox>(dialog, "themeCombo")->currentIndex(), 0);
        // The colour is read from a property of the button, which holds the name in lower case.
        QCOMPARE(colorButton(dialog, "diff/same")->property("colorValue").toString(), QStringLiteral("#c8e6c9"));
        QCOMPARE(colorButton(dialog, "diff/different")->property("colorValue").toString(), QStringLiteral("#ffe082"));
        QCOMPARE(colorButton(dialog, "diff/orphanL")->property("colorValue").toString(), QStringLiteral("#ffcdd2"));
        QCOMPARE(colorButton(dialog, "diff/orphanR")->property("colorValue").toString(), QStringLiteral("#bbdefb"));
        QCOMPARE(control<QComboBox>(dialog, "algorithmCombo")->currentIndex(), 0);
        QVERIFY(!control<QCheckBox>(dialog, "ignoreWsCheck")->isChecked());
        QVERIFY(control<QCheckBox>(dialog, "ignoreLeCheck")->isChecked());
        QCOMPARE(control<QSpinBox>(dialog, "tabSizeSpin")->value(), 4);
        QCOMPARE(control<QSpinBox>(dialog, "textFontSizeSpin")->value(), 15);
        QCOMPARE(control<QComboBox>(dialog, "docModeCombo")->currentIndex(), 0);
        QCOMPARE(control<QSpinBox>(dialog, "folderFontSizeSpin")->value(), 15);
        QCOMPARE(control<QLineEdit>(dialog, "defaultLeftEdit")->text(), QString());
        QCOMPARE(control<QLineEdit>(dialog, "defaultRightEdit")->text(), QString());

        // The fonts that are not installed here are written back as the defaults, not as their
        // substitutes.
        dialog.saveSettings();
        // The store was empty until this save, so the names come from the dialog's defaults.
        QCOMPARE(store().value("text/fontFamily").toString(), QStringLiteral("Consolas"));
        QCOMPARE(store().value("folder/fontFamily").toString(), QStringLiteral("Segoe UI"));
        QCOMPARE(store().value("text/ignoreLe").toBool(), true);
        QCOMPARE(store().value("recent/maxSessions").toInt(), 32);
    }

    // For a spin box "shown" is its value, for a combo box its index. "saved" is what the store
    // holds after a save with no control touched, so these rows also show that an odd value is
    // replaced in the store by what the dialog made of it.
    void oddStoredValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("controlName");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<QVariant>("saved");

        // Numbers outside a spin box's range are moved to the nearest end: 1000 becomes 200, and 0
        // in the next row becomes 5.
        QTest::newRow("sessions above range") << "recent/maxSessions" << QVariant(1000) << "maxSessionsSpin" << QVariant(200) << QVariant(200);
        QTest::newRow("sessions below range") << "recent/maxSessions" << QVariant(0) << "maxSessionsSpin" << QVariant(5) << QVariant(5);
        QTest::newRow("language unknown") << "ui/language" << QVariant("fr") << "languageCombo" << QVariant(0) << QVariant("zh_CN");
        // Blanks around the code are ignored but letter case is not: "  en " is found at index 1,
        // while "EN" counts as unknown and falls back to zh_CN at index 0.
        QTest::newRow("language padded") << "ui/language" << QVariant("  en ") << "languageCombo" << QVariant(1) << QVariant("en");
        QTest::newRow("language other case") << "ui/language" << QVariant("EN") << "languageCombo" << QVariant(0) << QVariant("zh_CN");
        // The document mode is limited to 0 and 1 before it reaches the combo box: 5 gives 1 and
        // -3 gives 0.
        QTest::newRow("document mode 5") << "doc/compareMode" << QVariant(5) << "docModeCombo" << QVariant(1) << QVariant(1);
        QTest::newRow("document mode -3") << "doc/compareMode" << QVariant(-3) << "docModeCombo" << QVariant(0) << QVariant(0);
        // Unlike the document mode, this index is not limited. A combo box given an index it does
        // not have selects nothing, and that -1 is also what is saved. The theme and algorithm
        // rows behave the same way.
        QTest::newRow("criteria outside") << "criteria/default" << QVariant(9) << "criteriaCombo" << QVariant(-1) << QVariant(-1);
        QTest::newRow("theme outside") << "theme/mode" << QVariant(3) << "themeCombo" << QVariant(-1) << QVariant(-1);
        QTest::newRow("algorithm negative") << "text/algo" << QVariant(-2) << "algorithmCombo" << QVariant(-1) << QVariant(-1);
        QTest::newRow("theme follows system") << "theme/mode" << QVariant(2) << "themeCombo" << QVariant(2) << QVariant(2);
        QTest::newRow("tolerance above range") << "criteria/timeTolerance" << QVariant(70000) << "toleranceSpin" << QVariant(60000) << QVariant(60000);
        QTest::newRow("tab size below range") << "text/tabSize" << QVariant(1) << "tabSizeSpin" << QVariant(2) << QVariant(2);
        QTest::newRow("font size above range") << "text/fontSize" << QVariant(99) << "textFontSizeSpin" << QVariant(40) << QVariant(40);
        QTest::newRow("list font size below range") << "folder/fontSize" << QVariant(3) << "folderFontSizeSpin" << QVariant(9) << QVariant(9);
        // Text that is no number converts to 0, which is then raised to the minimum of 5.
        QTest::newRow("sessions as text") << "recent/maxSessions" << QVariant("abc") << "maxSessionsSpin" << QVariant(5) << QVariant(5);
    }

    void oddStoredValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, controlName);
        QFETCH(QVariant, shown);
        QFETCH(QVariant, saved);
        // Stored before the dialog exists, because the dialog is checked right after it is built.
        store().setValue(key, stored);

        SettingsDialog dialog;
        QWidget* w = dialog.findChild<QWidget*>(controlName);
        QVERIFY(w);
        // The data table names only the control, so its type decides whether the index or the
        // value is compared.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            QCOMPARE(combo->currentIndex(), shown.toInt());
        else
            QCOMPARE(qobject_cast<QSpinBox*>(w)->value(), shown.toInt());

        dialog.saveSettings();
        // Both sides are compared as text, because a settings file may give a number back as a
        // string: 200 and "200" must count as equal.
        QCOMPARE(store().value(key).toString(), saved.toString());
    }

    void savedValuesRoundTrip()
    {
        {
            // The block ends the life of this settings object, so its values are written before
            // the dialog is built.
            QSettings s = store();
            s.setValue("criteria/default", 2);
            s.setValue("criteria/recursive", false);
            s.setValue("criteria/timeTolerance", 2500);
            s.setValue("filter/includes", "*.cpp;*.h");
            s.setValue("filter/excludes", "!build");
            s.setValue("diff/same", "#ABCDEF");
            s.setValue("diff/different", "#FFFFFF");
            // A text that is not a colour does not fall back to the default for its key: it comes
            // out of the save as black, "#000000".
            s.setValue("diff/orphanL", "not a colour");
            s.setValue("diff/orphanR", "");
            s.setValue("text/ignoreWs", true);
            s.setValue("text/ignoreLe", false);
            s.setValue("paths/defaultLeft", "/srv/left");
            s.setValue("paths/defaultRight", "/srv/right");
        }
        // No control is touched between loading and saving, so each difference in the store is the
        // dialog's own doing, such as "#ABCDEF" turning into lower case.
        SettingsDialog dialog;
        dialog.saveSettings();
        QSettings s = store();
        QCOMPARE(s.value("criteria/default").toInt(), 2);
        QCOMPARE(s.value("criteria/recursive").toBool(), false);
        QCOMPARE(s.value("criteria/timeTolerance").toInt(), 2500);
        QCOMPARE(s.value("filter/includes").toString(), QStringLiteral("*.cpp;*.h"));
        QCOMPARE(s.value("filter/excludes").toString(), QStringLiteral("!build"));
        QCOMPARE(s.value("diff/same").toString(), QStringLiteral("#abcdef"));
        QCOMPARE(s.value("diff/different").toString(), QStringLiteral("#ffffff"));
        QCOMPARE(s.value("diff/orphanL").toString(), QStringLiteral("#000000"));
        QCOMPARE(s.value("diff/orphanR").toString(), QStringLiteral("#ffc107"));
        QCOMPARE(s.value("text/ignoreWs").toBool(), true);
        QCOMPARE(s.value("text/ignoreLe").toBool(), false);
        QCOMPARE(s.value("paths/defaultLeft").toString(), QStringLiteral("/srv/left"));
        QCOMPARE(s.value("paths/defaultRight").toString(), QStringLiteral("/srv/right"));
        // These two keys were never stored. A save writes them anyway, with the index of the
        // default choice.
        QCOMPARE(s.value("text/algo").toInt(), 0);
        QCOMPARE(s.value("theme/mode").toInt(), 0);
    }

    void colorButtonText_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("text");
        // This row and the next fix the limit for the text colour. The lightness of a grey is its
        // channel value, so 0x80 gives 128 and still has white text, while 0x81 gives 129 and has
        // black.
        QTest::newRow("lightness 128") << "#808080" << "#fff";
        QTest::newRow("lightness 129") << "#818181" << "#000";
        QTest::newRow("white") << "#ffffff" << "#000";
        QTest::newRow("black") << "#000000" << "#fff";
        QTest::newRow("pale green default") << "#C8E6C9" << "#000";
        QTest::newRow("dark blue") << "#1a237e" << "#fff";
        // An invalid name is treated as black, so its text is white.
        QTest::newRow("invalid") << "nonsense" << "#fff";
    }

    void colorButtonText()
    {
        QFETCH(QString, color);
        QFETCH(QString, text);
        store().setValue("diff/same", color);
        SettingsDialog dialog;
        QPushButton* b = colorButton(dialog, "diff/same");
        // The expected name comes from the same helper the application offers, so this test is
        // about the style sheet. The literal results of the conversion are pinned in
        // savedValuesRoundTrip().
        const QString name = normalizedColorName(color);
        QCOMPARE(b->property("colorValue").toString(), name);
        // The fragment has to match to the character, blanks included, so a change to the way the
        // style sheet is put together needs a change here.
        QVERIFY2(b->styleSheet().contains(QStringLiteral("background: %1; color: %2;").arg(name, text)),
                 qPrintable(b->styleSheet()));
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }

    void choosingAColour()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        SettingsDialog dialog;
        QPushButton* b = colorButton(dialog, "diff/different");
        {
            // Each answer has its own block, so the first script is gone before the second one is
            // set up.
            ScriptedPrompts prompts;
            prompts.answerColor(QStringLiteral("选择颜色"), QColor("#3050A0"));
            b->click();
            QCOMPARE(prompts.records().size(), 1);
            QCOMPARE(prompts.records()[0].text, QStringLiteral("#ffe082"));  // the dialog starts at the current colour
        }
        QCOMPARE(b->property("colorValue").toString(), QStringLiteral("#3050a0"));
        // The text colour is worked out again for the new background. For #3050A0 the largest
        // channel is 160 and the smallest 48, a lightness of 104, which is below the limit and
        // gives white.
        QVERIFY(b->styleSheet().contains("color: #fff;"));
        {
            ScriptedPrompts prompts;
            prompts.cancel(QStringLiteral("选择颜色"));
            b->click();
        }
        // Cancelling the chooser leaves the colour picked before, not the default.
        QCOMPARE(b->property("colorValue").toString(), QStringLiteral("#3050a0"));
        dialog.saveSettings();
        QCOMPARE(store().value("diff/different").toString(), QStringLiteral("#3050a0"));
    }

    void fontsNotInstalledAreKept()
    {
        // The test needs a machine without this font. Where it is installed the substitution under
        // test would not happen, so the test stops here instead of passing for the wrong reason.
        QVERIFY(!installed("Consolas"));
        store().setValue("text/fontFamily", "Consolas");
        store().setValue("folder/fontFamily", "No Such Font Family");
        {
            // A font box can only show an installed family, so here it shows a substitute. Saving
            // untouched must write the stored name back and not the one on display.
            SettingsDialog dialog;
            dialog.saveSettings();
        }
        QCOMPARE(store().value("text/fontFamily").toString(), QStringLiteral("Consolas"));
        QCOMPARE(store().value("folder/fontFamily").toString(), QStringLiteral("No Such Font Family"));

        // A font the user picks is written.
        SettingsDialog dialog;
        auto* box = control<QFontComboBox>(dialog, "textFontCombo");
        // Picks an index that differs from the current one, since setting the same index again
        // changes nothing and would not count as a choice. From 0 it goes to 1, from anything else
        // to 0.
        const int other = box->currentIndex() == 0 ? 1 : 0;
        QVERIFY(box->count() > 1);
        box->setCurrentIndex(other);
        const QString picked = box->currentFont().family();
        dialog.saveSettings();
        QCOMPARE(store().value("text/fontFamily").toString(), picked);
        // Choosing a text font does not affect the list font, whose missing family is still kept.
        QCOMPARE(store().value("folder/fontFamily").toString(), QStringLiteral("No Such Font Family"));
    }

    void installedFontRoundTrips()
    {
        // The first family found will do, as the test only needs one that exists. value(0) gives
        // an empty string if there are none, which the next line catches.
        const QString family = QFontDatabase().families().value(0);
        QVERIFY(!family.isEmpty());
        store().setValue("folder/fontFamily", family);
        SettingsDialog dialog;
        QCOMPARE(control<QFontComboBox>(dialog, "folderFontCombo")->currentFont().family(), family);
        dialog.saveSettings();
        QCOMPARE(store().value("folder/fontFamily").toString(), family);
    }

    void resetKeepsRecentListsAndShellValues()
    {
        {
            // The values are a mix of keys that Reset keeps and keys that it drops, so a wrong
            // choice in either direction shows in the key list below.
            QSettings s = store();
            s.setValue("recent/sessions", "[{\"type\":\"text\"}]");
            s.setValue("recent/folders", QStringList{"/a", "/b"});
            s.setValue("recent/files", QStringList{"/f"});
            s.setValue("recent/maxSessions", 50);
            s.setValue("shell/appPath", "/opt/vexalo/vexalo");
            s.setValue("shell/pendingLeft", "/home/u/left");
            s.setValue("theme/mode", 1);
            s.setValue("ui/language", "en");
            s.setValue("window/geometry", QByteArray("geometry"));
            s.setValue("text/showSpaces", true);
            s.setValue("text/fontSize", 30);
            s.setValue("duplicateDetect/multi/threshold", 80);
        }
        SettingsDialog dialog;
        // Makes sure that 30 was really loaded. Otherwise the 15 after the reset would prove
        // nothing.
        QCOMPARE(control<QSpinBox>(dialog, "textFontSizeSpin")->value(), 30);
        boxButton(dialog, QDialogButtonBox::Reset)->click();

        // Before any save: the store holds only what Reset keeps, and the dialog the defaults.
        QSettings s = store();
        QStringList keys = s.allKeys();
        // Sorted so that the comparison does not depend on the order in which the store lists its
        // keys.
        keys.sort();
        // Keeping goes by single keys and not by group: "recent/maxSessions" is gone although the
        // three lists beside it stay.
        QCOMPARE(keys, QStringList({"recent/files", "recent/folders", "recent/sessions", "shell/appPath",
                                    "shell/pendingLeft"}));
        QCOMPARE(s.value("recent/folders").toStringList(), QStringList({"/a", "/b"}));
        QCOMPARE(s.value("recent/sessions").toString(), QStringLiteral("[{\"type\":\"text\"}]"));
        QCOMPARE(s.value("shell/appPath").toString(), QStringLiteral("/opt/vexalo/vexalo"));
        QCOMPARE(control<QSpinBox>(dialog, "textFontSizeSpin")->value(), 15);
        // The stored 50 was dropped, so the default is shown again.
        QCOMPARE(control<QSpinBox>(dialog, "maxSessionsSpin")->value(), 32);
        QCOMPARE(control<QComboBox>(dialog, "themeCombo")->currentIndex(), 0);

        // Cancel does not bring the old values back.
        boxButton(dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Reset has already changed the store by the time Cancel is pressed, and closing the
        // dialog does not write the old or the default values.
        QVERIFY(!store().contains("theme/mode"));
        QVERIFY(!store().contains("text/fontSize"));
    }

    void resetWithNothingToKeep()
    {
        store().setValue("theme/mode", 1);
        SettingsDialog dialog;
        // Calls the reset directly. With none of the kept keys present, the store must end up
        // empty, without blank entries for them.
        dialog.restoreDefaults();
        QCOMPARE(store().allKeys(), QStringList());
    }

    void saveAcceptsAndCancelWritesNothing()
    {
        {
            SettingsDialog dialog;
            control<QSpinBox>(dialog, "tabSizeSpin")->setValue(7);
            boxButton(dialog, QDialogButtonBox::Cancel)->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // The store is fully empty, so building and cancelling a dialog writes neither the edited
        // value nor any default.
        QCOMPARE(store().allKeys(), QStringList());
        SettingsDialog dialog;
        control<QSpinBox>(dialog, "tabSizeSpin")->setValue(7);
        boxButton(dialog, QDialogButtonBox::Save)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(store().value("text/tabSize").toInt(), 7);
    }

    void browsingForDefaultPaths()
    {
        ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        SettingsDialog dialog;
        auto* left = control<QLineEdit>(dialog, "defaultLeftEdit");
        auto* right = control<QLineEdit>(dialog, "defaultRightEdit");
        left->setText("/kept");
        {
            // The script is in place before the choosers are called, with one answer per title.
            // The left one is cancelled and the right one answered, so the two cannot be mixed up
            // unnoticed.
            ScriptedPrompts prompts;
            prompts.cancel(QStringLiteral("选择默认左侧路径"));
            prompts.answerFiles(QStringLiteral("选择默认右侧路径"), {"/chosen/right"});
            dialog.onBrowseLeft();
            dialog.onBrowseRight();
            // Record 0 belongs to the left chooser, which was called first. It starts in the
            // current directory although the field holds "/kept".
            QCOMPARE(prompts.records()[0].directory, QDir::currentPath());
            QCOMPARE(prompts.records()[0].kind, PromptKind::Directory);
        }
        // A cancelled chooser must not empty the field.
        QCOMPARE(left->text(), QStringLiteral("/kept"));
        QCOMPARE(right->text(), QStringLiteral("/chosen/right"));
    }

    void pagesLook_data() { addLookRows(); }

    // Every label fits its row at the smallest size; the pages are saved for review.
    void pagesLook()
    {
        QFETCH(QString, language);
        QFETCH(int, theme);
        ThemeAndLanguage look(TestTheme(theme), language);
        SettingsDialog dialog;
        // Shown at the minimum size, where a text is most likely to be cut off. The check needs a
        // visible dialog because the widths come from the real layout.
        QVERIFY(showAndWait(&dialog, QSize(680, 560)));
        for (int i = 0; i < dialog.tabs()->count(); ++i) {
            // Only the current page of a tab widget is visible, and hidden widgets are skipped
            // below, so each page is brought to the front in turn. Pending layout events are
            // handled before the widths are read.
            dialog.tabs()->setCurrentIndex(i);
            QWidget* page = dialog.tabs()->widget(i);
            QApplication::processEvents();
            for (QLabel* label : page->findChildren<QLabel*>()) {
                // A wrapping label may be narrower than its hint and still show its whole text on
                // more lines.
                if (label->wordWrap() || !label->isVisible())
                    continue;
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(QStringLiteral("clipped: ") + label->text()));
            }
            // QAbstractButton takes in the check boxes as well as the push buttons.
            for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
                if (b->isVisible())
                    QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(QStringLiteral("clipped: ") + b->text()));
            }
            saveScreenshot(&dialog, QStringLiteral("page%1").arg(i));
        }
    }
};

VX_GUI_TEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
