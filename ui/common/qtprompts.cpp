/*
 * Shows each prompt as a modal Qt dialog and translates the answer back into the terms of Prompts.
 * Message boxes take the longest path: the request is completed first, its icon and roles are
 * mapped to Qt's, and the clicked button is turned back into an index. The input and file methods
 * pass their arguments on to Qt's static dialog functions, which block until the user is done.
 */
#include "ui/common/qtprompts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

namespace vexalo {
namespace {

QMessageBox::Icon iconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None: return QMessageBox::NoIcon;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    // QMessageBox has no such icon; message() sets a pixmap itself for this case.
    case PromptIcon::Application: return QMessageBox::NoIcon;
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new icon is not handled.
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(PromptButtonRole role)
{
    switch (role) {
    case PromptButtonRole::Accept: return QMessageBox::AcceptRole;
    case PromptButtonRole::Reject: return QMessageBox::RejectRole;
    case PromptButtonRole::Destructive: return QMessageBox::DestructiveRole;
    case PromptButtonRole::Action: return QMessageBox::ActionRole;
    case PromptButtonRole::Yes: return QMessageBox::YesRole;
    case PromptButtonRole::No: return QMessageBox::NoRole;
    }
    return QMessageBox::AcceptRole;
}

} // namespace

int QtPrompts::message(QWidget* parent, const MessagePrompt& request)
{
    // Completing guarantees at least one button and both indices in range, which the lookups in
    // buttons below depend on.
    const MessagePrompt prompt = completed(request);
    QMessageBox box(parent);
    box.setIcon(iconOf(prompt.icon));
    if (prompt.icon == PromptIcon::Application) {
        const QIcon icon = box.windowIcon();
        // Uses the window icon at the size the current style gives to message box icons.
        box.setIconPixmap(icon.pixmap(box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box)));
    }
    box.setWindowTitle(prompt.title);
    // The format is set explicitly because Qt would otherwise guess it; plain text such as "<b>"
    // then appears as typed.
    box.setTextFormat(prompt.richText ? Qt::RichText : Qt::PlainText);
    if (prompt.richText)
        box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.setText(prompt.text);
    box.setInformativeText(prompt.informativeText);
    // Kept in the order of prompt.buttons, because the box arranges its buttons by role and its
    // layout says nothing about the caller's indices. The box owns the buttons, so these pointers
    // are valid only while it lives.
    QVector<QPushButton*> buttons;
    for (const PromptButton& b : prompt.buttons)
        buttons << box.addButton(b.text, roleOf(b.role));
    box.setDefaultButton(buttons[prompt.defaultButton]);
    box.setEscapeButton(buttons[prompt.escapeButton]);
    box.exec();
    const int chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    // Without a clicked button the lookup gives -1, and the answer falls back to the escape
    // button.
    return chosen >= 0 ? chosen : prompt.escapeButton;
}

bool QtPrompts::getInteger(QWidget* parent, const QString& title, const QString& label, int value, int minimum,
                           int maximum, int* result)
{
    bool ok = false;
    // The 1 is the step of the spin box. Whether the user accepted comes back only through ok,
    // since a cancelled dialog returns a number too.
    const int chosen = QInputDialog::getInt(parent, title, label, value, minimum, maximum, 1, &ok);
    if (ok)
        *result = chosen;
    return ok;
}

bool QtPrompts::getText(QWidget* parent, const QString& title, const QString& label, const QString& text,
                        QString* result)
{
    bool ok = false;
    const QString chosen = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    // ok, not the text, decides: an empty text that was accepted is still a result.
    if (ok)
        *result = chosen;
    return ok;
}

QString QtPrompts::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                const QString& filter)
{
    // Qt returns a null string on cancel, which meets the promise of an empty name.
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QStringList QtPrompts::openFileNames(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter);
}

QString QtPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString QtPrompts::existingDirectory(QWidget* parent, const QString& caption, const QString& directory)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

QColor QtPrompts::color(QWidget* parent, const QString& title, const QColor& initial)
{
    // getColor takes the initial colour before the parent, and returns an invalid colour on cancel
    // as Prompts expects.
    return QColorDialog::getColor(initial, parent, title);
}

} // namespace vexalo
