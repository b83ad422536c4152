#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace vexalo {

// The event-log window: the lines as they were when it opened, emptied by "清空" (together with
// the log itself) and saved to a file as UTF-8 with CR LF line ends.
class EventLogDialog : public QDialog {
    Q_OBJECT
public:
    EventLogDialog(QStringList* log, QWidget* parent);

    QPlainTextEdit* view() const { return m_view; }

    void clearLog();
    void saveToFile();

private:
    QStringList* m_log;
    QPlainTextEdit* m_view = nullptr;
};

// The log text as the file holds it: UTF-8 without byte-order mark, every line feed a CR LF.
QByteArray eventLogFileBytes(const QString& text);

} // namespace vexalo
