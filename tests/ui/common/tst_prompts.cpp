/*
 * Answers real message boxes, input dialogs and file dialogs and checks what QtPrompts shows and
 * returns. A prompt call blocks in its own event loop, so a test first arms whenModal with a
 * handler and then makes the call. The handler has to end the dialog, or the call does not return.
 * What it reads from the window goes into captured locals that are compared after the call.
 */
#include "tests/ui/support/guitest.h"
#include "ui/common/prompts.h"
#include "ui/common/qtprompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <functional>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Runs handle on the first modal window once it is up, while the prompt's own event loop runs.
void whenModal(std::function<void(QWidget*)> handle)
{
    // Owned by the application, because this function returns before the prompt is even opened.
    // The handler is captured by value for the same reason.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        QWidget* modal = QApplication::activeModalWidget();
        // No window yet, or not shown yet: the next tick in 10 ms looks again.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the handler runs, so that a tick arriving while it processes events
        // cannot handle the window twice. The deletion is deferred because the timer is still
        // emitting its signal.
        timer->stop();
        timer->deleteLater();
        handle(modal);
    });
    timer->start();
}

// Matches the whole text, so 保存 does not find 不保存. Gives null when no button fits.
QPushButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

MessagePrompt savePrompt()
{
    MessagePrompt p;
    p.icon = PromptIcon::Question;
    p.title = QCoreApplication::translate("QObject", "无法比较");
    // The markup is bait: under Qt::AutoText it could be shown as bold, so the prompt has to ask
    // for plain text.
    p.text = QStringLiteral("以下文件已被修改，是否保存？ <b>not bold</b>");
    p.informativeText = QStringLiteral("左侧：a.txt\n右侧：b.txt");
    // An answer is a position in this list: 0 saves, 1 does not save, 2 cancels.
    p.buttons = {{QStringLiteral("保存"), PromptButtonRole::Accept},
                 {QStringLiteral("不保存"), PromptButtonRole::Destructive},
                 {QStringLiteral("取消"), PromptButtonRole::Reject}};
    p.defaultButton = 0;
    p.escapeButton = 2;
    return p;
}

} // namespace

// The Qt body of Prompts: what it shows, and which index each way of answering gives.
class TestPrompts : public QObject {
    Q_OBJECT

    QtPrompts m_qt;

private slots:
    void messageBoxShowsThePrompt()
    {
        QString title, text, informative;
        QStringList buttons;
        QString defaultText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        // Capturing locals by reference works because message() below does not return before the
        // handler has run.
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            informative = box->informativeText();
            icon = box->icon();
            format = box->textFormat();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            saveScreenshot(box, QStringLiteral("save-prompt"));
            buttonWithText(box, QStringLiteral("不保存"))->click();
        });
        QCOMPARE(m_qt.message(nullptr, savePrompt()), 1);
        QCOMPARE(title, savePrompt().title);
        QCOMPARE(text, savePrompt().text);
        QCOMPARE(informative, savePrompt().informativeText);
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(format, Qt::PlainText);
        // QMessageBox arranges buttons by role and platform style, so the order on screen is not
        // compared.
        buttons.sort();
        // The extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(buttons, (QStringList{"不保存", "保存", "取消"}));
        QCOMPARE(defaultText, QStringLiteral("保存"));
    }

    // A rich text (an about box) keeps its markup and opens its links; the program's own icon.
    void richTextWithTheProgramIcon()
    {
        Qt::TextFormat format = Qt::AutoText;
        Qt::TextInteractionFlags flags;
        bool pixmap = false;
        // The pixmap check needs an application icon, so one is set before the prompt opens.
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/icon_64.png")));
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            format = box->textFormat();
            flags = box->textInteractionFlags();
            pixmap = !box->iconPixmap().isNull();
            box->close();
        });
        MessagePrompt about;
        about.icon = PromptIcon::Application;
        about.title = QStringLiteral("关于");
        about.text = QStringLiteral("<h2>Vexalo</h2><a href=\"https://example.org/\">site</a>");
        about.richText = true;
        // The prompt names no buttons, so the box has its single OK and closing it answers 0.
        QCOMPARE(m_qt.message(nullptr, about), 0);
        QCOMPARE(format, Qt::RichText);
        QVERIFY(flags & Qt::LinksAccessibleByMouse);
        QVERIFY(pixmap);
        QApplication::setWindowIcon(QIcon());
    }

    void answers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("escapeButton");
        QTest::addColumn<int>("index");
        QTest::newRow("Return: the default") << int(Qt::Key_Return) << 2 << 0;
        QTest::newRow("Esc: the escape button") << int(Qt::Key_Escape) << 2 << 2;
        // With -1 no escape button is named, and Esc falls to the last of the three, index 2. The
        // next row names the middle one and gets 1, which shows that the setting itself counts.
        QTest::newRow("Esc without one: the last button") << int(Qt::Key_Escape) << -1 << 2;
        QTest::newRow("Esc on the middle button") << int(Qt::Key_Escape) << 1 << 1;
    }
    void answers()
    {
        QFETCH(int, key);
        QFETCH(int, escapeButton);
        QFETCH(int, index);
        MessagePrompt prompt = savePrompt();
        prompt.escapeButton = escapeButton;
        whenModal([key](QWidget* w) { QTest::keyClick(w, Qt::Key(key)); });
        QCOMPARE(m_qt.message(nullptr, prompt), index);
    }

    // Closing the window must answer like Esc, here with savePrompt's escape button, index 2.
    void closingTheBoxIsEscape()
    {
        whenModal([](QWidget* w) { w->close(); });
        QCOMPARE(m_qt.message(nullptr, savePrompt()), 2);
    }

    void noButtonsGiveOneOk()
    {
        QStringList buttons;
        whenModal([&buttons](QWidget* w) {
            for (QAbstractButton* b : qobject_cast<QMessageBox*>(w)->buttons())
                buttons << b->text();
            // Esc has to work on the lone OK too, and gives its index 0.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        MessagePrompt prompt;
        prompt.title = QStringLiteral("文件对比");
        prompt.text = QStringLiteral("请填写左右两侧的文件路径。");
        QCOMPARE(m_qt.message(nullptr, prompt), 0);
        QCOMPARE(buttons, QStringList{QCoreApplication::translate("vexalo::Prompts", "确定")});
    }

    void questionShorthand()
    {
        // whenModal needs a real window to answer, so the current Prompts must be the Qt one.
        QVERIFY(dynamic_cast<QtPrompts*>(&Prompts::current()));
        whenModal([](QWidget* w) {
            saveScreenshot(w, QStringLiteral("question"));
            QTest::keyClick(w, Qt::Key_Return);
        });
        // The last argument decides what Return answers: yes with true, no with false. Esc answers
        // no even when Return would mean yes.
        QVERIFY(Prompts::question(nullptr, QCoreApplication::translate("QObject", "类型不匹配"),
                                  QCoreApplication::translate("QObject", "无法比较"), true));
        whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        QVERIFY(!Prompts::question(nullptr, QStringLiteral("t"), QStringLiteral("q"), false));
        whenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QVERIFY(!Prompts::question(nullptr, QStringLiteral("t"), QStringLiteral("q"), true));
    }

    void integerInput()
    {
        whenModal([](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("转到行"));
            QCOMPARE(dialog->intMinimum(), 1);
            QCOMPARE(dialog->intMaximum(), 50);
            // Differs from the starting value 3, so the result must come from the dialog.
            dialog->setIntValue(17);
            dialog->accept();
        });
        int line = 0;
        QVERIFY(m_qt.getInteger(nullptr, QStringLiteral("转到行"), QStringLiteral("行号："), 3, 1, 50, &line));
        QCOMPARE(line, 17);
        whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        QVERIFY(!m_qt.getInteger(nullptr, QStringLiteral("转到行"), QStringLiteral("行号："), 3, 1, 50, &line));
        // A cancelled dialog leaves the caller's variable alone, so the 17 from the first call is
        // still there.
        QCOMPARE(line, 17);
    }

    void textInput()
    {
        whenModal([](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            // The dialog must open with the old name filled in.
            QCOMPARE(dialog->textValue(), QStringLiteral("a.txt"));
            dialog->setTextValue(QStringLiteral("b.txt"));
            dialog->accept();
        });
        QString name;
        QVERIFY(m_qt.getText(nullptr, QStringLiteral("重命名"), QStringLiteral("新名称："), QStringLiteral("a.txt"), &name));
        QCOMPARE(name, QStringLiteral("b.txt"));
    }

    void fileNames()
    {
        FixtureFolder folder;
        const QString file = folder.put(QStringLiteral("picked.txt"), "x");
        whenModal([&file](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("选择左侧文件"));
            dialog->selectFile(file);
            // QFileDialog declares accept() protected while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(m_qt.openFileName(nullptr, QStringLiteral("选择左侧文件"), folder.path(QString()), QString()), file);
        whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        // Cancelling gives an empty string, not the folder the dialog started in.
        QCOMPARE(m_qt.existingDirectory(nullptr, QStringLiteral("选择文件夹"), folder.path(QString())), QString());
    }
};

VX_GUI_TEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
