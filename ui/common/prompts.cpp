/*
 * Keeps the one set of prompts in force and builds the shorthand boxes on top of it. Each
 * shorthand fills a MessagePrompt and hands it to current().message(), so an installed replacement
 * sees it too. The two helpers at the end settle button defaults for implementations.
 */
#include "ui/common/prompts.h"

#include "ui/common/qtprompts.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>

namespace vexalo {
namespace {

// Not owned: whoever installs prompts must keep them alive until they are replaced.
Prompts* installed = nullptr;

MessagePrompt box(PromptIcon icon, const QString& title, const QString& text)
{
    MessagePrompt prompt;
    prompt.icon = icon;
    prompt.title = title;
    prompt.text = text;
    return prompt;
}

} // namespace

Prompts& Prompts::current()
{
    static QtPrompts qt;
    return installed ? *installed : qt;
}

Prompts* Prompts::install(Prompts* prompts)
{
    Prompts* previous = installed;
    installed = prompts;
    return previous;
}

QColor Prompts::color(QWidget*, const QString&, const QColor&)
{
    // An invalid colour is the answer for a cancelled choice.
    return QColor();
}

void Prompts::information(QWidget* parent, const QString& title, const QString& text)
{
    current().message(parent, box(PromptIcon::Information, title, text));
}

void Prompts::warning(QWidget* parent, const QString& title, const QString& text)
{
    current().message(parent, box(PromptIcon::Warning, title, text));
}

bool Prompts::question(QWidget* parent, const QString& title, const QString& text, bool defaultYes)
{
    MessagePrompt prompt = box(PromptIcon::Question, title, text);
    prompt.buttons = {{QCoreApplication::translate("vexalo::Prompts", "是"), PromptButtonRole::Yes},
                      {QCoreApplication::translate("vexalo::Prompts", "否"), PromptButtonRole::No}};
    prompt.defaultButton = defaultYes ? 0 : 1;
    prompt.escapeButton = 1;
    // message() answers with an index, and "是" is at 0 whichever button is the default.
    return current().message(parent, prompt) == 0;
}

int Prompts::escapeIndex(const MessagePrompt& prompt)
{
    // An empty list counts as one button, since completed() adds one; the answer is then 0.
    const int count = std::max(1, int(prompt.buttons.size()));
    if (prompt.escapeButton >= 0 && prompt.escapeButton < count)
        return prompt.escapeButton;
    return count - 1;
}

MessagePrompt Prompts::completed(const MessagePrompt& prompt)
{
    MessagePrompt shown = prompt;
    if (shown.buttons.isEmpty())
        shown.buttons = {{QCoreApplication::translate("vexalo::Prompts", "确定"), PromptButtonRole::Accept}};
    if (shown.defaultButton < 0 || shown.defaultButton >= shown.buttons.size())
        shown.defaultButton = 0;
    // Resolved after the buttons are filled in: three buttons with -1 give 2.
    shown.escapeButton = escapeIndex(shown);
    return shown;
}

} // namespace vexalo
