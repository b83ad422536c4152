/*
 * Declares the Qt implementation of Prompts, which holds no state of its own, so a single shared
 * instance can serve every caller. Each call takes the parent widget for its dialog and returns
 * only after that dialog has closed.
 */
#pragma once

#include "ui/common/prompts.h"

namespace vexalo {

// Prompts through Qt's own dialogs: QMessageBox, QInputDialog, QFileDialog, QColorDialog.
class QtPrompts final : public Prompts {
public:
    // Also accepts a prompt without buttons, and returns 0 for the one added then.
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
    // Replaces the base version, which always cancels.
    QColor color(QWidget* parent, const QString& title, const QColor& initial) override;
};

} // namespace vexalo
