/*
 * Times the normalising of JSON, XML and YAML texts of about 2 MiB each, with Qt's JSON classes
 * and the jq tool on the same JSON for comparison. Each text is generated once from a fixed seed
 * and kept for later calls. The three own cases go through run(), which also checks that the input
 * was really normalised, so a fallback cannot pass as a fast result. The rates are based on the
 * UTF-8 size of the input in all cases.
 */
#include "core/structured/structurednormalizer.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Compared with QString::size(), so it counts UTF-16 units; the Chinese characters take three
// bytes each in UTF-8, which makes the byte size somewhat larger. Generation stops after the first
// record that reaches it.
constexpr int kTarget = 2 * 1024 * 1024;

// Records of a typical configuration or export file, members in shuffled order.
const QString& json2MiB()
{
    static const QString text = []() -> QString {
        QRandomGenerator rng(11);
        QString s = QStringLiteral("[\n");
        for (int i = 0; s.size() < kTarget; ++i) {
            QStringList members = {
                QStringLiteral("\"id\": %1").arg(1000000000000000000LL + i),
                QStringLiteral("\"name\": \"user %1 名字\"").arg(i),
                QStringLiteral("\"score\": %1.%2").arg(rng.bounded(1000)).arg(rng.bounded(100)),
                QStringLiteral("\"active\": %1").arg(rng.bounded(2) ? "true" : "false"),
                QStringLiteral("\"tags\": [\"a\", \"b\\n\", \"c%1\"]").arg(i % 7),
                QStringLiteral("\"nested\": {\"y\": [1, 2, 3], \"x\": null, \"w\": 1e-3}")};
            // Shuffled separately for each record, so member order differs from one to the next
            // and sorting by key has real work to do.
            std::shuffle(members.begin(), members.end(), rng);
            // The comma goes in front of every record but the first, so none is left before the
            // closing bracket.
            s += (i ? QStringLiteral(",\n  {") : QStringLiteral("  {")) + members.join(QStringLiteral(", ")) + QLatin1Char('}');
        }
        return s + QStringLiteral("\n]\n");
    }();
    return text;
}

const QString& xml2MiB()
{
    static const QString text = []() -> QString {
        QRandomGenerator rng(12);
        QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n");
        for (int i = 0; s.size() < kTarget; ++i) {
            // The marker %2 appears three times, and the single arg(i) fills all of them: the id,
            // the comment and the title. The attributes are not in alphabetical order, and the
            // note mixes text with an element.
            s += QStringLiteral("  <item name=\"n%1\" id=\"%2\" kind=\"k%3\">\n"
                                "    <!-- record %2 -->\n"
                                "    <title>Title &amp; text %2 标题</title>\n"
                                "    <tags><tag>a</tag><tag>b</tag></tags>\n"
                                "    <note>some <b>bold</b> words</note>\n"
                                "  </item>\n")
                     .arg(rng.bounded(1000))
                     .arg(i)
                     .arg(i % 5);
        }
        return s + QStringLiteral("</items>\n");
    }();
    return text;
}

const QString& yaml2MiB()
{
    static const QString text = []() -> QString {
        QRandomGenerator rng(13);
        QString s = QStringLiteral("# exported records\n---\nrecords:\n");
        for (int i = 0; s.size() < kTarget; ++i) {
            // Each record mixes plain, single-quoted and double-quoted strings, a trailing
            // comment, a null written as ~ and a number with an exponent, with y placed before x
            // in the nested map.
            s += QStringLiteral("  - id: %1\n"
                                "    name: 'user %2'   # display name\n"
                                "    score: %3.%4\n"
                                "    active: %5\n"
                                "    tags:\n"
                                "      - a\n"
                                "      - \"b c\"\n"
                                "    nested:\n"
                                "      y: ~\n"
                                "      x: 1e3\n")
                     .arg(1000000000000000000LL + i)
                     .arg(i)
                     .arg(rng.bounded(1000))
                     .arg(rng.bounded(100))
                     .arg(rng.bounded(2) ? "true" : "false");
        }
        return s;
    }();
    return text;
}

void run(benchmark::State& state, vexalo::StructuredFormat format, const QString& text)
{
    for (auto _ : state) {
        const vexalo::StructuredNormalizeResult r = vexalo::normalizeStructured(format, text);
        // Both a failure and the fallback to lines end the benchmark with an error, since either
        // would time something other than the structured path.
        if (!r.ok || r.lineFallback) {
            state.SkipWithError("input did not normalise");
            break;
        }
        benchmark::DoNotOptimize(r.text.constData());
    }
    // The conversion runs once after the loop, just to get the size; the normaliser itself takes
    // the QString.
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

void BM_Structured_Json2MiB(benchmark::State& state)
{
    run(state, vexalo::StructuredFormat::Json, json2MiB());
}

void BM_Structured_Xml2MiB(benchmark::State& state)
{
    run(state, vexalo::StructuredFormat::Xml, xml2MiB());
}

void BM_Structured_Yaml2MiB(benchmark::State& state)
{
    run(state, vexalo::StructuredFormat::Yaml, yaml2MiB());
}

// Reference: Qt's own reader and writer on the same JSON (rounds numbers, drops duplicates).
void BM_Structured_QJsonDocument2MiB(benchmark::State& state)
{
    // Converted ahead of the loop, so only parsing and writing are timed.
    const QByteArray data = json2MiB().toUtf8();
    for (auto _ : state) {
        const QByteArray out = QJsonDocument::fromJson(data).toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

// The peer: `jq -S .` on the same JSON, process start included.
void BM_Structured_JqSorted2MiB(benchmark::State& state)
{
    const QString jq = QStandardPaths::findExecutable(QStringLiteral("jq"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.json"));
    QFile f(path);
    // The file is opened last, once jq is found and the temporary folder exists; the first
    // condition that fails ends the check.
    if (jq.isEmpty() || !dir.isValid() || !f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("jq or a temporary file is not available");
        return;
    }
    const QByteArray data = json2MiB().toUtf8();
    f.write(data);
    // Closing flushes buffered data to disk, so jq reads the complete file.
    f.close();
    for (auto _ : state) {
        QProcess p;
        p.start(jq, {QStringLiteral("-S"), QStringLiteral("."), path});
        // waitForFinished also returns false when jq could not be started, so that case ends here
        // too.
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            state.SkipWithError("jq failed");
            break;
        }
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

} // namespace

BENCHMARK(BM_Structured_Json2MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Structured_QJsonDocument2MiB)->Unit(benchmark::kMillisecond);
// jq does its work in a child process, so this case needs wall time; the others run in this
// process and keep the default CPU time.
BENCHMARK(BM_Structured_JqSorted2MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Structured_Xml2MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Structured_Yaml2MiB)->Unit(benchmark::kMillisecond);
