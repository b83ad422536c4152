/*
 * Asks an OK/Cancel question through the current Prompts and turns the index of the answer into a
 * bool.
 */
#include "duplicates/widgets/confirmbox.h"

#include "ui/common/prompts.h"

#include <QCoreApplication>

namespace vexalo::dupdetect {

bool confirmOkCancel(QWidget* parent, const QString& title, const QString& text, bool defaultOk)
{
    MessagePrompt prompt;
    prompt.icon = PromptIcon::Question;
    prompt.title = title;
    prompt.text = text;
    prompt.buttons = {{QCoreApplication::translate("vexalo::Prompts", "确定"), PromptButtonRole::Accept},
                      {QCoreApplication::translate("vexalo::Prompts", "取消"), PromptButtonRole::Reject}};
    // These are positions in buttons, 0 for OK and 1 for Cancel, as is the 0 compared below.
    prompt.defaultButton = defaultOk ? 0 : 1;
    prompt.escapeButton = 1;
    return Prompts::current().message(parent, prompt) == 0;
}

} // namespace vexalo::dupdetect
