#pragma once

#include "core/diff/diffhunk.h"
#include "ui/text/syncedplaintextedit.h"

#include <QScrollBar>
#include <QStringList>
#include <QtTest>

namespace vexalo::test {

// A run of a diff: left lines [ls, le), right lines [rs, re).
inline DiffHunk makeRun(int ls, int le, int rs, int re, bool change = true)
{
    DiffHunk h;
    h.leftStart = ls;
    h.leftEnd = le;
    h.rightStart = rs;
    h.rightEnd = re;
    h.isChange = change;
    return h;
}

// Lines "line 0" … "line n-1".
inline QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// A shown pane of a fixed size holding the text.
inline void showPane(SyncedPlainTextEdit& pane, const QString& text, QSize size = QSize(500, 300))
{
    pane.setLineWrapMode(QTextEdit::NoWrap);
    pane.setPlainText(text);
    pane.resize(size);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
}

// The colour at the middle of a line of the viewport in a grab of the pane.
inline QColor colorOnLine(SyncedPlainTextEdit& pane, int line, int x = 200)
{
    const QImage image = pane.viewport()->grab().toImage();
    const int top = pane.blockTop(line) - pane.viewport()->y();
    const int h = pane.blockBottom(line) - pane.blockTop(line);
    return image.pixelColor(x, top + h / 2);
}

} // namespace vexalo::test
