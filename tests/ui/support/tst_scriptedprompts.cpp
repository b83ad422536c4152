/*
 * Pins down ScriptedPrompts from the side of the code that asks: a slot scripts answers, asks
 * through Prompts::current() and then checks the returned value, the records and the failures
 * reported. Slots that expect failures first route them into m_failures with recordFailures, since
 * by default a failure goes to the running test. savePrompt supplies the three-button box used by
 * the message tests, where the returned number is the index of the button.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/common/qtprompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Builds a box whose results are 0 for 保存, 1 for 不保存 and 2 for 取消. Esc is mapped to 2, so a 2 in
// the tests means that the box was cancelled, by script or for want of a usable answer. The
// default button is not set here, and the first test reads it back as 0.
MessagePrompt savePrompt(const QString& informative)
{
    MessagePrompt p;
    p.icon = PromptIcon::Question;
    p.title = QStringLiteral("保存修改");
    p.text = QStringLiteral("以下文件已被修改，是否保存？");
    p.informativeText = informative;
    p.buttons = {{QStringLiteral("保存"), PromptButtonRole::Accept},
                 {QStringLiteral("不保存"), PromptButtonRole::Destructive},
                 {QStringLiteral("取消"), PromptButtonRole::Reject}};
    p.escapeButton = 2;
    return p;
}

} // namespace

// m_failures belongs to the test object and not to a slot's inner block, so a message sent by the
// destructor of a ScriptedPrompts can still be read after that object has gone.
class TestScriptedPrompts : public QObject {
    Q_OBJECT

    QStringList m_failures;

    // Call it before the prompt or scope end that is expected to fail; an earlier failure would
    // still go to the default handler and fail the test.
    void recordFailures(ScriptedPrompts& prompts)
    {
        prompts.setFailureHandler([this](const QString& what) { m_failures << what; });
    }

private slots:
    // QtTest calls init before each test function, so the failure counts start from zero.
    void init() { m_failures.clear(); }

    void answersByTitleAndFragment()
    {
        ScriptedPrompts prompts;
        // The answers are scripted in the opposite order to the prompts. The a.txt box passes over
        // the first entry, whose fragment it lacks, and takes the second, giving 0; the b.txt box
        // then gets 1.
        prompts.answer(QStringLiteral("保存修改"), QStringLiteral("右侧：b.txt"), QStringLiteral("不保存"))
            .answer(QStringLiteral("保存修改"), QStringLiteral("左侧：a.txt"), QStringLiteral("保存"));
        QCOMPARE(Prompts::current().message(nullptr, savePrompt(QStringLiteral("左侧：a.txt"))), 0);
        QCOMPARE(Prompts::current().message(nullptr, savePrompt(QStringLiteral("右侧：b.txt"))), 1);
        QCOMPARE(prompts.records().size(), 2);
        // Records stand in the order of asking, not of scripting, so the first one is the a.txt
        // box.
        const PromptRecord& first = prompts.records().first();
        QCOMPARE(first.kind, PromptKind::Message);
        QCOMPARE(first.title, QStringLiteral("保存修改"));
        QCOMPARE(first.informativeText, QStringLiteral("左侧：a.txt"));
        QCOMPARE(first.buttons, (QStringList{"保存", "不保存", "取消"}));
        QCOMPARE(first.defaultButton, 0);
        QCOMPARE(first.escapeButton, 2);
    }

    void sameAnswerTwiceNeedsTwoEntries()
    {
        ScriptedPrompts prompts;
        recordFailures(prompts);
        // With no fragment the title alone decides. The first box uses the entry up, so the second
        // finds none and gets its Esc answer 2 and one failure.
        prompts.answer(QStringLiteral("保存修改"), QString(), QStringLiteral("保存"));
        QCOMPARE(Prompts::current().message(nullptr, savePrompt(QString())), 0);
        QCOMPARE(Prompts::current().message(nullptr, savePrompt(QString())), 2);
        QCOMPARE(m_failures.size(), 1);
        QVERIFY(m_failures.first().startsWith(QLatin1String("unscripted prompt")));
    }

    void unscriptedPromptFailsAtOnceAndIsCancelled()
    {
        ScriptedPrompts prompts;
        recordFailures(prompts);
        QCOMPARE(Prompts::current().message(nullptr, savePrompt(QStringLiteral("左侧：a.txt"))), 2);
        QCOMPARE(m_failures.size(), 1);
        QVERIFY(m_failures.first().contains(QStringLiteral("左侧：a.txt")));
        // 7 differs from the initial value 1 passed to the prompt, so finding it afterwards shows
        // that a cancelled input leaves the result untouched.
        int value = 7;
        QVERIFY(!Prompts::current().getInteger(nullptr, QStringLiteral("转到行"), QStringLiteral("行号："), 1, 1, 9, &value));
        QCOMPARE(value, 7);
        QCOMPARE(Prompts::current().openFileName(nullptr, QStringLiteral("选择左侧文件"), QString(), QString()), QString());
        // One failure each for the box, the number and the file prompt. Prompts that no answer
        // serves are recorded too, hence three records.
        QCOMPARE(m_failures.size(), 3);
        QCOMPARE(prompts.records().size(), 3);
    }

    void wrongTitleOrFragmentDoesNotServe()
    {
        ScriptedPrompts prompts;
        recordFailures(prompts);
        // Titles must match whole: 保存 is just the beginning of 保存修改. The second entry has the
        // right title, but its fragment is not in the box, so neither serves.
        prompts.answer(QStringLiteral("保存"), QString(), QStringLiteral("保存"))
            .answer(QStringLiteral("保存修改"), QStringLiteral("右侧"), QStringLiteral("保存"));
        QCOMPARE(Prompts::current().message(nullptr, savePrompt(QStringLiteral("左侧：a.txt"))), 2);
        QCOMPARE(m_failures.size(), 1);
        prompts.setFailureHandler([](const QString&) {});  // the two unused answers
    }

    void unusedAnswerFailsAtScopeEnd()
    {
        {
            // The destructor makes the report, so the object lives in an inner block that ends
            // before the count is checked.
            ScriptedPrompts prompts;
            recordFailures(prompts);
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("左侧"), QStringLiteral("保存"));
            QVERIFY(m_failures.isEmpty());
        }
        QCOMPARE(m_failures.size(), 1);
        QVERIFY(m_failures.first().contains(QLatin1String("never used")));
    }

    void unknownButtonFails()
    {
        ScriptedPrompts prompts;
        recordFailures(prompts);
        // The entry matches the box but names a button that the box does not have, which is
        // reported differently from a prompt with no entry.
        prompts.answer(QStringLiteral("保存修改"), QString(), QStringLiteral("是"));
        QCOMPARE(Prompts::current().message(nullptr, savePrompt(QString())), 2);
        QCOMPARE(m_failures.size(), 1);
        QVERIFY(m_failures.first().contains(QLatin1String("no button")));
    }

    void cancelAnswersEscape()
    {
        ScriptedPrompts prompts;
        prompts.cancel(QStringLiteral("保存修改")).cancel(QStringLiteral("重命名"));
        QCOMPARE(Prompts::current().message(nullptr, savePrompt(QString())), 2);
        // The same variable is the initial text and the output, so "old" after the call shows that
        // nothing was written to it.
        QString text = QStringLiteral("old");
        QVERIFY(!Prompts::current().getText(nullptr, QStringLiteral("重命名"), QStringLiteral("新名称："), text, &text));
        QCOMPARE(text, QStringLiteral("old"));
    }

    void inputsAndFileNames()
    {
        ScriptedPrompts prompts;
        recordFailures(prompts);
        // Two entries share the title 转到行. The label "行号 (1-50)：" holds 行号, so the first one
        // serves with 42, and the entry with 100 waits for the last call. For the left file the
        // fragment /home is looked for in the starting folder /home/user.
        prompts.answerInteger(QStringLiteral("转到行"), QStringLiteral("行号"), 42)
            .answerText(QStringLiteral("重命名"), QString(), QStringLiteral("new.txt"))
            .answerFiles(QStringLiteral("选择左侧文件"), {QStringLiteral("/tmp/a.txt")}, QStringLiteral("/home"))
            .answerFiles(QStringLiteral("选择文件"), {QStringLiteral("/tmp/a"), QStringLiteral("/tmp/b")})
            .answerFiles(QStringLiteral("保存合并结果"), {QStringLiteral("/tmp/out.txt")})
            .answerFiles(QStringLiteral("选择文件夹"), {QStringLiteral("/tmp")})
            .answerInteger(QStringLiteral("转到行"), QString(), 100);
        Prompts& p = Prompts::current();
        int line = 0;
        QVERIFY(p.getInteger(nullptr, QStringLiteral("转到行"), QStringLiteral("行号 (1-50)："), 1, 1, 50, &line));
        QCOMPARE(line, 42);
        QString name;
        QVERIFY(p.getText(nullptr, QStringLiteral("重命名"), QStringLiteral("新名称："), QStringLiteral("a.txt"), &name));
        QCOMPARE(name, QStringLiteral("new.txt"));
        QCOMPARE(p.openFileName(nullptr, QStringLiteral("选择左侧文件"), QStringLiteral("/home/user"), QString()),
                 QStringLiteral("/tmp/a.txt"));
        QCOMPARE(p.openFileNames(nullptr, QStringLiteral("选择文件"), QString(), QStringLiteral("所有文件 (*)")),
                 (QStringList{"/tmp/a", "/tmp/b"}));
        QCOMPARE(p.saveFileName(nullptr, QStringLiteral("保存合并结果"), QStringLiteral("/tmp/mine.txt"), QString()),
                 QStringLiteral("/tmp/out.txt"));
        QCOMPARE(p.existingDirectory(nullptr, QStringLiteral("选择文件夹"), QString()), QStringLiteral("/tmp"));
        // Records count from 0 in calling order: number, text, open file, open files, save. For
        // the save prompt the directory field holds the whole path passed in, file name included.
        QCOMPARE(prompts.records().at(3).filter, QStringLiteral("所有文件 (*)"));
        QCOMPARE(prompts.records().at(4).directory, QStringLiteral("/tmp/mine.txt"));
        QVERIFY(m_failures.isEmpty());
        // An answer outside the allowed range is a fault of the test script.
        QVERIFY(!p.getInteger(nullptr, QStringLiteral("转到行"), QStringLiteral("行号"), 1, 1, 50, &line));
        QCOMPARE(m_failures.size(), 1);
    }

    void shorthands()
    {
        ThemeAndLanguage chinese(currentTheme(), QStringLiteral("zh_CN"));  // the button texts are scripted
        ScriptedPrompts prompts;
        prompts.answer(QStringLiteral("文件对比"), QStringLiteral("路径"), QStringLiteral("确定"))
            .answer(QStringLiteral("保存合并结果"), QStringLiteral("2 处"), QStringLiteral("否"))
            .answer(QStringLiteral("保存失败"), QString(), QStringLiteral("确定"));
        // The shorthands are static but go through the prompts in force, which is why the scripted
        // object can answer and record them.
        Prompts::information(nullptr, QStringLiteral("文件对比"), QStringLiteral("请填写左右两侧的文件路径。"));
        // The last argument makes 否 the default, which is index 1 of 是 and 否; Esc means 否 as well.
        QVERIFY(!Prompts::question(nullptr, QStringLiteral("保存合并结果"), QStringLiteral("仍有 2 处冲突"), false));
        Prompts::warning(nullptr, QStringLiteral("保存失败"), QStringLiteral("无法写入文件"));
        const auto& r = prompts.records();
        QCOMPARE(r.at(0).buttons, QStringList{"确定"});
        QCOMPARE(r.at(1).buttons, (QStringList{"是", "否"}));
        QCOMPARE(r.at(1).defaultButton, 1);
        QCOMPARE(r.at(1).escapeButton, 1);
    }

    void installsItselfAndRestores()
    {
        QVERIFY(dynamic_cast<QtPrompts*>(&Prompts::current()));
        {
            // Construction puts an object in force and destruction brings back the one before it,
            // so nested objects have to end in reverse order, as these blocks do.
            ScriptedPrompts outer;
            QCOMPARE(&Prompts::current(), static_cast<Prompts*>(&outer));
            {
                ScriptedPrompts inner;
                QCOMPARE(&Prompts::current(), static_cast<Prompts*>(&inner));
            }
            QCOMPARE(&Prompts::current(), static_cast<Prompts*>(&outer));
        }
        QVERIFY(dynamic_cast<QtPrompts*>(&Prompts::current()));
    }

    // A dialog shown past Prompts is closed and reported.
    void foreignModalIsClosedAndFails()
    {
        ScriptedPrompts prompts;
        recordFailures(prompts);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("直接弹出"), QStringLiteral("text"));
        // exec() runs an event loop of its own and nobody clicks the box, so it returns because
        // prompts closes the box from inside that loop.
        box.exec();
        QCOMPARE(m_failures.size(), 1);
        QVERIFY2(m_failures.first().contains(QLatin1String("QMessageBox")), qPrintable(m_failures.first()));
        QVERIFY(m_failures.first().contains(QStringLiteral("直接弹出")));
    }
};

VX_GUI_TEST_MAIN(TestScriptedPrompts)
#include "tst_scriptedprompts.moc"
