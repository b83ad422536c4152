#pragma once

// The independent readers of a written report: html5lib in strict mode, and headless Chromium's
// DOM read back by html5lib (report_oracle.py).

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace vexalo::test {

// The structure report_oracle.py reads from file in mode "strict" or "chromium"; {"error": ...}
// when it could not.
inline QJsonObject reportStructure(const QString& file, const QString& mode)
{
    QProcess process;
    // Debian's own interpreter, which has Debian's html5lib.
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(VEXALO_SOURCE_DIR "/tests/ui/shell/report/report_oracle.py"), mode, file});
    if (!process.waitForFinished(180000))
        return QJsonObject{{QStringLiteral("error"), QStringLiteral("oracle did not finish")}};
    const QByteArray out = process.readAllStandardOutput();
    const QJsonDocument doc = QJsonDocument::fromJson(out);
    if (!doc.isObject())
        return QJsonObject{{QStringLiteral("error"), QString::fromUtf8(out + process.readAllStandardError())}};
    return doc.object();
}

inline QStringList stringsOf(const QJsonValue& array)
{
    QStringList out;
    for (const QJsonValue& v : array.toArray())
        out << v.toString();
    return out;
}

// The names of the summaries of a report structure, in page order.
inline QStringList summaryNames(const QJsonObject& s)
{
    QStringList out;
    for (const QJsonValue& v : s.value(QStringLiteral("summaries")).toArray())
        out << v.toObject().value(QStringLiteral("name")).toString();
    return out;
}

// Both oracles read the report the same way; the strict parse is returned.
inline QJsonObject checkedStructure(const QString& file)
{
    const QJsonObject strict = reportStructure(file, QStringLiteral("strict"));
    if (strict.contains(QStringLiteral("error"))) {
        qWarning("html5lib: %s", qPrintable(strict.value(QStringLiteral("error")).toString()));
        return QJsonObject();
    }
    const QJsonObject dom = reportStructure(file, QStringLiteral("chromium"));
    if (dom.contains(QStringLiteral("error"))) {
        qWarning("chromium: %s", qPrintable(dom.value(QStringLiteral("error")).toString()));
        return QJsonObject();
    }
    // Chromium's DOM dump writes no line break after <pre>, so a raw text's first one is lost on reading it back.
    const auto rawTexts = [](const QJsonObject& s) {
        QStringList texts = stringsOf(s.value(QStringLiteral("pre")));
        for (QString& t : texts) {
            if (t.startsWith(QLatin1Char('\n')))
                t.remove(0, 1);
        }
        return texts;
    };
    if (rawTexts(strict) != rawTexts(dom)) {
        qWarning("chromium reads pre otherwise");
        return QJsonObject();
    }
    for (const char* key : {"details", "summaries", "rows", "notes", "chips", "anchors", "cells", "nav", "navTargets", "legend"}) {
        if (strict.value(QLatin1String(key)) != dom.value(QLatin1String(key))) {
            qWarning("chromium reads %s otherwise", key);
            return QJsonObject();
        }
    }
    return strict;
}

// With VX_SCREENSHOTS set: the report as headless Chromium shows it, one section opened,
// saved as $VX_SCREENSHOTS/<name>.png.
inline void saveReportScreenshot(const QString& reportPath, const QString& name)
{
    const QString folder = qEnvironmentVariable("VX_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QFile in(reportPath);
    if (!in.open(QIODevice::ReadOnly))
        return;
    QByteArray html = in.readAll();
    // The first section with a side-by-side diff, else the first section.
    int at = html.indexOf("<details>");
    for (int d = at; d >= 0; d = html.indexOf("<details>", d + 1)) {
        const int dhead = html.indexOf("class=\"dhead\"", d);
        if (dhead >= 0 && dhead < html.indexOf("</details>", d)) {
            at = d;
            break;
        }
    }
    if (at >= 0)
        html.replace(at, 9, "<details open>");
    const QString opened = reportPath + QStringLiteral(".open.html");
    QFile out(opened);
    if (!out.open(QIODevice::WriteOnly) || out.write(html) != html.size())
        return;
    out.close();
    QTemporaryDir profile;
    QProcess::execute(QStringLiteral("chromium"),
                      {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                       QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--window-size=1400,1800"),
                       QStringLiteral("--screenshot=") + QDir(folder).filePath(name + QStringLiteral(".png")),
                       QStringLiteral("file://") + opened});
}

} // namespace vexalo::test
