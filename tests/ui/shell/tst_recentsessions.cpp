// The recent-session list over its stored JSON: recording, the limit, the shown rows, filtering,
// and the settings behind it.

#include "ui/shell/recentsessions.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;

namespace {

// A fixed clock handed to the recorder. Being local time, it prints in ISO form without an offset:
// 2026-12-27T20:01:02.
const QDateTime kNow(QDate(2026, 12, 27), QTime(20, 1, 2));

// "type|left|right|time" per element; a missing time field is written as "-".
QByteArray storedList(const QStringList& rows)
{
    QJsonArray array;
    for (const QString& row : rows) {
        // Empty parts are kept, so "folder|/a||t" has an empty right side, while "|/e|/f|-" has an
        // empty type and no time key at all.
        const QStringList f = row.split(QLatin1Char('|'));
        QJsonObject o;
        o.insert(QStringLiteral("type"), f.value(0));
        o.insert(QStringLiteral("left"), f.value(1));
        o.insert(QStringLiteral("right"), f.value(2));
        if (f.value(3) != QLatin1String("-"))
            o.insert(QStringLiteral("time"), f.value(3));
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The way back from JSON to rows. A missing key reads as an empty string, so a missing time and an
// empty one look alike here, and anything but an array gives no rows.
QStringList rowsOf(const QByteArray& stored)
{
    QStringList rows;
    for (const QJsonValue& v : QJsonDocument::fromJson(stored).array()) {
        const QJsonObject o = v.toObject();
        rows << QStringList{o.value(QStringLiteral("type")).toString(), o.value(QStringLiteral("left")).toString(),
                            o.value(QStringLiteral("right")).toString(), o.value(QStringLiteral("time")).toString()}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

// Puts parsed entries into the same row form, so both overloads can be compared with the same
// literals.
QStringList rowsOf(const QVector<RecentSessionEntry>& entries)
{
    QStringList rows;
    for (const RecentSessionEntry& e : entries)
        rows << QStringList{e.type, e.left, e.right, e.time}.join(QLatin1Char('|'));
    return rows;
}

QStringList numbered(int count, const QString& time = QStringLiteral("2026-01-01T00:00:00"))
{
    QStringList rows;
    // The first arg() fills both places marked %1, the second fills the time: numbered(2, "x")
    // gives "folder|/l0|/r0|x" and "folder|/l1|/r1|x".
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("folder|/l%1|/r%1|%2").arg(i).arg(time);
    return rows;
}

} // namespace

// The list functions take and return plain data, so their tests need no stored state; only the
// last two tests go through the settings.
class TestRecentSessions : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test and every data row, so a value stored by one row of
    // settingsLimit is gone for the next. It removes all keys of the store, not just the recent
    // ones.
    void init()
    {
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).clear();
    }

    void clampLimit_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("limit");
        // The accepted range is 5 to 200, both included. Values outside go to the nearer end: -1,
        // 0 and 3 become 5, and 500 becomes 200.
        QTest::newRow("negative") << -1 << 5;
        QTest::newRow("zero") << 0 << 5;
        QTest::newRow("three") << 3 << 5;
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("six") << 6 << 6;
        QTest::newRow("default") << 32 << 32;
        QTest::newRow("two hundred") << 200 << 200;
        QTest::newRow("five hundred") << 500 << 200;
    }
    void clampLimit()
    {
        QFETCH(int, stored);
        QFETCH(int, limit);
        QCOMPARE(clampRecentSessionLimit(stored), limit);
    }

    // Expected rows are listed newest first. Entries that were stored before carry t1, so a row
    // stamped with now is one that this call has written.
    void record_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        const QString now = kNow.toString(Qt::ISODate);
        const QString t1 = QStringLiteral("2026-01-01T10:00:00");
        QTest::newRow("into nothing") << QByteArray() << "folder"
                                      << "/a"
                                      << "/b" << 32 << QStringList{"folder|/a|/b|" + now};
        // Broken JSON counts as an empty list: the old content is dropped, and the new entry is
        // still recorded.
        QTest::newRow("unparsable stored") << QByteArray("[{\"type\":") << "text"
                                           << "/a"
                                           << "/b" << 32 << QStringList{"text|/a|/b|" + now};
        QTest::newRow("object instead of array")
            << QByteArray("{\"type\":\"folder\"}") << "text"
            << "/a"
            << "/b" << 32 << QStringList{"text|/a|/b|" + now};
        // The repeated entry is not kept twice: it gets the new time and goes first, while the
        // other row keeps its own time.
        QTest::newRow("same pair moves to the front")
            << storedList({"text|/c|/d|" + t1, "folder|/a|/b|" + t1}) << "folder"
            << "/a"
            << "/b" << 32 << QStringList{"folder|/a|/b|" + now, "text|/c|/d|" + t1};
        // Together with the next two rows this fixes what makes a repeat: type, left and right
        // must all be equal, in the same order and letter case.
        QTest::newRow("same pair under another type")
            << storedList({"folder|/a|/b|" + t1}) << "text"
            << "/a"
            << "/b" << 32 << QStringList{"text|/a|/b|" + now, "folder|/a|/b|" + t1};
        QTest::newRow("letter case makes another entry")
            << storedList({"folder|/A|/B|" + t1}) << "folder"
            << "/a"
            << "/b" << 32 << QStringList{"folder|/a|/b|" + now, "folder|/A|/B|" + t1};
        QTest::newRow("swapped sides are another entry")
            << storedList({"folder|/b|/a|" + t1}) << "folder"
            << "/a"
            << "/b" << 32 << QStringList{"folder|/a|/b|" + now, "folder|/b|/a|" + t1};
        // The new entry takes one of the five places, so of the six stored rows /l0 to /l3 stay
        // while /l4 and /l5 fall off the end.
        QStringList kept = numbered(4, t1);
        kept.prepend("table|/x|/y|" + now);
        QTest::newRow("limit drops the oldest") << storedList(numbered(6, t1)) << "table"
                                                << "/x"
                                                << "/y" << 5 << kept;
        // The repeated pair sits beyond the limit: it is skipped, the list still ends at the limit.
        QStringList last = numbered(6, t1);
        last << "folder|/a|/b|" + t1;
        kept = numbered(4, t1);
        kept.prepend("folder|/a|/b|" + now);
        QTest::newRow("repeat beyond the limit") << storedList(last) << "folder"
                                                 << "/a"
                                                 << "/b" << 5 << kept;
        // The leading blank on the left and the trailing one on the right must survive, so paths
        // may not be trimmed on their way through the JSON.
        QTest::newRow("CJK and blanks kept exactly")
            << QByteArray() << "text"
            << " /数据/左 边.txt"
            << "/数据/右边 .txt " << 32 << QStringList{"text| /数据/左 边.txt|/数据/右边 .txt |" + now};
    }
    void record()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, type);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        // The stored bytes go in and the new list comes back as bytes; saving them is a separate
        // call, tested in settingsRoundTrip.
        const QByteArray result = recordRecentSession(stored, left, right, type, limit, kNow);
        QCOMPARE(rowsOf(result), expected);
    }

    void storedFormIsCompactWithFourStringKeys()
    {
        const QByteArray once = recordRecentSession(QByteArray(), QStringLiteral("/a b"), QStringLiteral("/c"),
                                                    QStringLiteral("folder"), 32, kNow);
        // The second call gets the output of the first, so the form is also checked after the list
        // has been read and written again.
        const QByteArray twice = recordRecentSession(once, QStringLiteral("/e"), QStringLiteral("/f"),
                                                     QStringLiteral("image"), 32, kNow.addSecs(60));
        QVERIFY(!twice.contains('\n'));
        // The paths contain no colon or comma, so a match could only come from blanks after the
        // JSON separators. The blank in "/a b" does not disturb this.
        QVERIFY(!twice.contains(": "));
        QVERIFY(!twice.contains(", "));
        for (const QJsonValue& v : QJsonDocument::fromJson(twice).array()) {
            const QJsonObject o = v.toObject();
            // QJsonObject returns its keys sorted, so this checks which keys exist, not the order
            // in which they were inserted.
            QCOMPARE(o.keys(), (QStringList{"left", "right", "time", "type"}));
            for (const QJsonValue& field : o)
                QVERIFY(field.isString());
        }
        // The newest entry is at index 0, and 60 seconds after 20:01:02 is 20:02:02.
        QCOMPARE(QJsonDocument::fromJson(twice).array().at(0).toObject().value("time").toString(),
                 QStringLiteral("2026-12-27T20:02:02"));
    }

    void shownTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ISO") << "2026-03-04T05:06:07"
                             << "03-04 05:06";
        // Seconds are cut off, not rounded: 23:59:59.999 still shows as 23:59 on the same day.
        QTest::newRow("ISO with milliseconds") << "2026-11-30T23:59:59.999"
                                               << "11-30 23:59";
        QTest::newRow("not a date") << "gestern"
                                    << "gestern";
        // Only the ISO form is reformatted. This is a valid date in Qt's text form, yet it comes
        // back unchanged like any other text.
        QTest::newRow("text date form") << "Sun Dec 27 20:01:02 2026"
                                        << "Sun Dec 27 20:01:02 2026";
        QTest::newRow("empty") << ""
                               << "";
    }
    void shownTime()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(shownSessionTime(stored), shown);
    }

    void shownList_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing stored") << QByteArray() << 32 << QStringList();
        QTest::newRow("unparsable") << QByteArray("not json") << 32 << QStringList();
        // An entry needs both paths to be shown: the first lacks the right one, the second the
        // left one. The third also shows its time in the short form.
        QTest::newRow("empty sides skipped")
            << storedList({"folder|/a||2026-01-02T03:04:05", "text||/b|2026-01-02T03:04:05",
                           "image|/c|/d|2026-01-02T03:04:05"})
            << 32 << QStringList{"image|/c|/d|01-02 03:04"};
        // Only the paths are required. A missing type or time becomes an empty string, and a time
        // that cannot be read is shown as stored.
        QTest::newRow("raw time and missing keys")
            << storedList({"table|/c|/d|vorgestern", "|/e|/f|-"}) << 32
            << QStringList{"table|/c|/d|vorgestern", "|/e|/f|"};
        // One odd element does not spoil the list: the number, the string and the null are passed
        // over, and the object after them is still shown.
        QTest::newRow("non-object elements skipped")
            << QByteArray("[1,\"x\",null,{\"type\":\"text\",\"left\":\"/a\",\"right\":\"/b\",\"time\":\"t\"}]") << 32
            << QStringList{"text|/a|/b|t"};
        // The time "x" is no date and is shown as it is, so the stored rows can serve directly as
        // the expected ones.
        QStringList six = numbered(6, QStringLiteral("x"));
        QStringList five = six.mid(0, 5);
        QTest::newRow("limit") << storedList(six) << 5 << five;
        // Skipped rows do not count against the limit.
        QStringList withGaps = numbered(6, QStringLiteral("x"));
        // Seven rows are stored now, with the one lacking a right side in second place. Five must
        // still be shown, so the sixth stored row has to be reached.
        withGaps.insert(1, QStringLiteral("folder|/gap||x"));
        QTest::newRow("limit counts shown rows") << storedList(withGaps) << 5 << five;
    }
    void shownList()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QCOMPARE(rowsOf(shownRecentSessions(stored, limit)), expected);
    }

    void typeWord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        // Both 0 and an unknown number give an empty word, which filterRecentSessions takes as no
        // restriction on the type.
        QTest::newRow("all") << 0 << QString();
        QTest::newRow("folder") << 1 << "folder";
        QTest::newRow("text") << 2 << "text";
        QTest::newRow("image") << 3 << "image";
        QTest::newRow("table") << 4 << "table";
        QTest::newRow("unknown") << 7 << QString();
    }
    void typeWord()
    {
        QFETCH(int, kind);
        QFETCH(QString, word);
        QCOMPARE(recentSessionTypeWord(kind), word);
    }

    // The expected values are the left paths of the entries that remain, in their original order.
    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("lefts");
        QTest::newRow("everything") << "" << "" << QStringList{"/home/u/proj", "/srv/Data/a.txt", "/srv/pic1.png", "/t/x.csv"};
        QTest::newRow("capitals find lower case") << "PROJ" << "" << QStringList{"/home/u/proj"};
        QTest::newRow("lower case finds capitals") << "data" << "" << QStringList{"/srv/Data/a.txt"};
        // The text occurs only in the right path of the second entry, so this row shows that both
        // sides are searched.
        QTest::newRow("right path") << "b.txt" << "" << QStringList{"/srv/Data/a.txt"};
        QTest::newRow("shown month and day") << "03-04" << "" << QStringList{"/home/u/proj", "/t/x.csv"};
        // The search sees the time as displayed, such as "03-04 10:00", which has no year in it.
        QTest::newRow("stored ISO form does not match") << "2026-03-04" << "" << QStringList();
        QTest::newRow("kind") << "" << "image" << QStringList{"/srv/pic1.png"};
        // Two entries carry this date, but both conditions must hold, so only the table is left.
        QTest::newRow("kind and search") << "03-04" << "table" << QStringList{"/t/x.csv"};
        QTest::newRow("kind without entries") << "" << "unknown" << QStringList();
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QString, type);
        QFETCH(QStringList, lefts);
        // The times are already in the short form that shownRecentSessions produces, since
        // filtering works on its result and not on the stored JSON.
        const QVector<RecentSessionEntry> entries = {
            {"folder", "/home/u/proj", "/home/u/proj2", "03-04 10:00"},
            {"text", "/srv/Data/a.txt", "/srv/Data/b.txt", "05-06 11:00"},
            {"image", "/srv/pic1.png", "/srv/pic2.png", "07-08 12:00"},
            {"table", "/t/x.csv", "/t/y.csv", "03-04 13:00"},
        };
        QStringList got;
        for (const RecentSessionEntry& e : filterRecentSessions(entries, search, type))
            got << e.left;
        QCOMPARE(got, lefts);
    }

    // The result is empty when both paths exist; otherwise it is the missing one, the left before
    // the right if both are gone.
    void firstMissing()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a"));
        const QString b = dir.filePath(QStringLiteral("b"));
        // One side is a folder and the other a file, so the check has to accept either sort.
        QVERIFY(QDir().mkdir(a));
        QFile file(b);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString gone = dir.filePath(QStringLiteral("gone"));
        const QString gone2 = dir.filePath(QStringLiteral("gone2"));
        QCOMPARE(firstMissingPath(a, b), QString());
        QCOMPARE(firstMissingPath(gone, b), gone);
        QCOMPARE(firstMissingPath(a, gone), gone);
        QCOMPARE(firstMissingPath(gone, gone2), gone);
        // Linux paths are case-sensitive: another spelling is another path.
        QCOMPARE(firstMissingPath(a.toUpper(), b), a.toUpper());
    }

    void settingsLimit_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("limit");
        // An invalid QVariant stands for a key that is not written at all; this is the only row
        // that gets the default of 32.
        QTest::newRow("absent") << QVariant() << 32;
        QTest::newRow("zero") << QVariant(0) << 5;
        QTest::newRow("three") << QVariant(3) << 5;
        QTest::newRow("five hundred") << QVariant(500) << 200;
        // Text that is no number converts to 0 and is then raised to 5. It does not fall back to
        // the default, because the key exists.
        QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << 5;
    }
    void settingsLimit()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, limit);
        QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        if (stored.isValid())
            settings.setValue(QStringLiteral("recent/maxSessions"), stored);
        // Pushes the value out before the limit is read, since the reader is not given this
        // settings object.
        settings.sync();
        QCOMPARE(readRecentSessionLimit(), limit);
    }

    void settingsRoundTrip()
    {
        // With nothing stored the result is empty, which recordRecentSession accepts as an empty
        // list, so the two can be chained on a first start.
        QCOMPARE(readRecentSessions(), QByteArray());
        // The bar in the path would break the row form used elsewhere; here the bytes are compared
        // directly.
        const QByteArray json = recordRecentSession(QByteArray(), QStringLiteral("/数据 1"), QStringLiteral("/b|c"),
                                                    QStringLiteral("folder"), 32, kNow);
        writeRecentSessions(json);
        QCOMPARE(readRecentSessions(), json);
        // A neighbour under the same "recent" group, there to show that clearing the sessions
        // leaves other keys alone. The temporary object writes its change when it is destroyed at
        // the end of the statement.
        QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue(QStringLiteral("recent/folders"),
                                                                                QStringList{"/kept"});
        clearRecentSessions();
        QCOMPARE(readRecentSessions(), QByteArray());
        QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
        // The key itself must be gone: an empty value left behind would pass the read above but
        // not this check.
        QVERIFY(!settings.contains(QStringLiteral("recent/sessions")));
        QCOMPARE(settings.value(QStringLiteral("recent/folders")).toStringList(), QStringList{"/kept"});
    }
};

// Runs without a GUI application, so the code tested here must not create widgets.
QTEST_GUILESS_MAIN(TestRecentSessions)
#include "tst_recentsessions.moc"
