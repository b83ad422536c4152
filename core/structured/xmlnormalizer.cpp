/*
 * Parses XML with a stream reader into a tree of XmlNode, then prints that tree as canonical
 * indented text. Elements still being read wait on the `open` stack; an end tag moves the finished
 * element into its parent, or into `roots` when no parent is left. Printing starts only after the
 * whole input has parsed, so a syntax error never yields partial text. Printing and freeing both
 * use explicit stacks instead of recursion, and the trees must go through releaseNodes before
 * their vectors are destroyed.
 */
#include "core/structured/structurednormalizer.h"

#include <QMap>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

namespace vexalo {

// One element of the document being normalised.
struct XmlNode {
    QString name;
    // QMap iterates in key order, which is what sorts the attributes: b="2" a="1" is written as
    // a="1" b="2".
    QMap<QString, QString> attributes;
    // Gathers the element's own character data in one string, without its position among the
    // children: <p>x<b/>y</p> stores "xy".
    QString text;
    QVector<XmlNode> children;
};

namespace {

// Frees a tree without recursion, so that deeply nested documents cannot exhaust the stack.
void releaseNodes(QVector<XmlNode>& nodes)
{
    std::vector<XmlNode> pending;
    for (XmlNode& n : nodes)
        pending.push_back(std::move(n));
    nodes.clear();
    while (!pending.empty()) {
        XmlNode n = std::move(pending.back());
        pending.pop_back();
        // Children move to the pending list before their parent dies, so each node is destroyed
        // with no descendants and its destructor has nothing to recurse into.
        for (XmlNode& c : n.children)
            pending.push_back(std::move(c));
        n.children.clear();
    }
}

void appendLine(QString& out, int depth, const QString& line)
{
    // The break goes before a line, not after it, which keeps the text free of a final line end.
    if (!out.isEmpty())
        out += QLatin1Char('\n');
    out += QString(2 * depth, QLatin1Char(' '));
    out += line;
}

QString attributeText(const XmlNode& node)
{
    QString s;
    for (auto it = node.attributes.constBegin(); it != node.attributes.constEnd(); ++it)
        s += QLatin1Char(' ') + it.key() + QLatin1String("=\"") + escapeXml(it.value(), true) + QLatin1Char('"');
    return s;
}

// Writes every root and its descendants in document order, iteratively. False, with nothing
// written, once the text would pass kMaxCanonicalTextChars.
bool writeNodes(const QVector<XmlNode>& roots, QString* text)
{
    struct Frame {
        const XmlNode* node;
        // -1 means the start tag has not been written yet.
        int next; // index of the next child to write
    };
    QString out;
    std::vector<Frame> stack;
    for (const XmlNode& root : roots) {
        stack.push_back({&root, -1});
        while (!stack.empty()) {
            // Indentation makes the output grow with the square of the depth: 20000 nested
            // elements need about 400 million spaces for their start tags alone. Checking before
            // each step stops this soon after the limit is passed.
            if (out.size() > kMaxCanonicalTextChars)
                return false;
            Frame& f = stack.back();
            const XmlNode& n = *f.node;
            const int depth = static_cast<int>(stack.size()) - 1;
            if (f.next < 0) {
                const QString attrs = attributeText(n);
                const QString body = n.text.trimmed();
                // A childless element takes one line, so <a></a> and <a/> both become <a/>, and
                // <a> x </a> becomes <a>x</a>.
                if (n.children.isEmpty()) {
                    if (body.isEmpty())
                        appendLine(out, depth, QLatin1Char('<') + n.name + attrs + QLatin1String("/>"));
                    else
                        appendLine(out, depth, QLatin1Char('<') + n.name + attrs + QLatin1Char('>')
                                       + escapeXml(body, false) + QLatin1String("</") + n.name + QLatin1Char('>'));
                    stack.pop_back();
                    continue;
                }
                appendLine(out, depth, QLatin1Char('<') + n.name + attrs + QLatin1Char('>'));
                if (!body.isEmpty())
                    appendLine(out, depth, QLatin1String("  ") + escapeXml(body, false));
                f.next = 0;
            }
            if (f.next < n.children.size()) {
                // `next` must advance before the push, because push_back may reallocate the stack
                // and leave `f` dangling.
                const XmlNode* child = &n.children.at(f.next++);
                stack.push_back({child, -1});
            } else {
                appendLine(out, depth, QLatin1String("</") + n.name + QLatin1Char('>'));
                stack.pop_back();
            }
        }
    }
    // The check in the loop runs only before a step, so the lines written by the very last step
    // are measured here.
    if (out.size() > kMaxCanonicalTextChars)
        return false;
    *text = std::move(out);
    return true;
}

} // namespace

QString escapeXml(const QString& text, bool quotes)
{
    const auto special = [quotes](QChar c) {
        return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') || (quotes && c == QLatin1Char('"'));
    };
    if (std::none_of(text.cbegin(), text.cend(), special))
        return text;
    QString s = text;
    // The ampersand must go first; otherwise "<" would turn into "&lt;" and then into "&amp;lt;".
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    if (quotes)
        s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return s;
}

StructuredNormalizeResult normalizeXml(const QString& text)
{
    StructuredNormalizeResult result;
    QXmlStreamReader reader(text);
    QVector<XmlNode> roots;
    QVector<XmlNode> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlNode node;
            node.name = reader.qualifiedName().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& a : attributes)
                node.attributes.insert(a.qualifiedName().toString(), a.value().toString());
            // The reader keeps namespace declarations apart from the attributes; they are part of
            // the element all the same (documents in different namespaces must not compare equal).
            const QXmlStreamNamespaceDeclarations declarations = reader.namespaceDeclarations();
            for (const QXmlStreamNamespaceDeclaration& d : declarations) {
                // A default declaration has an empty prefix and is stored as "xmlns", a prefixed
                // one as "xmlns:p"; both are then sorted among the ordinary attributes.
                const QString name = d.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                          : QLatin1String("xmlns:") + d.prefix();
                node.attributes.insert(name, d.namespaceUri().toString());
            }
            open.append(std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty()) {
                // The element is taken off the stack first, so that open.last() then refers to its
                // parent.
                XmlNode node = std::move(open.last());
                open.removeLast();
                if (!open.isEmpty())
                    open.last().children.append(std::move(node));
                else
                    roots.append(std::move(node));
            }
            break;
        case QXmlStreamReader::Characters:
            // Appends rather than assigns, since one element's text can arrive in several pieces,
            // for example around a child or a comment.
            if (!open.isEmpty())
                open.last().text += reader.text();
            break;
        // Comments and processing instructions end up here and leave no trace, so documents that
        // differ only in them get the same canonical text.
        default:
            break;
        }
    }

    if (reader.hasError()) {
        result.error = QStringLiteral("XML 解析失败（第 %1 行，第 %2 列）：%3")
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber())
                           .arg(reader.errorString());
    } else if (roots.isEmpty()) {
        result.error = QStringLiteral("XML 中没有找到元素。");
    } else if (writeNodes(roots, &result.text)) {
        result.ok = true;
    } else {
        result.error = canonicalTextTooLargeError();
    }
    // After a parse error this can still hold unclosed elements with finished subtrees below them:
    // "<a><b>" leaves both a and b here.
    releaseNodes(open);
    releaseNodes(roots);
    return result;
}

} // namespace vexalo
