#pragma once

#include "core/structured/structurednormalizer.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

// One meaningful input line: comment removed, trimmed, never empty.
struct YamlLine {
    int indent = 0; // leading blanks, a space counting 1 and a tab 2
    QString text;
    int lineNumber = 0; // 1-based, blank and comment lines counted
};

struct YamlNode {
    enum Kind { Null = 0, Scalar = 1, Mapping = 2, Sequence = 3 };
    Kind kind = Null;
    QString scalar;              // normalised scalar
    QMap<QString, YamlNode> map; // normalised key to value, in canonical (ascending) order
    QVector<YamlNode> items;     // in document order
};

// Recursive descent over the lines of one document; the first failure ends it.
class YamlParser {
public:
    explicit YamlParser(const QVector<YamlLine>& lines) : lines(lines) {}

    bool parseNode(int indent, YamlNode* out);
    bool parseMapping(int indent, YamlNode* out);
    bool parseSequence(int indent, YamlNode* out);

    QString error;
    const QVector<YamlLine>& lines;
    int position = 0;

private:
    bool fail(const YamlLine& line, const QString& message);
    bool parseEntryValue(const YamlLine& line, const QString& value, int indent, YamlNode* out);
};

// The steps of normalizeYaml (declared in structurednormalizer.h).
bool tokenizeYaml(const QString& text, QVector<YamlLine>* lines, QString* reason);
QString stripYamlComment(const QString& line, bool* unclosedQuote);
bool isYamlSequenceItem(const QString& text);
bool splitYamlKeyValue(const QString& text, QString* key, QString* value);
bool yamlUnsupportedFeature(const QString& value, QString* what);
QString normalizeYamlKey(const QString& key);
QString normalizeYamlScalar(const QString& value);
QString quoteYamlString(const QString& s);
void serializeYamlNode(const YamlNode& node, int depth, QStringList* lines);
QString lineNormalizeYaml(const QString& text);

} // namespace vexalo
