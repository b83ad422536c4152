#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

namespace vexalo {

// Colours source code by language group, chosen from the file name: comments and strings first,
// then rules that colour matches lying wholly in code. An open block comment carries over to the
// next line through the block state (1 inside, 0 outside).
class CodeSyntaxHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class CodeLanguage {
        None = 0, CLike, Python, Shell, Sql, Markup, Css, Json, Yaml, IniToml, Markdown, CMake
    };

    struct FormatRange {
        int start = 0;
        int length = 0;
        QTextCharFormat format;
    };

    explicit CodeSyntaxHighlighter(QTextDocument* parent);

    // Chooses the group of path, rehighlights when asked; false when no group fits.
    bool setLanguageForFile(const QString& path, bool rehighlight);
    CodeLanguage language() const { return m_language; }

    // The ranges of one line, comment and string ranges before rule ranges; returns the block state
    // the line ends in. Needs no document.
    int computeRanges(const QString& text, bool insideBlockComment, QVector<FormatRange>* ranges) const;

    static CodeLanguage languageForFile(const QString& path);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct HighlightRule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    void buildRules(CodeLanguage language);
    void addRule(const QString& pattern, const QTextCharFormat& format, bool caseInsensitive = false);
    static QString keywordPattern(const QStringList& words);
    static QTextCharFormat makeFormat(const QColor& color, bool bold = false, bool italic = false);

    CodeLanguage m_language = CodeLanguage::None;
    QString m_lineComment;
    QString m_blockCommentStart;
    QString m_blockCommentEnd;
    QVector<HighlightRule> m_rules;
    QTextCharFormat m_commentFormat;
    QTextCharFormat m_stringFormat;
};

} // namespace vexalo
