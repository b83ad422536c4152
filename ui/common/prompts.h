#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QColor;
class QWidget;

namespace vexalo {

// Application: the program's own icon (an about box).
enum class PromptIcon { None, Information, Warning, Critical, Question, Application };

// What a button does; the box orders its buttons by role as the platform does.
enum class PromptButtonRole { Accept, Reject, Destructive, Action, Yes, No };

struct PromptButton {
    QString text;
    PromptButtonRole role = PromptButtonRole::Accept;
};

// A modal message box. Texts are plain text unless richText is set (links open in the browser).
struct MessagePrompt {
    PromptIcon icon = PromptIcon::Information;
    QString title;
    QString text;
    bool richText = false;
    QString informativeText;
    QVector<PromptButton> buttons;  // none: one "确定" button
    int defaultButton = 0;          // the button Return chooses
    int escapeButton = -1;          // what Esc and closing the box answer; -1: the last button
};

// The only way views show a modal prompt: message boxes, input of a number or a text, file and
// folder names. The Qt body shows Qt's dialogs; tests install a scripted one.
class Prompts {
public:
    virtual ~Prompts() = default;

    // The index (in prompt.buttons) of the button chosen.
    virtual int message(QWidget* parent, const MessagePrompt& prompt) = 0;
    // False when cancelled; *result is left alone then.
    virtual bool getInteger(QWidget* parent, const QString& title, const QString& label, int value, int minimum,
                            int maximum, int* result) = 0;
    virtual bool getText(QWidget* parent, const QString& title, const QString& label, const QString& text,
                         QString* result) = 0;
    // File and folder names; empty when cancelled. filter as QFileDialog takes it ("名称 (*.txt);;...").
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& directory) = 0;
    // A colour, starting at initial; an invalid colour when cancelled. Prompts without a colour
    // chooser cancel.
    virtual QColor color(QWidget* parent, const QString& title, const QColor& initial);

    // The prompts in force: the Qt body unless another was installed.
    static Prompts& current();
    // Puts prompts (not owned; null: the Qt body) in force and returns the one it replaces.
    static Prompts* install(Prompts* prompts);

    // Shorthands over current().message(): a box with one "确定" button.
    static void information(QWidget* parent, const QString& title, const QString& text);
    static void warning(QWidget* parent, const QString& title, const QString& text);
    // A question with "是" and "否" (Esc: "否"); true for "是".
    static bool question(QWidget* parent, const QString& title, const QString& text, bool defaultYes = true);

    // The index Esc answers in prompt: its escapeButton, else its last button.
    static int escapeIndex(const MessagePrompt& prompt);
    // The prompt as shown: with the "确定" button when it has none.
    static MessagePrompt completed(const MessagePrompt& prompt);
};

} // namespace vexalo
