#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vexalo {

// The preferences dialog: reads every value from the settings store when it opens and writes them
// all back on Save; Reset clears the store (keeping the recent lists and the shell values) and
// shows the defaults.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    void loadSettings();
    void saveSettings();
    void restoreDefaults();

    QTabWidget* tabs() const { return m_tabs; }

public slots:
    void onBrowseLeft();
    void onBrowseRight();

private:
    // A font box and the family the store held: a family that is not installed shows as a
    // substitute, and is written back as stored unless the user picked a font.
    struct FontField {
        QFontComboBox* box = nullptr;
        QString stored;
        bool picked = false;
    };

    void buildGeneralPage();
    void buildFilterPage();
    void buildColorPage();
    void buildTextPage();
    void buildDocumentPage();
    void buildFolderPage();
    void buildPathsPage();
    QWidget* addPage(const QString& title);
    QPushButton* makeColorButton(QWidget* page, const QString& text, const QString& key);
    void setColorButton(QPushButton* button, const QString& colorText);
    void chooseColor(QPushButton* button);
    QFontComboBox* makeFontBox(QWidget* page, FontField* field, const QString& initialFamily);
    void loadFont(FontField* field, const QString& family);
    QString fontToSave(const FontField& field) const;

    QTabWidget* m_tabs = nullptr;

    QComboBox* m_criteriaCombo = nullptr;
    QCheckBox* m_recursiveCheck = nullptr;
    QSpinBox* m_toleranceSpin = nullptr;
    QSpinBox* m_maxSessionsSpin = nullptr;
    QComboBox* m_languageCombo = nullptr;

    QLineEdit* m_includesEdit = nullptr;
    QLineEdit* m_excludesEdit = nullptr;

    QComboBox* m_themeCombo = nullptr;
    QPushButton* m_sameButton = nullptr;
    QPushButton* m_differentButton = nullptr;
    QPushButton* m_orphanLeftButton = nullptr;
    QPushButton* m_orphanRightButton = nullptr;

    QComboBox* m_algorithmCombo = nullptr;
    QCheckBox* m_ignoreWsCheck = nullptr;
    QCheckBox* m_ignoreLeCheck = nullptr;
    QSpinBox* m_tabSizeSpin = nullptr;
    FontField m_textFont;
    QSpinBox* m_textFontSizeSpin = nullptr;

    QComboBox* m_docModeCombo = nullptr;

    FontField m_folderFont;
    QSpinBox* m_folderFontSizeSpin = nullptr;

    QLineEdit* m_defaultLeftEdit = nullptr;
    QLineEdit* m_defaultRightEdit = nullptr;
};

} // namespace vexalo
