/*
 * Answers prompts from a script instead of showing them. A test queues answers by title and
 * fragment; each prompt method builds a PromptRecord, has take() log it and pick a matching
 * answer, then turns that answer into its return value. A prompt with no match or an unusable
 * answer is reported through fail() and returns as if cancelled. A timer meanwhile closes modal
 * windows opened by other means.
 */
#include "tests/ui/support/scriptedprompts.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

namespace vexalo::test {

ScriptedPrompts::ScriptedPrompts()
    : m_fail([](const QString& what) { QTest::qFail(qPrintable(what), __FILE__, __LINE__); })
{
    m_previous = Prompts::install(this);
    m_watch.setInterval(20);
    // The timer also ticks inside a modal window's own event loop, so closeForeignModal() runs
    // even while the test is blocked in exec(). The connection ends with the timer, which is a
    // member.
    QObject::connect(&m_watch, &QTimer::timeout, [this] { closeForeignModal(); });
    m_watch.start();
}

// Puts the previous prompts back, then reports each answer that no prompt took, so a test fails
// when an expected prompt never came.
ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::install(m_previous);
    for (const Answer& a : m_answers) {
        if (!a.used)
            fail(QStringLiteral("scripted answer never used: \"%1\" / \"%2\"").arg(a.title, a.fragment));
    }
}

// The reference points into m_answers, so callers set the value at once, before another append can
// move the elements.
ScriptedPrompts::Answer& ScriptedPrompts::add(AnswerKind kind, const QString& title, const QString& fragment)
{
    Answer a;
    a.kind = kind;
    a.title = title;
    a.fragment = fragment;
    m_answers.append(a);
    return m_answers.last();
}

ScriptedPrompts& ScriptedPrompts::answer(const QString& title, const QString& fragment, const QString& buttonText)
{
    add(AnswerKind::Button, title, fragment).text = buttonText;
    return *this;
}

ScriptedPrompts& ScriptedPrompts::cancel(const QString& title, const QString& fragment)
{
    add(AnswerKind::Cancel, title, fragment);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerInteger(const QString& title, const QString& fragment, int value)
{
    add(AnswerKind::Integer, title, fragment).integer = value;
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerText(const QString& title, const QString& fragment, const QString& text)
{
    add(AnswerKind::Text, title, fragment).text = text;
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerFiles(const QString& title, const QStringList& paths, const QString& fragment)
{
    add(AnswerKind::Files, title, fragment).files = paths;
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerColor(const QString& title, const QColor& color)
{
    add(AnswerKind::Color, title, QString()).color = color;
    return *this;
}

// Gives one line for failure messages, such as "Delete": Remove a.txt? [Yes | No]. Title and text
// go through one arg() call, so a %2 inside the title is not taken for a placeholder.
QString ScriptedPrompts::describe(const PromptRecord& record)
{
    QString text = QStringLiteral("\"%1\": %2").arg(record.title, record.text);
    if (!record.informativeText.isEmpty())
        text += QLatin1Char(' ') + record.informativeText;
    if (!record.buttons.isEmpty())
        text += QStringLiteral(" [%1]").arg(record.buttons.join(QStringLiteral(" | ")));
    return text;
}

// Records the prompt even when nothing matches, then takes the first unused answer in script order
// that fits. An answer serves once, so the same prompt shown twice needs two. The title must be
// equal, but an empty fragment accepts any text, so more specific answers must be queued before
// it. Null means the failure is already reported.
ScriptedPrompts::Answer* ScriptedPrompts::take(const PromptRecord& record)
{
    m_records.append(record);
    const auto fits = [&record](AnswerKind kind) {
        switch (record.kind) {
        case PromptKind::Message: return kind == AnswerKind::Button || kind == AnswerKind::Cancel;
        case PromptKind::Integer: return kind == AnswerKind::Integer || kind == AnswerKind::Cancel;
        case PromptKind::Text: return kind == AnswerKind::Text || kind == AnswerKind::Cancel;
        case PromptKind::Color: return kind == AnswerKind::Color || kind == AnswerKind::Cancel;
        default: return kind == AnswerKind::Files || kind == AnswerKind::Cancel;
        }
    };
    for (Answer& a : m_answers) {
        if (a.used || a.title != record.title || !fits(a.kind))
            continue;
        // File prompts leave the text empty, so for them the fragment is looked for in the
        // directory.
        if (!a.fragment.isEmpty() && !record.text.contains(a.fragment) && !record.informativeText.contains(a.fragment) &&
            !record.directory.contains(a.fragment))
            continue;
        a.used = true;
        return &a;
    }
    fail(QStringLiteral("unscripted prompt ") + describe(record));
    return nullptr;
}

void ScriptedPrompts::fail(const QString& what)
{
    m_fail(what);
}

void ScriptedPrompts::closeForeignModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // Reported before closing, since closing may destroy the window. Left open, it would keep
    // exec() from returning and hang the test.
    fail(QStringLiteral("a modal window that did not come through Prompts: %1 \"%2\"")
             .arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle()));
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

int ScriptedPrompts::message(QWidget*, const MessagePrompt& request)
{
    // The buttons and the escape button both come from the completed prompt, so the recorded list
    // and the returned index agree.
    const MessagePrompt prompt = Prompts::completed(request);
    PromptRecord record;
    record.kind = PromptKind::Message;
    record.icon = prompt.icon;
    record.title = prompt.title;
    record.text = prompt.text;
    record.informativeText = prompt.informativeText;
    for (const PromptButton& b : prompt.buttons)
        record.buttons << b.text;
    record.defaultButton = prompt.defaultButton;
    record.escapeButton = prompt.escapeButton;
    const Answer* a = take(record);
    if (!a || a->kind == AnswerKind::Cancel)
        return prompt.escapeButton;
    // The answer must equal a button's whole text. With Save, Discard and Cancel, the answer
    // Discard returns 1.
    const int index = record.buttons.indexOf(a->text);
    if (index < 0) {
        fail(QStringLiteral("no button \"%1\" in prompt ").arg(a->text) + describe(record));
        return prompt.escapeButton;
    }
    return index;
}

bool ScriptedPrompts::getInteger(QWidget*, const QString& title, const QString& label, int, int minimum, int maximum,
                                 int* result)
{
    PromptRecord record;
    record.kind = PromptKind::Integer;
    record.title = title;
    record.text = label;
    const Answer* a = take(record);
    if (!a || a->kind == AnswerKind::Cancel)
        return false;
    // Both ends are allowed: for 1..10 the answer 10 passes, while 11 is reported and leaves
    // result unchanged.
    if (a->integer < minimum || a->integer > maximum) {
        fail(QStringLiteral("answer %1 outside %2..%3 for ").arg(a->integer).arg(minimum).arg(maximum) + describe(record));
        return false;
    }
    *result = a->integer;
    return true;
}

bool ScriptedPrompts::getText(QWidget*, const QString& title, const QString& label, const QString&, QString* result)
{
    PromptRecord record;
    record.kind = PromptKind::Text;
    record.title = title;
    record.text = label;
    const Answer* a = take(record);
    if (!a || a->kind == AnswerKind::Cancel)
        return false;
    *result = a->text;
    return true;
}

ScriptedPrompts::Answer* ScriptedPrompts::takeFiles(PromptKind kind, const QString& caption, const QString& directory,
                                                    const QString& filter)
{
    PromptRecord record;
    record.kind = kind;
    record.title = caption;
    record.directory = directory;
    record.filter = filter;
    Answer* a = take(record);
    if (!a || a->kind == AnswerKind::Cancel)
        return nullptr;
    // OpenFiles may be answered with no name or several. The other kinds need exactly one, which
    // lets their callers use files.first() on a non-null answer.
    if (kind != PromptKind::OpenFiles && a->files.size() != 1) {
        fail(QStringLiteral("a single-name prompt answered with %1 names: ").arg(a->files.size()) + describe(record));
        return nullptr;
    }
    return a;
}

QString ScriptedPrompts::openFileName(QWidget*, const QString& caption, const QString& directory, const QString& filter)
{
    const Answer* a = takeFiles(PromptKind::OpenFile, caption, directory, filter);
    return a ? a->files.first() : QString();
}

QStringList ScriptedPrompts::openFileNames(QWidget*, const QString& caption, const QString& directory,
                                           const QString& filter)
{
    const Answer* a = takeFiles(PromptKind::OpenFiles, caption, directory, filter);
    return a ? a->files : QStringList();
}

QString ScriptedPrompts::saveFileName(QWidget*, const QString& caption, const QString& directory, const QString& filter)
{
    const Answer* a = takeFiles(PromptKind::SaveFile, caption, directory, filter);
    return a ? a->files.first() : QString();
}

QString ScriptedPrompts::existingDirectory(QWidget*, const QString& caption, const QString& directory)
{
    const Answer* a = takeFiles(PromptKind::Directory, caption, directory, QString());
    return a ? a->files.first() : QString();
}

QColor ScriptedPrompts::color(QWidget*, const QString& title, const QColor& initial)
{
    PromptRecord record;
    record.kind = PromptKind::Color;
    record.title = title;
    // The starting colour serves as the text, #ff0000 for red, so failure messages show it and a
    // cancel fragment can match it.
    record.text = initial.name();
    const Answer* a = take(record);
    if (!a || a->kind == AnswerKind::Cancel)
        return QColor();
    return a->color;
}

} // namespace vexalo::test
