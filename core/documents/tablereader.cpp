/*
 * Turns a path into table rows, choosing the route by suffix alone: workbooks go to readXlsx,
 * while anything else, unknown suffixes included, is read as text, split at one delimiter and
 * trimmed.
 */
#include "core/documents/tablereader.h"

#include "core/documents/delimitedtable.h"
#include "core/documents/xlsxreader.h"

#include <QFileInfo>

namespace vexalo {

TableData readTableFile(const QString& path, int sheetIndex, const QString& delimiterOverride)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
        return readXlsx(path, sheetIndex);

    TableData data;
    const bool tabSeparated = suffix == QLatin1String("tsv") || suffix == QLatin1String("tab");
    data.formatName = tabSeparated ? QStringLiteral("TSV") : QStringLiteral("CSV");
    QString text;
    if (!readTableText(path, &text)) {
        data.error = QStringLiteral("无法打开文件：%1").arg(path);
        return data;
    }
    // The order sets the precedence: an override wins even over a tab suffix, and the content is
    // examined only when neither decides.
    if (!delimiterOverride.isEmpty())
        data.delimiter = delimiterOverride.at(0);
    else if (tabSeparated)
        data.delimiter = QLatin1Char('\t');
    else
        data.delimiter = detectDelimiter(text);
    data.rows = parseDelimited(text, data.delimiter);
    trimTable(data.rows);
    // Having no rows is not an error for a text table, whereas readXlsx reports an empty sheet as
    // a failure.
    data.ok = true;
    return data;
}

bool isTableFile(const QString& path)
{
    static const QStringList suffixes = {QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("tab"),
                                         QStringLiteral("xlsx"), QStringLiteral("xlsm")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

QString tableFileFilter()
{
    return QStringLiteral("表格文件 (*.csv *.tsv *.tab *.xlsx *.xlsm);;CSV / TSV (*.csv *.tsv *.tab);;"
                          "Excel 工作簿 (*.xlsx *.xlsm);;所有文件 (*)");
}

} // namespace vexalo
