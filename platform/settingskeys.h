#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// The keys of the per-user settings store and the values their readers take when a key is absent.
// Every reader and writer of the store names its keys from here.

namespace vexalo {

// The per-user store ("Vexalo", "Vexalo"), opened afresh by every access.
inline QSettings openSettings()
{
    return QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
}

// A key whose readers need no default (byte arrays, lists, values that are absent or set).
struct SettingName {
    const char* name;
    QString key() const { return QString::fromLatin1(name); }
};

// A key holding a bool or an int.
template <typename T>
struct ValueSetting {
    const char* name;
    T fallback;
    QString key() const { return QString::fromLatin1(name); }
    T read(const QSettings& s) const { return s.value(key(), fallback).template value<T>(); }
    void write(QSettings& s, T value) const { s.setValue(key(), value); }
    void write(QSettings&& s, T value) const { s.setValue(key(), value); }
};
using BoolSetting = ValueSetting<bool>;
using IntSetting = ValueSetting<int>;

struct TextSetting {
    const char* name;
    const char* fallback;
    QString key() const { return QString::fromLatin1(name); }
    QString defaultText() const { return QString::fromUtf8(fallback); }
    QString read(const QSettings& s) const { return s.value(key(), defaultText()).toString(); }
    void write(QSettings& s, const QString& value) const { s.setValue(key(), value); }
    void write(QSettings&& s, const QString& value) const { s.setValue(key(), value); }
};

namespace settingkeys {

// General.
inline constexpr TextSetting uiLanguage{"ui/language", ""};  // empty: chosen by the system locale
inline constexpr IntSetting themeMode{"theme/mode", 0};      // ThemeMode
inline constexpr IntSetting criteriaDefault{"criteria/default", 0};
inline constexpr BoolSetting criteriaRecursive{"criteria/recursive", true};
inline constexpr IntSetting criteriaTimeTolerance{"criteria/timeTolerance", 1000};  // milliseconds
inline constexpr TextSetting filterIncludes{"filter/includes", ""};
inline constexpr TextSetting filterExcludes{"filter/excludes", ""};
inline constexpr TextSetting diffSame{"diff/same", "#C8E6C9"};
inline constexpr TextSetting diffDifferent{"diff/different", "#FFE082"};
inline constexpr TextSetting diffOrphanLeft{"diff/orphanL", "#FFCDD2"};
inline constexpr TextSetting diffOrphanRight{"diff/orphanR", "#BBDEFB"};
inline constexpr TextSetting pathsDefaultLeft{"paths/defaultLeft", ""};
inline constexpr TextSetting pathsDefaultRight{"paths/defaultRight", ""};

// Text comparison.
inline constexpr IntSetting textAlgorithm{"text/algo", 0};  // 0 Myers, 1 Patience
inline constexpr BoolSetting textIgnoreWhitespace{"text/ignoreWs", false};
inline constexpr BoolSetting textIgnoreLineEndings{"text/ignoreLe", true};
inline constexpr IntSetting textTabSize{"text/tabSize", 4};
inline constexpr TextSetting textFontFamily{"text/fontFamily", "Consolas"};
inline constexpr IntSetting textFontSize{"text/fontSize", 15};  // pixels
inline constexpr BoolSetting textSyntaxHighlight{"text/syntaxHighlight", true};
inline constexpr BoolSetting textShowSpaces{"text/showSpaces", false};
inline constexpr BoolSetting textShowTabs{"text/showTabs", false};
inline constexpr BoolSetting textShowCr{"text/showCr", false};
inline constexpr BoolSetting textShowLf{"text/showLf", false};
inline constexpr BoolSetting textColumnRuler{"text/columnRuler", true};
inline constexpr IntSetting patchViewFontPx{"diff/fontPx", 14};
inline constexpr IntSetting docCompareMode{"doc/compareMode", 0};  // 0 extracted text, 1 Word/WPS

// Folder views.
inline constexpr TextSetting folderFontFamily{"folder/fontFamily", "Segoe UI"};
inline constexpr IntSetting folderFontSize{"folder/fontSize", 15};  // pixels

// Recent lists and the window.
inline constexpr IntSetting recentMaxSessions{"recent/maxSessions", 32};  // 5..200
inline constexpr SettingName recentSessions{"recent/sessions"};           // JSON text
inline constexpr SettingName recentFolders{"recent/folders"};             // string list
inline constexpr SettingName recentFiles{"recent/files"};                 // string list
inline constexpr SettingName windowGeometry{"window/geometry"};           // QWidget::saveGeometry
inline constexpr BoolSetting windowMaximized{"window/maximized", false};

// Shared with the Explorer extension and the version-control adaptor.
inline constexpr SettingName shellGroup{"shell"};
inline constexpr SettingName shellAppPath{"shell/appPath"};
inline constexpr SettingName shellPendingLeft{"shell/pendingLeft"};

// Duplicate detection keeps its keys below this group.
inline constexpr SettingName duplicateDetectMulti{"duplicateDetect/multi"};

} // namespace settingkeys

// The language of the user interface from the stored ui/language and the system locale's name:
// the stored text trimmed, or else "zh_CN" for a locale whose name starts with "zh" and "en".
QString resolveUiLanguage(const QString& stored, const QString& localeName);

} // namespace vexalo
