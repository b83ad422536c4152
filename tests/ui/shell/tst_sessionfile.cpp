// Session files (one "left|right" line) and folder snapshots: names, the separator, reading,
// writing as UTF-8 through a replaced file, and how a read pair is opened.

#include "ui/shell/sessionfile.h"
#include "ui/shell/snapshotfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>

using namespace vexalo;

namespace {

// A file that cannot be opened yields the marker "<missing>". An empty array would look the same
// as an existing empty file, so a failed write could go unnoticed.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QFile opened with WriteOnly truncates, so a second call with the same name leaves nothing of the
// first content. The byte count is compared because write() can return fewer bytes or -1. The file
// is closed when the function returns, before a test hands the path to the code it checks.
bool putBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The tests share one temporary directory that lives as long as the object and is removed with it.
// Files written by one test are still there for the next, so a test either uses its own file name
// or overwrites the whole file first.
class TestSessionFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // Qt Test runs this once before the other tests and skips them if it fails. The entries serve
    // several tests: "left dir" also stands in for a session file that is really a directory, and
    // the content of "a.txt" is compared again after a failed write.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(path(QStringLiteral("left dir"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("右 目录"))));
        QVERIFY(putBytes(path(QStringLiteral("a.txt")), "a\n"));
        QVERIFY(putBytes(path(QStringLiteral("b.txt")), "b\n"));
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "/s/work"
                                      << "/s/work.vxlsession";
        QTest::newRow("extension") << "/s/work.vxlsession"
                                   << "/s/work.vxlsession";
        // The extension is matched with case: ".VXLSESSION" does not count, so the lower-case one
        // is added after it.
        QTest::newRow("extension in capitals") << "/s/work.VXLSESSION"
                                               << "/s/work.VXLSESSION.vxlsession";
        QTest::newRow("another extension") << "/s/work.txt"
                                           << "/s/work.txt.vxlsession";
        // Only the end of the name is looked at, so an extension followed by ".bak" still gets a
        // new one.
        QTest::newRow("extension inside") << "/s/work.vxlsession.bak"
                                          << "/s/work.vxlsession.bak.vxlsession";
    }
    void fileName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(sessionFileName(chosen), written);
    }

    // The third column is the path that cannot be stored, or empty when the pair is fine. The row
    // names say which side is at fault.
    void unstorable_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refused");
        QTest::newRow("plain") << "/a b/c"
                               << "/数据/d" << QString();
        QTest::newRow("empty side") << "/a"
                                    << "" << QString();
        // A separator inside a path would shift the split. The line "/a|b|/c" is read back as "/a"
        // and "b", because the reader takes the first two parts, so the pair has to be refused
        // before writing.
        QTest::newRow("left") << "/a|b"
                              << "/c" << "/a|b";
        QTest::newRow("right") << "/a"
                               << "/c|d" << "/c|d";
        // When both sides are bad only one can be returned, and it is the left.
        QTest::newRow("both: the left named") << "/a|b"
                                              << "/c|d" << "/a|b";
        // A line end inside a path would cut the session line short: of "/a", line feed, "b|/c"
        // the reader sees only "/a", which has no separator and is rejected.
        QTest::newRow("line feed") << "/a\nb"
                                   << "/c" << "/a\nb";
        QTest::newRow("carriage return") << "/a"
                                         << "/c\rd" << "/c\rd";
    }
    void unstorable()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, refused);
        QCOMPARE(unstorableSessionPath(left, right), refused);
    }

    void parseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("two parts") << "/a|/b" << true << "/a"
                                   << "/b";
        // Further parts are dropped, not joined to the right side: "/a|/b|/c" gives "/b" and not
        // "/b|/c".
        QTest::newRow("three parts: the first two") << "/a|/b|/c" << true << "/a"
                                                    << "/b";
        QTest::newRow("ends in the separator") << "/a|" << true << "/a"
                                               << "";
        QTest::newRow("starts with the separator") << "|/b" << true << ""
                                                   << "/b";
        // One separator is enough for a valid line even when both sides are empty. Whether there
        // is anything to open is decided later by planSessionOpen().
        QTest::newRow("separator alone") << "|" << true << ""
                                         << "";
        // Without a separator the line fails as a whole, and its text is not handed out as the
        // left side.
        QTest::newRow("no separator") << "/a" << false << ""
                                      << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
        // Blanks may be part of a file name, so neither side is trimmed.
        QTest::newRow("blanks kept") << " /a b | /c " << true << " /a b "
                                     << " /c ";
    }
    void parseLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        QFETCH(QString, left);
        QFETCH(QString, right);
        const SessionFilePair pair = parseSessionLine(line);
        QCOMPARE(pair.ok, ok);
        QCOMPARE(pair.left, left);
        QCOMPARE(pair.right, right);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("CJK") << "/数据/左边" << "/数据/右边";
        // The two trailing blanks come last before the line feed, so a reader that trimmed the
        // line instead of just removing its end would lose them.
        QTest::newRow("blanks") << "/my dir/ a " << "/other dir/b  ";
        QTest::newRow("empty right") << "/only left" << "";
        QTest::newRow("emoji and accents") << "/d/📁 café" << "/d/naïve";
    }
    void roundTrip()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        const QString file = path(QStringLiteral("round.vxlsession"));
        QVERIFY(writeSessionFile(file, left, right));
        // The raw bytes are checked before the file is read back. Otherwise an encoding mistake
        // made alike by writer and reader would cancel out and go unseen.
        QCOMPARE(fileBytes(file), (left + QLatin1Char('|') + right + QLatin1Char('\n')).toUtf8());
        const SessionFilePair pair = readSessionFile(file);
        QVERIFY(pair.ok);
        QCOMPARE(pair.left, left);
        QCOMPARE(pair.right, right);
    }

    // UTF-8 whatever the locale: under LANG=C the locale codec would write "?".
    void writtenAsUtf8UnderAnotherLocale()
    {
        // The locale codec is global to the process. It is put back before the first QVERIFY,
        // because a failing check returns from the function at once and would leave the later
        // tests running with ISO-8859-1.
        QTextCodec* before = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        const QString session = path(QStringLiteral("locale.vxlsession"));
        const QString snapshot = path(QStringLiteral("locale.snapshot"));
        const bool sessionWritten = writeSessionFile(session, QStringLiteral("/数据"), QStringLiteral("/右"));
        const QDateTime now(QDate(2026, 12, 27), QTime(20, 1, 2));
        const bool snapshotWritten = writeSnapshotFile(snapshot, QStringLiteral("/左"), QStringLiteral("/右"), now);
        QTextCodec::setCodecForLocale(before);
        QVERIFY(sessionWritten);
        QVERIFY(snapshotWritten);
        QCOMPARE(fileBytes(session), QStringLiteral("/数据|/右\n").toUtf8());
        // The comparison stops just before the time, so it does not depend on how the date is
        // spelled.
        QVERIFY(fileBytes(snapshot).startsWith(QStringLiteral("# Vexalo 快照\n# 生成时间: ").toUtf8()));
        // None of the texts written here contains a question mark, so one in the file could only
        // be a replaced character.
        QVERIFY(!fileBytes(snapshot).contains('?'));
    }

    void readOddFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // The carriage return must go together with the line feed, or the right side would be "/b"
        // with a stray CR at its end. The second pair in the file is ignored.
        QTest::newRow("CR LF line end") << QByteArray("/a|/b\r\n/x|/y\r\n") << true << "/a"
                                        << "/b";
        // The three bytes EF BB BF are not part of the path: left in, they would precede the slash
        // and the path would no longer be absolute.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF/数|/b\n") << true << "/数"
                                         << "/b";
        QTest::newRow("no line end") << QByteArray("/a|/b") << true << "/a"
                                     << "/b";
        // The second line would be valid by itself, but the reader does not search on for it: "/a"
        // has no separator, so the read fails.
        QTest::newRow("only the first line counts") << QByteArray("/a\n/b|/c\n") << false << ""
                                                    << "";
        QTest::newRow("empty file") << QByteArray() << false << ""
                                    << "";
    }
    void readOddFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QString, left);
        QFETCH(QString, right);
        const QString file = path(QStringLiteral("odd.vxlsession"));
        QVERIFY(putBytes(file, bytes));
        const SessionFilePair pair = readSessionFile(file);
        QCOMPARE(pair.ok, ok);
        QCOMPARE(pair.left, left);
        QCOMPARE(pair.right, right);
    }

    void unreadableAndUnwritable()
    {
        QVERIFY(!readSessionFile(path(QStringLiteral("absent.vxlsession"))).ok);
        QVERIFY(!readSessionFile(path(QStringLiteral("left dir"))).ok);
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here. The read has to give up without waiting, or the test run hangs.
        const QString fifo = path(QStringLiteral("fifo.vxlsession"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!readSessionFile(fifo).ok);
        // Missing parent folders are not created; the write just fails.
        QVERIFY(!writeSessionFile(path(QStringLiteral("no such dir/s.vxlsession")), QStringLiteral("/a"),
                                  QStringLiteral("/b")));
        // A directory in the place of the target makes the write fail, and the next line makes
        // sure it was not replaced by a file.
        QVERIFY(!writeSessionFile(path(QStringLiteral("left dir")), QStringLiteral("/a"), QStringLiteral("/b")));
        QVERIFY(QFileInfo(path(QStringLiteral("left dir"))).isDir());
        // A name under a file: nothing is written and the file stays as it was.
        QVERIFY(!writeSnapshotFile(path(QStringLiteral("a.txt/s.snapshot")), QStringLiteral("/a"),
                                   QStringLiteral("/b"), QDateTime::currentDateTime()));
        QCOMPARE(fileBytes(path(QStringLiteral("a.txt"))), QByteArray("a\n"));
    }

    void overwriteReplacesWholly()
    {
        const QString file = path(QStringLiteral("over.vxlsession"));
        // The old content is far longer than the new line of 6 bytes, so a writer that did not
        // replace everything would leave a tail of "x" behind.
        QVERIFY(putBytes(file, QByteArray(4000, 'x')));
        QVERIFY(writeSessionFile(file, QStringLiteral("/a"), QStringLiteral("/b")));
        QCOMPARE(fileBytes(file), QByteArray("/a|/b\n"));
    }

    void plan_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("missing");
        // The kinds travel through the data table as int, a type Qt's meta-type system knows
        // without registration.
        const int nothing = int(SessionOpenKind::Nothing), missing = int(SessionOpenKind::Missing),
                  folders = int(SessionOpenKind::Folders), paths = int(SessionOpenKind::Paths);
        QTest::newRow("two folders") << "left dir"
                                     << "右 目录" << folders << "";
        // An empty side does not count as missing. Next to a folder it still opens as folders, and
        // next to a file as paths.
        QTest::newRow("folder and empty right") << "left dir"
                                                << "" << folders << "";
        QTest::newRow("two files") << "a.txt"
                                   << "b.txt" << paths << "";
        // A mixed pair is not a folder comparison: both sides must be folders, or one a folder and
        // the other empty.
        QTest::newRow("folder and file") << "left dir"
                                         << "b.txt" << paths << "";
        QTest::newRow("file and empty right") << "a.txt"
                                              << "" << paths << "";
        QTest::newRow("left missing") << "gone"
                                      << "b.txt" << missing << "gone";
        QTest::newRow("right missing") << "a.txt"
                                       << "gone" << missing << "gone";
        QTest::newRow("both missing: the left named") << "gone1"
                                                      << "gone2" << missing << "gone1";
        // Only "a.txt" exists, so this row needs a file system that tells letter case apart.
        QTest::newRow("other letter case is missing") << "A.TXT"
                                                      << "b.txt" << missing << "A.TXT";
        QTest::newRow("both empty") << ""
                                    << "" << nothing << "";
    }
    void plan()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, kind);
        QFETCH(QString, missing);
        // An empty name stays empty. Passed through path() it would become the temporary directory
        // itself, an existing folder, and the rows with an empty side would test something else.
        const auto full = [this](const QString& name) { return name.isEmpty() ? name : path(name); };
        const SessionOpenPlan plan = planSessionOpen(full(left), full(right));
        QCOMPARE(int(plan.kind), kind);
        QCOMPARE(plan.missingPath, full(missing));
    }

    void snapshotLines()
    {
        const QDateTime now(QDate(2026, 12, 27), QTime(20, 1, 2));
        // The time is formatted from the same value and in the same format as the expected text
        // needs, so the comparison holds for any locale.
        const QString expected = QStringLiteral("# Vexalo 快照\n# 生成时间: ") + now.toString(Qt::TextDate)
            + QStringLiteral("\n# 左侧: /数据/左 边\n# 右侧: /r\n");
        QCOMPARE(snapshotText(QStringLiteral("/数据/左 边"), QStringLiteral("/r"), now), expected);
        // The CSV name gets the same four header lines and no rows.
        const QString csv = path(QStringLiteral("snap.csv"));
        QVERIFY(writeSnapshotFile(csv, QStringLiteral("/数据/左 边"), QStringLiteral("/r"), now));
        QCOMPARE(fileBytes(csv), expected.toUtf8());
        // Four line feeds for four header lines: the last line is ended too, and no row follows
        // it.
        QCOMPARE(fileBytes(csv).count('\n'), 4);
    }
};

// The guiless main creates only a core application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSessionFile)
#include "tst_sessionfile.moc"
