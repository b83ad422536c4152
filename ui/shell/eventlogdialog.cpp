/*
 * Shows the event log in a read-only window where it can be emptied or saved. The lines are copied
 * into the view once, in the constructor; clearLog empties both the view and the log, while
 * saveToFile writes the text of the view.
 */
#include "ui/shell/eventlogdialog.h"

#include "core/datasource/wholefile.h"
#include "ui/common/prompts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexalo {

QByteArray eventLogFileBytes(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // The text must hold bare line feeds, as toPlainText gives them: "a\r\n" would come out as
    // "a\r\r\n".
    bytes.replace("\n", "\r\n");
    return bytes;
}

// log is borrowed, not copied, and has to outlive the dialog.
EventLogDialog::EventLogDialog(QStringList* log, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_log(log)
{
    setWindowTitle(tr("事件日志"));
    resize(640, 460);

    auto* layout = new QVBoxLayout(this);
    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    QFont font(QStringLiteral("Consolas"), 9);
    font.setStyleHint(QFont::Monospace);
    m_view->setFont(font);
    m_view->setPlainText(m_log->join(QLatin1Char('\n')));
    layout->addWidget(m_view);

    auto* row = new QHBoxLayout;
    auto* clear = new QPushButton(tr("清空"), this);
    auto* save = new QPushButton(tr("保存到文件..."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    row->addWidget(clear);
    row->addWidget(save);
    row->addStretch(1);
    row->addWidget(buttons);
    layout->addLayout(row);

    connect(clear, &QPushButton::clicked, this, &EventLogDialog::clearLog);
    connect(save, &QPushButton::clicked, this, &EventLogDialog::saveToFile);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void EventLogDialog::clearLog()
{
    // Lines logged after the window opened go too, though the view never showed them.
    m_log->clear();
    m_view->clear();
}

void EventLogDialog::saveToFile()
{
    const QString path = Prompts::current().saveFileName(this, tr("保存日志"), QString(),
                                                         tr("日志文件 (*.log);;所有文件 (*)"));
    if (path.isEmpty())
        return;
    // As the log window promises: nothing is said, whether the file could be written or not.
    writeFileAtomically(path, eventLogFileBytes(m_view->toPlainText()));
}

} // namespace vexalo
