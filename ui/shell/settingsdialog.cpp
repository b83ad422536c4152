/*
 * Builds a tabbed dialog of preference widgets and moves values between them and the settings
 * store. The constructor builds the pages first and then calls loadSettings, which needs their
 * widgets to exist. Save runs saveSettings before the dialog closes; Reset changes the store at
 * once and loads the widgets again, so a later Cancel does not undo it. Colour buttons carry their
 * value in a dynamic property, and each font box has a FontField beside it that remembers the
 * stored family and whether the user picked another.
 */
#include "ui/shell/settingsdialog.h"

#include "platform/settingskeys.h"
#include "ui/common/prompts.h"
#include "ui/shell/recentsessions.h"
#include "ui/shell/settingscolors.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vexalo {
namespace {

const char* const colorKeyProperty = "colorKey";
// The colour a button stands for lives in this dynamic property; the style sheet only shows it,
// and saveSettings reads the property.
const char* const colorValueProperty = "colorValue";

// The cast is unchecked, so it holds only for pages made by addPage, which installs a QFormLayout.
QFormLayout* formOf(QWidget* page)
{
    return static_cast<QFormLayout*>(page->layout());
}

QLabel* noteLabel(QWidget* page, const QString& text)
{
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #888; font-size: 11px;"));
    return label;
}

QSpinBox* spinBox(QWidget* page, const char* name, int minimum, int maximum, const QString& suffix = QString())
{
    auto* spin = new QSpinBox(page);
    spin->setObjectName(QLatin1String(name));
    // The range also limits later setValue calls: a stored value beyond it is shown as the nearer
    // end, and a Save then writes that end back.
    spin->setRange(minimum, maximum);
    spin->setSuffix(suffix);
    return spin;
}

// The boxes made here are loaded and saved by index, so the order of items is part of the stored
// format. Putting a new item anywhere but at the end would change what the numbers already stored
// mean.
QComboBox* comboBox(QWidget* page, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(page);
    combo->setObjectName(QLatin1String(name));
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items[i], i);
    return combo;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Vexalo 设置"));
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(680, 560);
    resize(780, 660);

    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, Qt::Horizontal, this);
    layout->addWidget(buttons);

    // These calls come before loadSettings, which uses the widgets without null checks. Their
    // order is the order of the tabs.
    buildGeneralPage();
    buildFilterPage();
    buildColorPage();
    buildTextPage();
    buildDocumentPage();
    buildFolderPage();
    buildPathsPage();

    // The values are written before accept, so code that runs on the dialog's accepted signal
    // already finds them in the store.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        saveSettings();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The Reset button triggers neither accepted nor rejected, so it is connected on its own, and
    // the dialog stays open after it.
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &SettingsDialog::restoreDefaults);

    loadSettings();
}

QWidget* SettingsDialog::addPage(const QString& title)
{
    auto* page = new QWidget(m_tabs);
    // A layout constructed with the page as its parent becomes that page's layout, which is what
    // formOf fetches.
    new QFormLayout(page);
    m_tabs->addTab(page, title);
    return page;
}

void SettingsDialog::buildGeneralPage()
{
    QWidget* page = addPage(tr("常规"));
    QFormLayout* form = formOf(page);
    form->setSpacing(10);

    m_criteriaCombo = comboBox(page, "criteriaCombo",
                               {tr("时间 + 大小（快速）"), tr("CRC 校验"), tr("二进制精确比对"), tr("规则模式（文本）")});
    form->addRow(tr("默认比较准则:"), m_criteriaCombo);

    m_recursiveCheck = new QCheckBox(tr("递归子目录"), page);
    m_recursiveCheck->setObjectName(QStringLiteral("recursiveCheck"));
    form->addRow(m_recursiveCheck);

    m_toleranceSpin = spinBox(page, "toleranceSpin", 0, 60000, tr(" 毫秒"));
    m_toleranceSpin->setToolTip(tr("文件修改时间容差，默认允许 1 秒"));
    form->addRow(tr("时间容差:"), m_toleranceSpin);

    m_maxSessionsSpin = spinBox(page, "maxSessionsSpin", 5, 200, tr(" 项"));
    // Only a start value: loadSettings replaces it at the end of the constructor.
    m_maxSessionsSpin->setValue(settingkeys::recentMaxSessions.fallback);
    m_maxSessionsSpin->setToolTip(tr("欢迎页「最近会话」最多保存与显示的条数（默认 32）"));
    form->addRow(tr("最近会话条数:"), m_maxSessionsSpin);

    m_languageCombo = new QComboBox(page);
    m_languageCombo->setObjectName(QStringLiteral("languageCombo"));
    // The code in the item data is what gets stored, not the index, so these entries can be
    // reordered. A new language needs its code here for loadSettings to find it.
    m_languageCombo->addItem(tr("简体中文"), QStringLiteral("zh_CN"));
    m_languageCombo->addItem(tr("English"), QStringLiteral("en"));
    m_languageCombo->setToolTip(tr("界面语言，切换后需重启应用生效"));
    form->addRow(tr("界面语言:"), m_languageCombo);

    form->addRow(noteLabel(page, tr("切换语言后需要重启 Vexalo 才能生效。")));
}

void SettingsDialog::buildFilterPage()
{
    QWidget* page = addPage(tr("过滤器"));
    QFormLayout* form = formOf(page);

    m_includesEdit = new QLineEdit(page);
    m_includesEdit->setObjectName(QStringLiteral("includesEdit"));
    m_includesEdit->setPlaceholderText(tr("*.js;*.ts;*.json"));
    form->addRow(tr("包含模式:"), m_includesEdit);

    m_excludesEdit = new QLineEdit(page);
    m_excludesEdit->setObjectName(QStringLiteral("excludesEdit"));
    m_excludesEdit->setPlaceholderText(tr("!node_modules;!.git"));
    form->addRow(tr("排除模式:"), m_excludesEdit);

    form->addRow(noteLabel(page, tr("提示：分号分隔多个 glob 模式，! 开头表示排除")));
}

void SettingsDialog::buildColorPage()
{
    QWidget* page = addPage(tr("颜色主题"));
    QFormLayout* form = formOf(page);

    m_themeCombo = comboBox(page, "themeCombo", {tr("浅色"), tr("深色"), tr("跟随系统")});
    form->addRow(tr("主题模式:"), m_themeCombo);

    form->addRow(new QLabel(tr("差异颜色（点击按钮自定义）"), page));
    m_sameButton = makeColorButton(page, tr("相同"), settingkeys::diffSame.key());
    form->addRow(tr("相同:"), m_sameButton);
    m_differentButton = makeColorButton(page, tr("不同"), settingkeys::diffDifferent.key());
    form->addRow(tr("不同:"), m_differentButton);
    m_orphanLeftButton = makeColorButton(page, tr("仅左"), settingkeys::diffOrphanLeft.key());
    form->addRow(tr("仅左侧有:"), m_orphanLeftButton);
    m_orphanRightButton = makeColorButton(page, tr("仅右"), settingkeys::diffOrphanRight.key());
    form->addRow(tr("仅右侧有:"), m_orphanRightButton);
}

void SettingsDialog::buildTextPage()
{
    QWidget* page = addPage(tr("文本对比"));
    QFormLayout* form = formOf(page);

    m_algorithmCombo = comboBox(page, "algorithmCombo", {tr("Myers（精确）"), tr("Patience（智能长文件）")});
    form->addRow(tr("默认算法:"), m_algorithmCombo);

    m_ignoreWsCheck = new QCheckBox(tr("忽略空白差异"), page);
    m_ignoreWsCheck->setObjectName(QStringLiteral("ignoreWsCheck"));
    form->addRow(m_ignoreWsCheck);
    m_ignoreLeCheck = new QCheckBox(tr("忽略行尾（CR/LF）"), page);
    m_ignoreLeCheck->setObjectName(QStringLiteral("ignoreLeCheck"));
    form->addRow(m_ignoreLeCheck);

    m_tabSizeSpin = spinBox(page, "tabSizeSpin", 2, 8);
    m_tabSizeSpin->setValue(settingkeys::textTabSize.fallback);
    form->addRow(tr("Tab 宽度:"), m_tabSizeSpin);

    // makeFontBox sets m_textFont.box, so the line that names the box has to come after it.
    form->addRow(tr("比较内容字体:"), makeFontBox(page, &m_textFont, settingkeys::textFontFamily.defaultText()));
    m_textFont.box->setObjectName(QStringLiteral("textFontCombo"));

    m_textFontSizeSpin = spinBox(page, "textFontSizeSpin", 9, 40, tr(" px"));
    m_textFontSizeSpin->setValue(settingkeys::textFontSize.fallback);
    form->addRow(tr("字号:"), m_textFontSizeSpin);
}

void SettingsDialog::buildDocumentPage()
{
    QWidget* page = addPage(tr("文档对比"));
    QFormLayout* form = formOf(page);

    m_docModeCombo = comboBox(page, "docModeCombo", {tr("提取文本比较（内置，只读）"), tr("使用 Word / WPS 原生比较")});
    m_docModeCombo->setToolTip(tr("打开 Word 文档时的默认比较方式"));
    form->addRow(tr("Word 文档比较方式:"), m_docModeCombo);

    form->addRow(noteLabel(page, tr("未安装 Word / WPS 时自动使用提取文本比较；PDF 始终使用提取文本比较。")));
}

void SettingsDialog::buildFolderPage()
{
    QWidget* page = addPage(tr("目录对比"));
    QFormLayout* form = formOf(page);

    form->addRow(tr("列表字体:"), makeFontBox(page, &m_folderFont, settingkeys::folderFontFamily.defaultText()));
    m_folderFont.box->setObjectName(QStringLiteral("folderFontCombo"));

    m_folderFontSizeSpin = spinBox(page, "folderFontSizeSpin", 9, 40, tr(" px"));
    m_folderFontSizeSpin->setValue(settingkeys::folderFontSize.fallback);
    form->addRow(tr("列表字号:"), m_folderFontSizeSpin);
}

void SettingsDialog::buildPathsPage()
{
    QWidget* page = addPage(tr("默认路径"));
    QFormLayout* form = formOf(page);

    // Builds one form row from a line edit and a browse button, wrapped in a widget because a form
    // row takes a single field. The edit is handed back through the double pointer, which sets the
    // member that loadSettings and the browse slot use later.
    const auto pathRow = [this, page](QLineEdit** edit, const char* name, void (SettingsDialog::*browse)()) {
        auto* row = new QWidget(page);
        auto* rowLayout = new QHBoxLayout(row);
        // The wrapper's default margins would set this edit in from the fields of other rows.
        rowLayout->setContentsMargins(0, 0, 0, 0);
        *edit = new QLineEdit(row);
        (*edit)->setObjectName(QLatin1String(name));
        // The stretch of 1 gives spare width to the edit, while the button keeps its own size.
        rowLayout->addWidget(*edit, 1);
        auto* button = new QPushButton(tr("浏览"), row);
        rowLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, browse);
        return row;
    };
    form->addRow(tr("左侧默认路径:"), pathRow(&m_defaultLeftEdit, "defaultLeftEdit", &SettingsDialog::onBrowseLeft));
    form->addRow(tr("右侧默认路径:"), pathRow(&m_defaultRightEdit, "defaultRightEdit", &SettingsDialog::onBrowseRight));
}

// The new button has no colour value yet; loadSettings gives it one through setColorButton.
QPushButton* SettingsDialog::makeColorButton(QWidget* page, const QString& text, const QString& key)
{
    auto* button = new QPushButton(text, page);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty(colorKeyProperty, key);
    connect(button, &QPushButton::clicked, this, [this, button] { chooseColor(button); });
    return button;
}

// Normalizes once and uses the result for both style and property, so what is shown and what is
// saved agree. An empty stored text becomes "#ffc107" here, and the next Save writes that in place
// of the empty one.
void SettingsDialog::setColorButton(QPushButton* button, const QString& colorText)
{
    if (!button)
        return;
    const QString name = normalizedColorName(colorText);
    button->setStyleSheet(colorButtonStyleSheet(name));
    button->setProperty(colorValueProperty, name);
}

void SettingsDialog::chooseColor(QPushButton* button)
{
    // A property that was never set reads as an empty string, so the picker then starts from the
    // fallback.
    QString start = button->property(colorValueProperty).toString();
    if (start.isEmpty())
        start = fallbackButtonColor();
    const QColor chosen = Prompts::current().color(this, tr("选择颜色"), QColor(start));
    // An invalid colour, which is how Qt's colour dialog reports a cancel, leaves the button as it
    // was. A valid one changes only the button; the store follows on Save.
    if (chosen.isValid())
        setColorButton(button, chosen.name());
}

QFontComboBox* SettingsDialog::makeFontBox(QWidget* page, FontField* field, const QString& initialFamily)
{
    field->box = new QFontComboBox(page);
    // Set before the signal is connected, so that the starting family does not count as the user's
    // pick.
    field->box->setCurrentFont(QFont(initialFamily));
    field->stored = initialFamily;
    // The handler keeps the pointer to the field, so the field has to stay at one address while
    // the box can emit signals. Both callers pass a member of the dialog.
    connect(field->box, &QFontComboBox::currentFontChanged, this, [field] { field->picked = true; });
    return field->box;
}

void SettingsDialog::loadFont(FontField* field, const QString& family)
{
    // The blocker keeps this change from reaching the handler that sets picked, since it comes
    // from the store and not from the user.
    const QSignalBlocker block(field->box);
    field->box->setCurrentFont(QFont(family));
    field->stored = family;
    // Also forgets a pick made before a Reset, so the family just loaded is the one written back.
    field->picked = false;
}

// With "Foo" stored but not installed, the box shows some other family; an untouched field still
// yields "Foo", a picked one yields the family in the box.
QString SettingsDialog::fontToSave(const FontField& field) const
{
    return field.picked ? field.box->currentFont().family() : field.stored;
}

// Runs at the end of the constructor and again after a reset; edits not yet saved are overwritten.
void SettingsDialog::loadSettings()
{
    using namespace settingkeys;
    const QSettings s = openSettings();

    m_criteriaCombo->setCurrentIndex(criteriaDefault.read(s));
    m_recursiveCheck->setChecked(criteriaRecursive.read(s));
    m_toleranceSpin->setValue(criteriaTimeTolerance.read(s));
    // The value passes through clampRecentSessionLimit first, and the box's own range of 5 to 200
    // applies after it.
    m_maxSessionsSpin->setValue(clampRecentSessionLimit(recentMaxSessions.read(s)));
    const QString language = resolveUiLanguage(uiLanguage.read(s), QLocale::system().name());
    // findData returns -1 for a language that is not in the list; max turns this into 0, the first
    // entry, so that saving always has a code to write.
    m_languageCombo->setCurrentIndex(std::max(0, m_languageCombo->findData(language)));
    m_includesEdit->setText(filterIncludes.read(s));
    m_excludesEdit->setText(filterExcludes.read(s));
    m_themeCombo->setCurrentIndex(themeMode.read(s));
    setColorButton(m_sameButton, diffSame.read(s));
    setColorButton(m_differentButton, diffDifferent.read(s));
    setColorButton(m_orphanLeftButton, diffOrphanLeft.read(s));
    setColorButton(m_orphanRightButton, diffOrphanRight.read(s));
    m_algorithmCombo->setCurrentIndex(textAlgorithm.read(s));
    m_ignoreWsCheck->setChecked(textIgnoreWhitespace.read(s));
    m_ignoreLeCheck->setChecked(textIgnoreLineEndings.read(s));
    m_tabSizeSpin->setValue(textTabSize.read(s));
    loadFont(&m_textFont, textFontFamily.read(s));
    m_textFontSizeSpin->setValue(textFontSize.read(s));
    // The box has entries 0 and 1 only. A stored 7 becomes 1 and a stored -3 becomes 0, where the
    // raw number would leave no entry selected.
    m_docModeCombo->setCurrentIndex(std::clamp(docCompareMode.read(s), 0, 1));
    loadFont(&m_folderFont, folderFontFamily.read(s));
    m_folderFontSizeSpin->setValue(folderFontSize.read(s));
    m_defaultLeftEdit->setText(pathsDefaultLeft.read(s));
    m_defaultRightEdit->setText(pathsDefaultRight.read(s));
}

// Writes each value whether it was changed or not, so a number limited or a colour normalized
// while loading replaces the stored one. A new setting needs a line both here and in loadSettings.
void SettingsDialog::saveSettings()
{
    using namespace settingkeys;
    QSettings s = openSettings();
    // Gives the normalized name left by setColorButton, not a colour parsed back from the style
    // sheet.
    const auto colorOf = [](const QPushButton* b) { return b->property(colorValueProperty).toString(); };

    criteriaDefault.write(s, m_criteriaCombo->currentIndex());
    criteriaRecursive.write(s, m_recursiveCheck->isChecked());
    criteriaTimeTolerance.write(s, m_toleranceSpin->value());
    recentMaxSessions.write(s, m_maxSessionsSpin->value());
    uiLanguage.write(s, m_languageCombo->currentData().toString());
    filterIncludes.write(s, m_includesEdit->text());
    filterExcludes.write(s, m_excludesEdit->text());
    themeMode.write(s, m_themeCombo->currentIndex());
    diffSame.write(s, colorOf(m_sameButton));
    diffDifferent.write(s, colorOf(m_differentButton));
    diffOrphanLeft.write(s, colorOf(m_orphanLeftButton));
    diffOrphanRight.write(s, colorOf(m_orphanRightButton));
    textAlgorithm.write(s, m_algorithmCombo->currentIndex());
    textIgnoreWhitespace.write(s, m_ignoreWsCheck->isChecked());
    textIgnoreLineEndings.write(s, m_ignoreLeCheck->isChecked());
    textTabSize.write(s, m_tabSizeSpin->value());
    textFontFamily.write(s, fontToSave(m_textFont));
    textFontSize.write(s, m_textFontSizeSpin->value());
    docCompareMode.write(s, m_docModeCombo->currentIndex());
    folderFontFamily.write(s, fontToSave(m_folderFont));
    folderFontSize.write(s, m_folderFontSizeSpin->value());
    pathsDefaultLeft.write(s, m_defaultLeftEdit->text());
    pathsDefaultRight.write(s, m_defaultRightEdit->text());
}

// Copies the entries to keep, clears the whole store, puts the copies back and reloads the
// widgets. It acts on the store directly, without waiting for Save.
void SettingsDialog::restoreDefaults()
{
    using namespace settingkeys;
    QSettings s = openSettings();
    // What survives the reset: the recent lists and the values shared with the Explorer extension
    // and the version-control adaptor.
    QVariantMap kept;
    // The contains test keeps a list that was never stored from being written back as an invalid
    // value.
    for (const SettingName& name : {recentSessions, recentFolders, recentFiles}) {
        if (s.contains(name.key()))
            kept.insert(name.key(), s.value(name.key()));
    }
    // Inside a group, allKeys returns names relative to it, nested ones included: for group "g",
    // the entry "g/a/b" comes back as "a/b". The group name is put in front again so that the copy
    // can be restored from outside the group.
    s.beginGroup(shellGroup.key());
    for (const QString& key : s.allKeys())
        kept.insert(shellGroup.key() + QLatin1Char('/') + key, s.value(key));
    // The group must be closed before the restore, or setValue would put its name in front of keys
    // that already carry it.
    s.endGroup();

    s.clear();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        s.setValue(it.key(), it.value());
    // Writes the changes out before loadSettings, which opens the store through a QSettings object
    // of its own.
    s.sync();
    loadSettings();
}

// Browsing starts in the process's current directory, not at the path in the edit. An empty result
// keeps the edit's text, and a chosen folder reaches the store only on Save.
void SettingsDialog::onBrowseLeft()
{
    const QString dir = Prompts::current().existingDirectory(this, tr("选择默认左侧路径"), QDir::currentPath());
    if (!dir.isEmpty())
        m_defaultLeftEdit->setText(dir);
}

void SettingsDialog::onBrowseRight()
{
    const QString dir = Prompts::current().existingDirectory(this, tr("选择默认右侧路径"), QDir::currentPath());
    if (!dir.isEmpty())
        m_defaultRightEdit->setText(dir);
}

} // namespace vexalo
