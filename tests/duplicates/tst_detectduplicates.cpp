#include "core/types/cancelflag.h"
#include "duplicates/detectduplicates.h"
#include "duplicates/imagehash.h"
#include "duplicates/imagepairs.h"
#include "duplicates/jarowinkler.h"
#include "duplicates/textpairsearch.h"
#include "duplicates/textsegments.h"
#include "imagefixtures.h"
#include "fixturedir.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtConcurrent>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexalo::dupdetect;

namespace {

// Pairs as "fileA:lineA textA | fileB:lineB textB | similarity", file names only.
QStringList described(const QVector<DuplicateTextPair>& pairs)
{
    QStringList out;
    for (const DuplicateTextPair& p : pairs) {
        out << QStringLiteral("%1:%2 %3 | %4:%5 %6 | %7")
                   .arg(QFileInfo(p.fileA).fileName()).arg(p.lineA).arg(p.textA)
                   .arg(QFileInfo(p.fileB).fileName()).arg(p.lineB).arg(p.textB)
                   .arg(p.similarity, 0, 'g', 6);
    }
    return out;
}

// Opens each fifo for writing and closes it again when it goes, so that a reader blocked in open
// gets end of file instead of waiting on.
struct FifoRelease {
    QStringList paths;
    ~FifoRelease()
    {
        for (const QString& path : paths) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
};

} // namespace

class TestDetectDuplicates : public QObject {
    Q_OBJECT

    FixtureDir m_dir;

    QString write(const QString& name, const QByteArray& bytes) { return m_dir.write(name, bytes); }

private slots:
    void emptyConfiguration()
    {
        const DuplicateResult r = detectDuplicates(DuplicateDetectFilesConfig(), 8, 0, 0, 85, 16);
        QVERIFY(r.textChecked);
        QVERIFY(!r.imageChecked);
        QVERIFY(r.textResults.isEmpty() && r.imageResults.isEmpty());
    }

    // Left segments outer, right segments inner, each in file, line and piece order.
    void scanOrderTwoSided()
    {
        DuplicateDetectFilesConfig c;
        c.lTxtList << write(QStringLiteral("l1.txt"), "春眠不觉晓\n处处闻啼鸟") << write(QStringLiteral("l2.txt"), "春眠不觉晓。夜来风雨声");
        c.rTxtList << write(QStringLiteral("r1.txt"), "处处闻啼鸟\n春眠不觉晓\n春眠不觉晓呀");
        const DuplicateResult r = detectDuplicates(c, 8, 0, 0, 85, 16);
        const double bonus = jaroWinkler(0.85, QStringLiteral("春眠不觉晓"), QStringLiteral("春眠不觉晓呀"));
        const QString b = QString::number(bonus, 'g', 6);
        QCOMPARE(described(r.textResults),
                 (QStringList{"l1.txt:0 春眠不觉晓 | r1.txt:1 春眠不觉晓 | 1", "l1.txt:0 春眠不觉晓 | r1.txt:2 春眠不觉晓呀 | " + b,
                              "l1.txt:1 处处闻啼鸟 | r1.txt:0 处处闻啼鸟 | 1", "l2.txt:0 春眠不觉晓 | r1.txt:1 春眠不觉晓 | 1",
                              "l2.txt:0 春眠不觉晓 | r1.txt:2 春眠不觉晓呀 | " + b}));
        for (const DuplicateTextPair& p : r.textResults)
            QVERIFY(p.reservedA == -1 && p.reservedB == -1);
        QVERIFY(r.textChecked && !r.imageChecked);
    }

    // i < j within the one side, i outer; a right list of one missing file leaves one side.
    void oneSidedWhenTheRightHasNoSegments()
    {
        DuplicateDetectFilesConfig c;
        c.lTxtList << write(QStringLiteral("one.txt"), "甲乙丙丁\n戊己庚辛\n甲乙丙丁\n甲乙丙丁");
        c.rTxtList << m_dir.filePath(QStringLiteral("missing.txt"));
        c.excludeTxtList << write(QStringLiteral("ex.txt"), "甲乙丙丁");
        const DuplicateResult r = detectDuplicates(c, 8, 0, 0, 90, 16);
        QCOMPARE(described(r.textResults),
                 (QStringList{"one.txt:0 甲乙丙丁 | one.txt:2 甲乙丙丁 | 1", "one.txt:0 甲乙丙丁 | one.txt:3 甲乙丙丁 | 1",
                              "one.txt:2 甲乙丙丁 | one.txt:3 甲乙丙丁 | 1"}));
        // The same with the texts on the right only.
        std::swap(c.lTxtList, c.rTxtList);
        QCOMPARE(detectDuplicates(c, 8, 0, 0, 90, 16).textResults.size(), 3);
    }

    // A segment inside the joined exclusion text, across the end of one exclusion file and the
    // start of the next, is never reported across the sides; an exclusion sentence is dropped too.
    void exclusionsAcrossTheJoin()
    {
        DuplicateDetectFilesConfig c;
        c.lTxtList << write(QStringLiteral("left.txt"), "白日依山尽\n黄河入海流\n欲穷千里目");
        c.rTxtList << write(QStringLiteral("right.txt"), "白日依山尽\n黄河入海流\n欲穷千里目");
        c.excludeTxtList << write(QStringLiteral("ex1.txt"), "……白日依") << write(QStringLiteral("ex2.txt"), "山尽……")
                         << write(QStringLiteral("ex3.qzm"), "# 欲穷千里目\n");
        QCOMPARE(described(detectDuplicates(c, 8, 0, 0, 85, 16).textResults),
                 QStringList{"left.txt:1 黄河入海流 | right.txt:1 黄河入海流 | 1"});
        // Neither piece alone holds the segment.
        c.excludeTxtList.removeAt(1);
        QCOMPARE(detectDuplicates(c, 8, 0, 0, 85, 16).textResults.size(), 2);
    }

    // detectDuplicates against the plain loop over the same segments and exclusions.
    void equalsThePlainLoopOverFiles()
    {
        QRandomGenerator rng(77);
        const auto randomFile = [&](const QString& name, int lines) {
            QByteArray text;
            for (int i = 0; i < lines; ++i) {
                const int n = 1 + int(rng.bounded(40));
                for (int k = 0; k < n; ++k)
                    text += "ab\t"[rng.bounded(rng.bounded(8) == 0 ? 3 : 2)];
                text += "\n";
            }
            return write(name, text);
        };
        DuplicateDetectFilesConfig c;
        c.lTxtList << randomFile(QStringLiteral("rl1.txt"), 60) << randomFile(QStringLiteral("rl2.txt"), 60);
        c.rTxtList << randomFile(QStringLiteral("rr1.txt"), 80);
        c.excludeTxtList << randomFile(QStringLiteral("rex.txt"), 3) << write(QStringLiteral("rex2.txt"), "abbab");
        for (int percent : {1, 50, 85, 90, 99}) {
            const double t = percent / 100.0;
            QVector<DuplicateTextPair> left, right;
            QStringList images;
            collectTextItems(c.lTxtList, 16, left, images);
            collectTextItems(c.rTxtList, 16, right, images);
            const ExclusionData ex = collectExclusions(c.excludeTxtList, {}, 16);
            QVector<DuplicateTextPair> plain;
            for (const DuplicateTextPair& a : left) {
                for (const DuplicateTextPair& b : right) {
                    const double s = jaroWinkler(t, a.textA, b.textA);
                    bool drop = s < t || ex.text.contains(a.textA) || ex.text.contains(b.textA);
                    for (const QString& e : ex.sentences)
                        drop = drop || jaroWinkler(t, e, a.textA) >= 1 || jaroWinkler(t, e, b.textA) >= 1;
                    if (!drop) {
                        DuplicateTextPair p = a;
                        p.textB = b.textA;
                        p.lineB = b.lineA;
                        p.fileB = b.fileA;
                        p.similarity = s;
                        plain << p;
                    }
                }
            }
            const QVector<DuplicateTextPair> ours = detectDuplicates(c, 8, 0, 0, percent, 16).textResults;
            QCOMPARE(described(ours), described(plain));
            for (int k = 0; k < ours.size(); ++k)
                QCOMPARE(ours[k].similarity, plain[k].similarity);
        }
    }

    // A 10 MB file of one line on each side is one segment each: compared in linear time.
    void giantSegment()
    {
        QByteArray a, b;
        QRandomGenerator rng(3);
        const QByteArray chars[] = {"甲", "乙", "丙", "丁", "戊"};
        for (int i = 0; i < 10 * 1024 * 1024 / 3; ++i) {
            const int k = int(rng.bounded(5));
            a += chars[k];
            b += chars[k == 4 ? 0 : k];  // no 戊 on the right: the window scan would search in vain
        }
        DuplicateDetectFilesConfig c;
        c.lTxtList << write(QStringLiteral("giant_l.txt"), a);
        c.rTxtList << write(QStringLiteral("giant_r.txt"), b);
        const DuplicateResult r = detectDuplicates(c, 8, 0, 0, 50, 16);
        QCOMPARE(r.textResults.size(), 1);
        QVERIFY(r.textResults.first().similarity > 0.5 && r.textResults.first().similarity < 1);
    }

    void stopRequested()
    {
        DuplicateDetectFilesConfig c;
        c.lTxtList << write(QStringLiteral("s.txt"), "甲\n甲\n甲");
        c.lImageList << imagefixtures::base(QStringLiteral("plasma7.png")) << imagefixtures::base(QStringLiteral("plasma7_copy.png"));
        QCOMPARE(detectDuplicates(c, 8, 0, 0, 50, 16).textResults.size(), 3);
        vexalo::CancelFlag flag;
        flag = true;
        const DuplicateResult r = detectDuplicates(c, 8, 0, 0, 50, 16, flag.share());
        QVERIFY(r.textResults.isEmpty() && r.imageResults.isEmpty());
    }

    // Two sides hash by difference hash with the default scaling, whatever was asked; one side
    // hashes by the kind and scaling given.
    // A fifo named like a text or an image counts as an unreadable file: the run ends instead of
    // waiting in the pool for a writer, which would also keep the program from exiting.
    void fifosAreNoFiles()
    {
        const QString text = m_dir.filePath(QStringLiteral("pipe.txt"));
        const QString image = m_dir.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(text).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(image).constData(), 0600), 0);
        DuplicateDetectFilesConfig c;
        c.lTxtList << text;
        c.rTxtList << write(QStringLiteral("r.txt"), "一段足够长的文字内容用于查重的测试句子。\n");
        c.lImageList << image;
        c.rImageList << imagefixtures::base(QStringLiteral("plasma7.png"));
        const QFuture<DuplicateResult> run = QtConcurrent::run([c] { return detectDuplicates(c, 8, 0, 0, 85, 16); });
        const FifoRelease release{{text, image}};
        QTRY_VERIFY_WITH_TIMEOUT(run.isFinished(), 3000);
        QVERIFY(run.result().textResults.isEmpty());
        QVERIFY(run.result().imageResults.isEmpty());
    }

    void imagePhase()
    {
        const QString a = imagefixtures::base(QStringLiteral("plasma7.png"));
        const QString b = imagefixtures::base(QStringLiteral("plasma7_mirror.png"));
        const int n = 8;
        const double byDifference = hashSimilarity(differenceHash(a, n, 0), differenceHash(b, n, 0));
        const double byAverage = hashSimilarity(averageHash(a, n, 2), averageHash(b, n, 2));
        QVERIFY2(byDifference != byAverage, "the pair must score differently under the two hashes");

        DuplicateDetectFilesConfig c;
        c.lImageList << a;
        c.rImageList << b;
        DuplicateResult r = detectDuplicates(c, n, 2, 1, 1, 16);
        QVERIFY(r.imageChecked);
        QCOMPARE(r.imageResults, compareImageSets({}, {a}, {b}, n, 0, 0, 1));
        QCOMPARE(r.imageResults.size(), 1);
        QCOMPARE(r.imageResults.first().similarity, byDifference);

        c.rImageList.clear();
        c.lImageList << b;
        r = detectDuplicates(c, n, 2, 1, 1, 16);
        QVERIFY(r.imageChecked);
        QCOMPARE(r.imageResults, compareImagesWithin({a, b}, n, 2, 1, 1));
        QCOMPARE(r.imageResults.size(), 1);
        QCOMPARE(r.imageResults.first().similarity, byAverage);

        // The same with the images on the right only.
        std::swap(c.lImageList, c.rImageList);
        QCOMPARE(detectDuplicates(c, n, 2, 1, 1, 16).imageResults, r.imageResults);
    }

    // Figures of .qzm documents join their side's images, those of exclusion documents the
    // exclusion images.
    void figuresJoinTheImages()
    {
        QVERIFY(QFile::copy(imagefixtures::base(QStringLiteral("plasma7.png")), m_dir.filePath(QStringLiteral("fig.png"))));
        const QString copy = imagefixtures::base(QStringLiteral("plasma7_copy.png"));
        DuplicateDetectFilesConfig c;
        c.lTxtList << write(QStringLiteral("fig.qzm"), "@figure 图 fig.png\n");
        c.rImageList << copy;
        DuplicateResult r = detectDuplicates(c, 8, 0, 0, 90, 16);
        QCOMPARE(r.imageResults, (QVector<DuplicateImagePair>{{m_dir.filePath(QStringLiteral("fig.png")), copy, 1.0}}));
        c.excludeTxtList << write(QStringLiteral("figex.qzm"), "@fig fig.png\n");
        r = detectDuplicates(c, 8, 0, 0, 90, 16);
        QVERIFY(r.imageChecked);
        QVERIFY(r.imageResults.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDetectDuplicates)
#include "tst_detectduplicates.moc"
