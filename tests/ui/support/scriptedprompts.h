#pragma once

#include "ui/common/prompts.h"

#include <QColor>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vexalo::test {

// The texts of the OK and Cancel buttons of a box, in the language in force.
inline QString okButtonText()
{
    return QCoreApplication::translate("vexalo::Prompts", "确定");
}
inline QString cancelButtonText()
{
    return QCoreApplication::translate("vexalo::Prompts", "取消");
}

enum class PromptKind { Message, Integer, Text, OpenFile, OpenFiles, SaveFile, Directory, Color };

// One prompt as the code under test asked for it.
struct PromptRecord {
    PromptKind kind = PromptKind::Message;
    PromptIcon icon = PromptIcon::None;  // message only
    QString title;            // the title or caption
    QString text;             // message text, input label
    QString informativeText;  // message only
    QStringList buttons;      // message only: the button texts
    int defaultButton = -1;
    int escapeButton = -1;
    QString directory;  // file and folder prompts: the starting folder
    QString filter;
};

// Prompts that answer from a script, for tests. While one exists it is the prompts in force.
// An answer serves the first prompt whose title equals its title and whose text (or informative
// text, or for file prompts the starting folder) holds its fragment. A prompt no answer serves
// fails the test at once and is cancelled (a message box gets its Esc answer); an answer still
// unused when the object goes fails the test then. Any modal window that appears meanwhile did not
// come through Prompts: it is closed and fails the test.
class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // Message boxes: the button with this text.
    ScriptedPrompts& answer(const QString& title, const QString& fragment, const QString& buttonText);
    // Message boxes: Esc. Inputs and file prompts: cancelled.
    ScriptedPrompts& cancel(const QString& title, const QString& fragment = QString());
    ScriptedPrompts& answerInteger(const QString& title, const QString& fragment, int value);
    ScriptedPrompts& answerText(const QString& title, const QString& fragment, const QString& text);
    // File prompts (one name for a single-file prompt) and the folder prompt.
    ScriptedPrompts& answerFiles(const QString& title, const QStringList& paths, const QString& fragment = QString());
    // The colour prompt.
    ScriptedPrompts& answerColor(const QString& title, const QColor& color);

    const QVector<PromptRecord>& records() const { return m_records; }
    // Where failures go; by default QTest::qFail, so they fail the running test.
    void setFailureHandler(std::function<void(const QString&)> handler) { m_fail = std::move(handler); }

    int message(QWidget* parent, const MessagePrompt& prompt) override;
    bool getInteger(QWidget* parent, const QString& title, const QString& label, int value, int minimum, int maximum,
                    int* result) override;
    bool getText(QWidget* parent, const QString& title, const QString& label, const QString& text,
                 QString* result) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& directory,
                              const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QString& filter) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& directory) override;
    QColor color(QWidget* parent, const QString& title, const QColor& initial) override;

private:
    enum class AnswerKind { Button, Cancel, Integer, Text, Files, Color };
    struct Answer {
        AnswerKind kind = AnswerKind::Cancel;
        QString title;
        QString fragment;
        QString text;  // button text or input text
        int integer = 0;
        QStringList files;
        QColor color;
        bool used = false;
    };

    // The first unused answer that serves record; null (after a failure) when there is none.
    Answer* take(const PromptRecord& record);
    Answer* takeFiles(PromptKind kind, const QString& caption, const QString& directory, const QString& filter);
    Answer& add(AnswerKind kind, const QString& title, const QString& fragment);
    void fail(const QString& what);
    void closeForeignModal();
    static QString describe(const PromptRecord& record);

    QVector<Answer> m_answers;
    QVector<PromptRecord> m_records;
    std::function<void(const QString&)> m_fail;
    Prompts* m_previous = nullptr;
    QTimer m_watch;
};

} // namespace vexalo::test
