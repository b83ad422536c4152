#pragma once

#include "tests/ui/support/guitest.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <memory>

namespace vexalo::test {

// A text page over two paths, shown, with its deferred loading done.
inline std::unique_ptr<TextCompareWidget> openPage(const QString& left, const QString& right,
                                                   QSize size = QSize(1000, 560), TextCompareMode mode = TextCompareMode::Text,
                                                   Automation* office = nullptr)
{
    auto page = std::make_unique<TextCompareWidget>(left, right, nullptr, int(mode));
    page->setOfficeAutomation(office);
    QSignalSpy ready(page.get(), &TextCompareWidget::modificationChanged);
    showAndWait(page.get(), size);
    if (!ready.count())
        ready.wait(60000);
    return page;
}

// Types text at the start of a line of a pane, as an edit of the document.
inline void typeAt(SyncedPlainTextEdit* pane, int line, const QString& text, int column = 0)
{
    QTextCursor cursor(pane->document()->findBlockByNumber(line));
    cursor.setPosition(cursor.block().position() + column);
    cursor.insertText(text);
}

// Runs a program with arguments; its exit code, with standard output in *out when asked.
inline int runTool(const QString& program, const QStringList& arguments, QByteArray* out = nullptr,
                   const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The bytes iconv makes of UTF-8 text in an encoding.
inline QByteArray iconvBytes(const QByteArray& utf8, const QString& encoding)
{
    QByteArray out;
    runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), encoding},
            &out, utf8);
    return out;
}

} // namespace vexalo::test
