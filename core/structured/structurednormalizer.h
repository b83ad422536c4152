#pragma once

#include <QString>

namespace vexalo {

// Kept by the text page as a plain int.
enum class StructuredFormat : int { None = 0, Json = 1, Xml = 2, Yaml = 3 };

// One normalised document: `text` holds the canonical form (lines joined by LF, no final line end)
// when `ok`; `lineFallback` (YAML only) says `text` is the line-wise form and `note` says why.
struct StructuredNormalizeResult {
    bool ok = false;
    bool lineFallback = false;
    QString text;
    QString error;
    QString note;
};

// By the lower-cased file suffix; None for anything unknown.
StructuredFormat structuredFormatForFile(const QString& path);
// By the first character of the trimmed text; never answers Yaml.
StructuredFormat detectStructuredFormat(const QString& text);
// "JSON", "XML", "YAML"; empty for None.
QString structuredFormatName(StructuredFormat format);

StructuredNormalizeResult normalizeStructured(StructuredFormat format, const QString& text);

// Qt's indented JSON layout with members sorted by key; unlike QJsonDocument it keeps every
// duplicate member and every number that a double would not carry exactly.
StructuredNormalizeResult normalizeJson(const QString& text);
// One element a line, attributes sorted, character data trimmed and written ahead of the children.
StructuredNormalizeResult normalizeXml(const QString& text);
// Block-subset YAML with sorted keys and one form per scalar; falls back to a line-wise form.
StructuredNormalizeResult normalizeYaml(const QString& text);

// Characters a canonical text may hold (a 256 MiB string). Indenting one line per member or
// element, a small document nested deep would otherwise grow into gigabytes.
constexpr int kMaxCanonicalTextChars = 128 * 1024 * 1024;
// The error of a normaliser whose canonical text would pass kMaxCanonicalTextChars.
QString canonicalTextTooLargeError();

// "&", "<", ">" (and, with `quotes`, the double quote) as entities, in that order.
QString escapeXml(const QString& text, bool quotes);

} // namespace vexalo
