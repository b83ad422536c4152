/*
 * Chooses a structured format from a file name or from the text itself, and routes text to the
 * normaliser for a given format. The two ways of choosing are independent: neither calls the
 * other. Failure travels back in the result's error field, and the functions share no state.
 */
#include "core/structured/structurednormalizer.h"

#include <QFileInfo>

namespace vexalo {

StructuredFormat structuredFormatForFile(const QString& path)
{
    // The suffix is what follows the last dot, so "a.min.JSON" gives "json"; the file itself is
    // not opened.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("json"))
        return StructuredFormat::Json;
    if (suffix == QLatin1String("xml") || suffix == QLatin1String("xsd") || suffix == QLatin1String("xsl")
        || suffix == QLatin1String("xslt") || suffix == QLatin1String("svg") || suffix == QLatin1String("xhtml"))
        return StructuredFormat::Xml;
    if (suffix == QLatin1String("yaml") || suffix == QLatin1String("yml"))
        return StructuredFormat::Yaml;
    return StructuredFormat::None;
}

StructuredFormat detectStructuredFormat(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return StructuredFormat::None;
    // One character decides and nothing is parsed: "  [1]" answers Json, while "a: 1" answers
    // None.
    const QChar first = t.at(0);
    if (first == QLatin1Char('{') || first == QLatin1Char('['))
        return StructuredFormat::Json;
    if (first == QLatin1Char('<'))
        return StructuredFormat::Xml;
    return StructuredFormat::None;
}

QString structuredFormatName(StructuredFormat format)
{
    switch (format) {
    case StructuredFormat::Json:
        return QStringLiteral("JSON");
    case StructuredFormat::Xml:
        return QStringLiteral("XML");
    case StructuredFormat::Yaml:
        return QStringLiteral("YAML");
    default:
        return QString();
    }
}

QString canonicalTextTooLargeError()
{
    return QStringLiteral("规范化后的文本超过 %1 个字符（文档过大或嵌套过深），无法进行结构化比较。")
        .arg(kMaxCanonicalTextChars);
}

StructuredNormalizeResult normalizeStructured(StructuredFormat format, const QString& text)
{
    switch (format) {
    case StructuredFormat::Json:
        return normalizeJson(text);
    case StructuredFormat::Xml:
        return normalizeXml(text);
    case StructuredFormat::Yaml:
        return normalizeYaml(text);
    // None lands here, as does any number cast to the enum that matches no format; `ok` keeps its
    // default of false and `text` stays empty.
    default: {
        StructuredNormalizeResult r;
        r.error = QStringLiteral("不是受支持的结构化格式。");
        return r;
    }
    }
}

} // namespace vexalo
