/*
 * Builds repeatable inputs from seeds, brings a text page to its first complete paint and reads
 * the peak memory of the process. Opening a page shows it, runs the event loop until the page
 * signals that it is ready, and repaints once more, so callers start from a loaded page. The
 * generators keep no state between calls; the temporary folder is the one thing shared. Widgets
 * and fonts need a QApplication, which must exist before they are used.
 */
#include "bench/ui/uibenchharness.h"

#include "bench/benchtext.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QWidget>

namespace uibench {

TextPair seededTextPair(int lines, int edits, quint32 seed)
{
    TextPair pair;
    pair.left = benchtext::seededLines(lines, seed);
    pair.right = benchtext::withEditedLines(pair.left, edits, seed + 1);
    return pair;
}

QByteArray seededBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray bytes;
    bytes.reserve(size);
    const QByteArray text = benchtext::seededLines(64, seed).join(QLatin1Char('\n')).toUtf8();
    while (bytes.size() < size) {
        // About one round in four adds 256 random bytes, the others up to 512 bytes of text from a
        // random start in its first half. Rounds overshoot the size, so the result is cut
        // afterwards: for 1000 bytes, two text pieces of 512 become 1000.
        if (rng.bounded(4) == 0) {
            for (int i = 0; i < 256; ++i)
                bytes.append(char(rng.bounded(256)));
        } else {
            bytes.append(text.mid(int(rng.bounded(text.size() / 2)), 512));
        }
    }
    bytes.truncate(size);
    return bytes;
}

MergeInputs seededMerge(int lines, int editsPerSide, quint32 seed)
{
    MergeInputs inputs;
    inputs.base = benchtext::seededLines(lines, seed);
    // Both sides start from the same base but use different seeds, so their edits differ.
    inputs.mine = benchtext::withEditedLines(inputs.base, editsPerSide, seed + 1);
    inputs.theirs = benchtext::withEditedLines(inputs.base, editsPerSide, seed + 2);
    return inputs;
}

QFont interfaceFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 10);
}

QFont paneFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void showAndPaint(QWidget* widget)
{
    widget->resize(1400, 900);
    widget->show();
    QCoreApplication::processEvents();
    widget->repaint();
}

void repaintNow(QWidget* widget)
{
    widget->repaint();
}

qint64 peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   20480 kB" loses its six-character label and the blanks, and the
        // first word, 20480, is the result.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void reportPeakMemory(benchmark::State& state)
{
    state.counters["peak_MiB"] = benchmark::Counter(double(peakMemoryKiB()) / 1024.0);
}

std::unique_ptr<vexalo::TextCompareWidget> openTextPage(const QString& left, const QString& right, int mode)
{
    auto page = std::make_unique<vexalo::TextCompareWidget>(left, right, nullptr, mode);
    bool ready = false;
    // Connected before the page is shown, so the signal can't be missed; the loop below has no
    // time limit and relies on it.
    const QMetaObject::Connection connection = QObject::connect(
        page.get(), &vexalo::TextCompareWidget::modificationChanged, page.get(), [&ready] { ready = true; });
    page->resize(1400, 900);
    showAndPaint(page.get());
    while (!ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The lambda writes to a local variable of this function, while the page lives on and may
    // signal again, so the connection must end before the return.
    QObject::disconnect(connection);
    repaintNow(page.get());
    return page;
}

} // namespace uibench
