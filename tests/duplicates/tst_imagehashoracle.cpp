/*
 * Runs a Python script on the fixtures in images/exact and holds its output against imageHashBits.
 * The script prints one tab-separated line per hash: path, kind, N, the expected bits as text and
 * a margin. Each line is compared at four interpolations, so the file fails on a single differing
 * bit.
 */
#include "duplicates/imagehash.h"
#include "python.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace vexalo::dupdetect;

// Our hashes of the exact-size fixtures against oracle/imagehash.py (Pillow and NumPy), for every
// interpolation: at these sizes no scaling happens, so the hashes must agree bit for bit.
class TestImageHashOracle : public QObject {
    Q_OBJECT

private slots:
    void agreesWithPython()
    {
        const QString python = debianPython();
        if (python.isEmpty())
            QFAIL("python3 is missing (scripts/setup.sh installs it with python3-numpy and python3-pil)");
        const QDir exact(QStringLiteral(VEXALO_TEST_DATA_DIR "/images/exact"));
        QStringList files;
        for (const QString& name : exact.entryList(QDir::Files, QDir::Name))
            files << exact.filePath(name);
        // An empty or half-copied fixture folder would otherwise leave little to compare and still
        // look like a pass.
        QVERIFY(files.size() >= 40);

        QProcess py;
        py.start(python, QStringList{QStringLiteral(VEXALO_SOURCE_DIR "/tests/duplicates/oracle/imagehash.py")} + files);
        QVERIFY(py.waitForFinished(120000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());

        int checked = 0;
        const QList<QByteArray> lines = py.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> f = line.split('\t');
            QCOMPARE(f.size(), 5);
            const QString path = QString::fromUtf8(f[0]);
            const int kind = f[1].toInt();
            const int n = f[2].toInt();
            const QString expected = QString::fromLatin1(f[3]);
            const double margin = f[4].toDouble();
            const QString where = QStringLiteral("%1 kind %2 N %3").arg(QFileInfo(path).fileName()).arg(kind).arg(n);
            // A bit decided by a tiny difference could fall either way through floating-point
            // rounding alone, so such a fixture is rejected before its bits are compared.
            QVERIFY2(margin >= 1e-6, qPrintable(where + QStringLiteral(": a bit is a near tie; change the fixture")));
            for (int interpolation = 0; interpolation <= 3; ++interpolation) {
                QCOMPARE(imageHashBits(path, n, interpolation, kind).toString(), expected);
                ++checked;
            }
        }
        // Each output line adds 4 checks, so this asks for at least 60 lines, 240 checks. A script
        // that exits with 0 but prints nothing fails here.
        QVERIFY(checked >= 4 * 60);
    }
};

QTEST_GUILESS_MAIN(TestImageHashOracle)
#include "tst_imagehashoracle.moc"
