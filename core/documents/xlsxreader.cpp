/*
 * Reads one worksheet of a zipped workbook into rows of text. The whole archive is loaded into
 * memory, and the shared strings, the sheet list and the relationships are taken from it first,
 * because they are needed to find the sheet's part and to resolve its cells. The sheet XML is then
 * streamed once, with each cell placed by its reference and the gaps filled with blanks. Damaged
 * sheet XML or a sheet without data ends in an error message instead of rows.
 */
#include "core/documents/xlsxreader.h"

#include "core/datasource/wholefile.h"
#include "core/documents/zipreader.h"

#include <QFile>
#include <QHash>
#include <QVector>
#include <QXmlStreamReader>

namespace vexalo {

namespace {

// Counts the empty rows added for gaps too; a longer sheet is cut here without an error.
constexpr int kMaxRows = 200000;
// The last column is XFD: 24 * 676 + 6 * 26 + 4 = 16384.
constexpr int kMaxColumns = 16384;
// Cells of the whole grid, padding included: far beyond what a worksheet part within the inflate
// bound holds as data, yet small enough that rows padded out to the last column stay in memory.
constexpr qint64 kMaxCells = qint64(1) << 25;

// Cells refer to these strings by position, so each item must add exactly one entry, even an empty
// one, or the later indexes would shift. An item may hold several text runs, which are joined.
// Empty input gives an empty list.
QStringList parseSharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    int textDepth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (inItem && reader.name() == QLatin1String("t")) {
                ++textDepth;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String("si")) {
                if (inItem)
                    strings.append(current);
                inItem = false;
                textDepth = 0;
            } else if (inItem && reader.name() == QLatin1String("t") && textDepth > 0) {
                --textDepth;
            }
            break;
        case QXmlStreamReader::Characters:
            // Text outside a "t" element, such as the white space between tags, is not part of the
            // string.
            if (inItem && textDepth > 0)
                current.append(reader.text());
            break;
        default:
            break;
        }
    }
    return strings;
}

// A sheet as the workbook lists it: its name and the relationship id that leads to its part. The
// id may be empty, and memberOfSheet then goes by position.
struct SheetRef {
    QString name;
    QString id;
};

QVector<SheetRef> parseWorkbookSheets(const QByteArray& xml)
{
    QVector<SheetRef> sheets;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("sheet"))
            continue;
        const QXmlStreamAttributes attrs = reader.attributes();
        SheetRef sheet;
        sheet.name = attrs.value(QLatin1String("name")).toString();
        // The lookup uses the qualified name, prefix included, with the bare "id" as a fallback.
        sheet.id = attrs.value(QLatin1String("r:id")).toString();
        if (sheet.id.isEmpty())
            sheet.id = attrs.value(QLatin1String("id")).toString();
        // Entries without a name are left out, so sheet indexes count the named sheets only.
        if (!sheet.name.isEmpty())
            sheets.append(sheet);
    }
    return sheets;
}

QHash<QString, QString> parseRelationships(const QByteArray& xml)
{
    QHash<QString, QString> targets;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement
            || reader.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attrs = reader.attributes();
        const QString id = attrs.value(QLatin1String("Id")).toString();
        const QString target = attrs.value(QLatin1String("Target")).toString();
        // When an id occurs twice, the later target replaces the earlier one.
        if (!id.isEmpty() && !target.isEmpty())
            targets.insert(id, target);
    }
    return targets;
}

// Zero-based column of a cell reference such as "AB12": -1 without letters or beyond the
// last column a sheet can have.
int columnOf(QStringRef reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar ch : reference) {
        const ushort u = ch.unicode();
        int digit;
        if (u >= 'A' && u <= 'Z')
            digit = u - 'A' + 1;
        else if (u >= 'a' && u <= 'z')
            digit = u - 'a' + 1;
        else
            break;
        // Letters are base-26 digits from 1 to 26: "AB" is 1 * 26 + 2 = 28, returned as 27.
        column = column * 26 + digit;
        ++letters;
        // Checked at each letter, so a long run of letters cannot overflow the number.
        if (column > kMaxColumns)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

// How the content of a cell is read: as stored, as an index into the shared strings, from its
// inline text, or as a truth value.
enum class CellType { Value, Shared, Inline, Boolean };

CellType cellType(const QStringRef& t)
{
    if (t == QLatin1String("s"))
        return CellType::Shared;
    if (t == QLatin1String("inlineStr"))
        return CellType::Inline;
    if (t == QLatin1String("b"))
        return CellType::Boolean;
    return CellType::Value;  // numbers, dates, formula strings, errors: the stored text
}

// Targets are brought to the form of archive member names: "worksheets/sheet2.xml" and
// "/xl/worksheets/sheet2.xml" both become "xl/worksheets/sheet2.xml". The leading slash has to go
// before the prefix test. Without a target the usual name is built from the position, so index 0
// gives sheet1.xml.
QString memberOfSheet(const SheetRef& sheet, const QHash<QString, QString>& relationships, int sheetIndex)
{
    QString target;
    if (!sheet.id.isEmpty())
        target = relationships.value(sheet.id);
    if (target.startsWith(QLatin1Char('/')))
        target.remove(0, 1);
    if (!target.isEmpty() && !target.startsWith(QLatin1String("xl/")))
        target.prepend(QLatin1String("xl/"));
    if (target.isEmpty())
        target = QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetIndex + 1);
    return target;
}

} // namespace

// Position and type of a cell are known at its start tag, but its text comes later and perhaps in
// pieces. The cell is therefore stored at its end tag and the row at the row's end tag.
TableRows parseSheet(const QByteArray& xml, const QStringList& sharedStrings, QString* error)
{
    if (error)
        error->clear();
    TableRows rows;
    QStringList cells;
    int targetIndex = 0;
    int column = -1;
    int previousColumn = -1;  // of the last cell placed in the current row
    CellType type = CellType::Value;
    QString value;
    QString inlineText;
    bool inValue = false;
    bool inText = false;
    qint64 heldCells = 0;  // in the rows appended so far
    bool full = false;

    QXmlStreamReader reader(xml);
    // Reaching a row or cell limit ends the sheet with the rows held so far and sets no error.
    while (!reader.atEnd() && rows.size() < kMaxRows && !full) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringRef name = reader.name();
            if (name == QLatin1String("row")) {
                bool ok = false;
                const int r = reader.attributes().value(QLatin1String("r")).toInt(&ok);
                // Row numbers start at 1; a row without a valid one follows the rows already held.
                targetIndex = ok && r >= 1 ? r - 1 : rows.size();
                cells.clear();
                previousColumn = -1;
            } else if (name == QLatin1String("c")) {
                const QXmlStreamAttributes attrs = reader.attributes();
                // The reference is optional: a cell without one follows the previous cell of its row.
                if (attrs.hasAttribute(QLatin1String("r")))
                    column = columnOf(attrs.value(QLatin1String("r")));
                else
                    column = previousColumn + 1 < kMaxColumns ? previousColumn + 1 : -1;
                type = cellType(attrs.value(QLatin1String("t")));
                value.clear();
                inlineText.clear();
            } else if (name == QLatin1String("v")) {
                inValue = true;
            } else if (name == QLatin1String("t")) {
                inText = true;
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QStringRef name = reader.name();
            if (name == QLatin1String("v")) {
                inValue = false;
            } else if (name == QLatin1String("t")) {
                inText = false;
            } else if (name == QLatin1String("c")) {
                // A cell without a usable column is skipped and leaves previousColumn alone, so
                // the next one without a reference continues from the last placed cell.
                if (column < 0)
                    break;
                // Only a cell that makes its row longer is tested. The limit is 33,554,432 cells,
                // so 2048 rows filled to the last column use it up and the next row ends the
                // sheet.
                if (column >= cells.size() && heldCells + column + 1 > kMaxCells) {
                    // The sheet ends before the row that would pass the bound.
                    full = true;
                    // Emptied so that the append after the loop does not add the unfinished row.
                    cells.clear();
                    break;
                }
                // Fills the gap up to the cell with blanks. A cell that comes out of order or
                // repeats a column writes into the existing place, and the later value wins.
                while (cells.size() <= column)
                    cells.append(QString());
                previousColumn = column;
                QString& cell = cells[column];
                switch (type) {
                case CellType::Shared: {
                    bool ok = false;
                    const int index = value.toInt(&ok);
                    // An index that is not a number or lies outside the list gives a blank cell,
                    // not an error.
                    cell = ok && index >= 0 && index < sharedStrings.size() ? sharedStrings.at(index) : QString();
                    break;
                }
                case CellType::Inline:
                    cell = inlineText;
                    break;
                case CellType::Boolean:
                    cell = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    break;
                case CellType::Value:
                    cell = value;
                    break;
                }
            } else if (name == QLatin1String("row")) {
                // Restores the rows the file leaves out: with two rows held, a row numbered 5 is
                // preceded by two empty ones. A number far past the limit pads up to the limit and
                // the row itself is dropped.
                while (rows.size() < targetIndex && rows.size() < kMaxRows)
                    rows.append(QStringList());
                if (rows.size() < kMaxRows) {
                    rows.append(cells);
                    heldCells += cells.size();
                }
                cells.clear();
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (inValue)
                value.append(reader.text());
            else if (inText)
                inlineText.append(reader.text());
            break;
        default:
            break;
        }
    }
    // A part cut off or damaged gives no rows at all: the rows before the fault are not the sheet.
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("XML 第 %1 行，第 %2 列：%3")
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber())
                         .arg(reader.errorString());
        return {};
    }
    if (!cells.isEmpty() && rows.size() < kMaxRows)
        rows.append(cells);
    return rows;
}

// The early returns leave `ok` false with a message set. The sheet names are filled in before the
// sheet is read, so a failure in the sheet itself still returns them.
TableData readXlsx(const QString& path, int sheetIndex)
{
    TableData data;
    data.formatName = QStringLiteral("Excel");

    QFile file;
    if (!openRegularFile(&file, path)) {
        data.error = QStringLiteral("无法打开文件：%1").arg(path);
        return data;
    }
    const QByteArray zip = file.readAll();
    if (zip.isEmpty()) {
        data.error = QStringLiteral("文件为空或读取失败。");
        return data;
    }

    const QStringList sharedStrings = parseSharedStrings(readZipMember(zip, QStringLiteral("xl/sharedStrings.xml")));
    QVector<SheetRef> sheets = parseWorkbookSheets(readZipMember(zip, QStringLiteral("xl/workbook.xml")));
    // Without a readable list one entry with an empty id stands in, which leads to the usual name
    // of the first sheet. It also keeps the list non-empty, as the index bound below requires.
    if (sheets.isEmpty())
        sheets.append({QStringLiteral("Sheet1"), QString()});
    for (const SheetRef& sheet : qAsConst(sheets))
        data.sheetNames.append(sheet.name);
    const QHash<QString, QString> relationships =
        parseRelationships(readZipMember(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));

    // An index out of range is moved to the nearest sheet: with three sheets, 7 becomes 2 and -1
    // becomes 0. The caller finds the sheet actually read in data.sheetIndex.
    data.sheetIndex = qBound(0, sheetIndex, sheets.size() - 1);
    const SheetRef& sheet = sheets.at(data.sheetIndex);
    const QByteArray xml = readZipMember(zip, memberOfSheet(sheet, relationships, data.sheetIndex));
    if (xml.isEmpty()) {
        data.error = QStringLiteral("无法读取工作表「%1」。").arg(sheet.name);
        return data;
    }

    // An empty sheet and a damaged one both come back without rows; only this message tells them
    // apart.
    QString damage;
    data.rows = parseSheet(xml, sharedStrings, &damage);
    if (!damage.isEmpty()) {
        data.error = QStringLiteral("工作表「%1」已损坏，无法读取（%2）。").arg(sheet.name, damage);
        return data;
    }
    // Trimmed before the test, so a sheet made up of blank cells also counts as having no data.
    trimTable(data.rows);
    if (data.rows.isEmpty())
        data.error = QStringLiteral("工作表中没有数据。");
    data.ok = data.error.isEmpty();
    return data;
}

} // namespace vexalo
