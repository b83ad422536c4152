/*
 * Checks small value types for comparing and syncing files: their defaults, the display texts of
 * status and action, when a file entry counts as existing, value copies of the result tree and
 * registration with Qt's meta-type system. The two text tests are data driven: Qt Test runs the
 * _data slot first, then the test slot once per row, where QFETCH reads that row's columns. The
 * rows hold plain numbers, so they fix the enum values as well as the texts.
 */
#include "core/types/coretypes.h"

#include <QtTest>

using namespace vexalo;

class TestCoreTypes : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        CompareResult r;
        // A result that nobody filled in reads as Error, so it can't be mistaken for Same.
        QCOMPARE(r.status, Error);
        SyncPlanItem item;
        QCOMPARE(item.status, Error);
        // Skip is 4 in the rows of actionTexts_data, so this default has to be set explicitly; a
        // zeroed item would carry the "l2r" action instead.
        QCOMPARE(item.action, Skip);
        QCOMPARE(item.statusText(), QStringLiteral("错误"));
        QCOMPARE(item.actionText(), QStringLiteral("Skip"));
        SyncOptions so;
        QCOMPARE(so.mode, SyncMode::Update);
        QCOMPARE(so.direction, SyncDirection::LeftToRight);
        QVERIFY(so.createDirectories);
        QCOMPARE(so.conflictPolicy, ConflictPolicy::Skip);
        CompareOptions co;
        QCOMPARE(co.criterion, CompareCriterion::Time);
        // The cast gives both sides of QCOMPARE the same type, as a plain 0 is an int.
        QCOMPARE(co.timeToleranceMs, qint64(0));
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("same") << 0 << QStringLiteral("相同");
        QTest::newRow("same content") << 1 << QStringLiteral("内容相同（仅时间/属性不同）");
        QTest::newRow("similar") << 2 << QStringLiteral("约等于（仅注释不同）");
        QTest::newRow("different") << 3 << QStringLiteral("不同");
        QTest::newRow("left only") << 4 << QStringLiteral("仅左侧");
        QTest::newRow("right only") << 5 << QStringLiteral("仅右侧");
        QTest::newRow("base only") << 6 << QStringLiteral("仅基础");
        QTest::newRow("error") << 7 << QStringLiteral("错误");
        QTest::newRow("filtered") << 8 << QStringLiteral("已过滤");
        QTest::newRow("not compared") << 9 << QStringLiteral("未比较");
        // One past the last status and one below the first: both give an empty text, not a
        // neighbour's.
        QTest::newRow("10") << 10 << QString();
        QTest::newRow("-1") << -1 << QString();
    }
    void statusTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        SyncPlanItem item;
        // The cast from int lets a row carry a number that no enumerator has.
        item.status = static_cast<DiffStatus>(status);
        QCOMPARE(item.statusText(), text);
    }

    void actionTexts_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");
        // The escapes are UTF-8 bytes, so fromUtf8 has to decode them; QStringLiteral would take
        // each escape as a character of its own.
        QTest::newRow("l2r") << 0 << QString::fromUtf8("\xE2\x86\x90 L\xE2\x86\x92R");
        QTest::newRow("r2l") << 1 << QString::fromUtf8("R\xE2\x86\x92L \xE2\x86\x92");
        QTest::newRow("del r") << 2 << QStringLiteral("Del R");
        QTest::newRow("del l") << 3 << QStringLiteral("Del L");
        QTest::newRow("skip") << 4 << QStringLiteral("Skip");
        QTest::newRow("conflict") << 5 << QStringLiteral("CONFLICT");
        QTest::newRow("6") << 6 << QString();
    }
    void actionTexts()
    {
        QFETCH(int, action);
        QFETCH(QString, text);
        SyncPlanItem item;
        item.action = static_cast<SyncAction>(action);
        QCOMPARE(item.actionText(), text);
    }

    // A file name alone leaves the entry absent; setting the relative path is what changes the
    // answer.
    void existsIsRelativePath()
    {
        FileEntry e;
        e.fileName = QStringLiteral("a.txt");
        QVERIFY(!e.exists());
        e.relativePath = QStringLiteral("a.txt");
        QVERIFY(e.exists());
    }

    void treeCopiesAreIndependent()
    {
        CompareResult root;
        CompareResult child;
        child.left.relativePath = QStringLiteral("a");
        child.status = Same;
        root.children.append(child);
        CompareResult copy = root;
        // The write goes through the copy's own list, so root must keep Same and its child must
        // stay without children.
        copy.children[0].status = Different;
        copy.children[0].children.append(CompareResult());
        QCOMPARE(root.children[0].status, Same);
        QVERIFY(root.children[0].children.isEmpty());
        // From here only moved is read, since a moved-from object has no guaranteed content.
        CompareResult moved = std::move(copy);
        QCOMPARE(moved.children.size(), 1);
    }

    void crossesQueuedSignals()
    {
        registerCoreMetaTypes();
        // A second registration must do no harm to the names checked below.
        registerCoreMetaTypes();
        QVERIFY(QMetaType::type("vexalo::CompareResult") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("vexalo::SyncPlanItem") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QVector<vexalo::CompareResult>") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QVector<vexalo::DiffHunk>") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("vexalo::DiffAlgorithm") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("vexalo::MergeResult") != QMetaType::UnknownType);
        CompareResult r;
        r.status = LeftOnly;
        // fromValue and value work by C++ type rather than by the registered name, so this checks
        // a second way through the meta-type system.
        const QVariant v = QVariant::fromValue(r);
        QCOMPARE(v.value<CompareResult>().status, LeftOnly);
    }
};

QTEST_GUILESS_MAIN(TestCoreTypes)
#include "tst_coretypes.moc"
