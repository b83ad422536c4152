#pragma once

#include <QObject>
#include <QStringList>

class QTextDocument;

namespace vexalo {

// The lines of a document, kept current from its contentsChange signal: each change re-reads
// only the blocks it touched. A change whose lines read the same as before (a format change) is
// no edit.
class DocumentLines : public QObject {
    Q_OBJECT
public:
    explicit DocumentLines(QTextDocument* document, QObject* parent = nullptr);

    const QStringList& lines() const { return m_lines; }
    // While suspended changes are not followed; reset() then says what the document holds.
    void setSuspended(bool on) { m_suspended = on; }
    void reset(const QStringList& lines);
    // Reads every block again.
    void rebuild();

signals:
    // Lines [first, first + removed) were replaced by [first, first + added).
    void linesEdited(int first, int removed, int added);

private:
    void onContentsChange(int position, int charsRemoved, int charsAdded);

    QTextDocument* m_document;
    QStringList m_lines;
    bool m_suspended = false;
};

} // namespace vexalo
