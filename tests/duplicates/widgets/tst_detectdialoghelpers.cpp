/*
 * Tests the logic behind the duplicate-detection dialogs as plain functions: checking typed
 * values, wording the result lines, sorting paths into texts and images, naming configuration
 * files, reading dropped URLs and storing settings. Typed text goes in as strings and comes back
 * as parsed numbers plus a verdict, which holds a message, the field at fault and the text to
 * reset it to. Most slots work from rows of a matching _data slot and need neither files nor
 * settings. The settings slot uses the persistent store and clears its group before and after.
 */
#include "duplicates/widgets/detectstatus.h"
#include "duplicates/widgets/droppedpaths.h"
#include "duplicates/widgets/inputchecks.h"
#include "duplicates/widgets/multidetectsettings.h"
#include "duplicates/widgets/panelconfig.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo::dupdetect;

// Lets the enum travel through QVariant, which addColumn and QFETCH rely on. The macro has to
// stand outside the namespaces and take the full name.
Q_DECLARE_METATYPE(vexalo::dupdetect::InputField)

namespace {

// The flags and the list sizes are set independently, so a result can hold pairs of a phase that
// is marked as not checked. The entries are default-constructed, because the status lines depend
// on their number alone.
DuplicateResult resultWith(bool textChecked, int texts, bool imageChecked, int images)
{
    DuplicateResult r;
    r.textChecked = textChecked;
    r.imageChecked = imageChecked;
    r.textResults.resize(texts);
    r.imageResults.resize(images);
    return r;
}

QSettings store()
{
    // Opens a new object on the same persistent store at each call. QSettings cannot be copied, so
    // the return relies on the object being built directly in the caller.
    return QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
}

} // namespace

// The checks, status lines and mappings of the two duplicate-detection dialogs, without a window.
class TestDetectDialogHelpers : public QObject {
    Q_OBJECT

private slots:
    void multiInputs_data()
    {
        // The first three columns are the texts as typed. An empty message means the input is
        // accepted; then there is no field at fault and no reset text.
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("minLength");
        QTest::addColumn<QString>("message");
        QTest::addColumn<InputField>("field");
        QTest::addColumn<QString>("reset");

        const QString precisionBox = QStringLiteral("请输入合适的精度值。");
        const QString eightBox = QStringLiteral("精度值需要大于 8。");
        const QString maxBox = QStringLiteral("精度值不能大于 256。");
        const QString thresholdBox = QStringLiteral("请输入合适的阈值 (0,99)。");
        const QString minLengthBox = QStringLiteral("请输入合适的文本采样最小长度。");
        // Columns are type-checked when a row is streamed, so the value must be an InputField and
        // not a plain number.
        const auto ok = InputField::None;
        QTest::newRow("defaults") << "20" << "85" << "16" << QString() << ok << QString();
        // Both ends of the precision range belong to it: 8 and 256 pass, 7 and 257 are refused.
        QTest::newRow("precision 8") << "8" << "85" << "16" << QString() << ok << QString();
        QTest::newRow("precision 256") << "256" << "85" << "16" << QString() << ok << QString();
        // Too small, too large and not a number have separate messages, but share the field and
        // the reset value of 20.
        QTest::newRow("precision 7") << "7" << "85" << "16" << eightBox << InputField::Precision << "20";
        QTest::newRow("precision 257") << "257" << "85" << "16" << maxBox << InputField::Precision << "20";
        QTest::newRow("precision huge") << "99999" << "85" << "16" << maxBox << InputField::Precision << "20";
        QTest::newRow("precision letters") << "abc" << "85" << "16" << precisionBox << InputField::Precision << "20";
        // Empty text is treated like letters: it is not a number, so it gets the general message
        // and not the one for small values.
        QTest::newRow("precision empty") << "" << "85" << "16" << precisionBox << InputField::Precision << "20";
        // All three inputs are bad here, and the verdict names the precision alone: checking stops
        // at the first failure.
        QTest::newRow("precision first") << "7" << "0" << "x" << eightBox << InputField::Precision << "20";
        QTest::newRow("threshold 1") << "20" << "1" << "16" << QString() << ok << QString();
        QTest::newRow("threshold 99") << "20" << "99" << "16" << QString() << ok << QString();
        // A refused threshold resets to 89 in these checks, while the folder scan further down
        // resets to 80. The two sets of checks keep their own reset values.
        QTest::newRow("threshold 0") << "20" << "0" << "16" << thresholdBox << InputField::Threshold << "89";
        QTest::newRow("threshold 100") << "20" << "100" << "16" << thresholdBox << InputField::Threshold << "89";
        QTest::newRow("threshold empty") << "20" << "" << "16" << thresholdBox << InputField::Threshold << "89";
        // The second place in the order: with a good precision, the threshold is reported before
        // the minimum length.
        QTest::newRow("threshold before length") << "20" << "x" << "x" << thresholdBox << InputField::Threshold
                                                 << "89";
        // The minimum length has no range. Negative numbers and 0 pass, and text that is no number
        // is refused.
        QTest::newRow("length -5") << "20" << "85" << "-5" << QString() << ok << QString();
        QTest::newRow("length 0") << "20" << "85" << "0" << QString() << ok << QString();
        QTest::newRow("length letters") << "20" << "85" << "ab" << minLengthBox << InputField::MinLength << "16";
    }
    void multiInputs()
    {
        QFETCH(QString, precision);
        QFETCH(QString, threshold);
        QFETCH(QString, minLength);
        QFETCH(QString, message);
        QFETCH(InputField, field);
        QFETCH(QString, reset);
        const MultiInputs in = checkMultiInputs(precision, threshold, minLength);
        // The verdict is tied to the message: accepted exactly when there is nothing to tell the
        // user.
        QCOMPARE(in.verdict.ok, message.isEmpty());
        QCOMPARE(in.verdict.message, message);
        QCOMPARE(in.verdict.field, field);
        QCOMPARE(in.verdict.resetText, reset);
        // Parsed or 0, whatever was decided.
        QCOMPARE(in.precision, precision.toInt());
        QCOMPARE(in.threshold, threshold.toInt());
        QCOMPARE(in.textMinLen, minLength.toInt());
    }

    void scanInputs_data()
    {
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("folder");  // "<dir>" and "<file>" stand for fixture paths
        QTest::addColumn<QString>("message");
        QTest::addColumn<InputField>("field");
        QTest::addColumn<QString>("reset");
        // Says whether the folder comes back in the result, which is independent of the verdict on
        // the numbers.
        QTest::addColumn<bool>("folderTaken");

        const QString precisionBox = QStringLiteral("请输入合适的精度值。");
        const QString eightBox = QStringLiteral("精度值需要大于 8。");
        const QString maxBox = QStringLiteral("精度值不能大于 256。");
        const QString thresholdBox = QStringLiteral("请输入合适的阈值 (0,99)。");
        const QString folderBox = QStringLiteral("请输入合适的文件夹路径。");
        const auto ok = InputField::None;
        QTest::newRow("defaults") << "20" << "80" << "<dir>" << QString() << ok << QString() << true;
        QTest::newRow("precision 8") << "8" << "80" << "<dir>" << QString() << ok << QString() << true;
        QTest::newRow("precision 256") << "256" << "80" << "<dir>" << QString() << ok << QString() << true;
        QTest::newRow("precision 7") << "7" << "80" << "<dir>" << eightBox << InputField::Precision << "20" << true;
        QTest::newRow("precision 257") << "257" << "80" << "<dir>" << maxBox << InputField::Precision << "20"
                                       << true;
        QTest::newRow("precision x9") << "x9" << "80" << "<dir>" << precisionBox << InputField::Precision << "20"
                                      << true;
        QTest::newRow("threshold 1") << "20" << "1" << "<dir>" << QString() << ok << QString() << true;
        QTest::newRow("threshold 99") << "20" << "99" << "<dir>" << QString() << ok << QString() << true;
        QTest::newRow("threshold 0") << "20" << "0" << "<dir>" << thresholdBox << InputField::Threshold << "80"
                                     << true;
        QTest::newRow("threshold 100") << "20" << "100" << "<dir>" << thresholdBox << InputField::Threshold << "80"
                                       << true;
        QTest::newRow("threshold x") << "20" << "x" << "<dir>" << thresholdBox << InputField::Threshold << "80"
                                     << true;
        // Blanks around the path are cut off, so the result equals the bare folder path.
        QTest::newRow("folder with spaces") << "20" << "80" << "  <dir>  " << QString() << ok << QString() << true;
        // The path exists but is no folder, and that is refused just like a missing one. A refused
        // folder has no reset text.
        QTest::newRow("folder is a file") << "20" << "80" << "<file>" << folderBox << InputField::Folder << QString()
                                          << false;
        QTest::newRow("folder missing") << "20" << "80" << "<dir>/missing" << folderBox << InputField::Folder
                                        << QString() << false;
        QTest::newRow("folder empty") << "20" << "80" << "  " << folderBox << InputField::Folder << QString()
                                      << false;
        // The precision decides the verdict, yet the valid folder is still returned.
        QTest::newRow("bad precision, folder kept") << "1" << "80" << "<dir>" << eightBox << InputField::Precision
                                                    << "20" << true;
        // Two faults: the precision is the one reported, and the unusable folder comes back empty.
        QTest::newRow("bad precision, bad folder") << "1" << "80" << "<file>" << eightBox << InputField::Precision
                                                   << "20" << false;
    }
    void scanInputs()
    {
        QFETCH(QString, precision);
        QFETCH(QString, threshold);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(InputField, field);
        QFETCH(QString, reset);
        QFETCH(bool, folderTaken);
        // Each row gets its own folder, which is removed when the slot returns.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An empty file is enough, since the check asks what kind of path it is and not what it
        // contains.
        file.close();
        // Both replacements change the fetched string in place. A row without placeholders, such
        // as the blank one, passes through as it is.
        folder.replace(QStringLiteral("<dir>"), dir.path()).replace(QStringLiteral("<file>"), file.fileName());

        const ScanInputs in = checkScanInputs(precision, threshold, folder);
        QCOMPARE(in.verdict.ok, message.isEmpty());
        QCOMPARE(in.verdict.message, message);
        QCOMPARE(in.verdict.field, field);
        QCOMPARE(in.verdict.resetText, reset);
        // The expected folder is the bare temporary path, even for the row that puts blanks around
        // it.
        QCOMPARE(in.folder, folderTaken ? dir.path() : QString());
        QCOMPARE(in.precision, precision.toInt());
        QCOMPARE(in.threshold, threshold.toInt());
    }

    void detectOutcomes_data()
    {
        // The flags say which phases ran, the numbers how many pairs they returned. Text and
        // visibility of a link are separate columns because a link can be filled in and still be
        // hidden.
        QTest::addColumn<bool>("textChecked");
        QTest::addColumn<int>("texts");
        QTest::addColumn<bool>("imageChecked");
        QTest::addColumn<int>("images");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("textLink");
        QTest::addColumn<bool>("textVisible");
        QTest::addColumn<QString>("imageLink");
        QTest::addColumn<bool>("imageVisible");

        const QString textLink3 = QStringLiteral("<a href=\"view\">文本查重结果:3(点击查看)</a>");
        const QString textLink0 = QStringLiteral("<a href=\"view\">文本查重结果:0(点击查看)</a>");
        const QString imageLink0 = QStringLiteral("<a href=\"view\">图像查重结果:0(点击查看)</a>");
        const QString imageLink2 = QStringLiteral("<a href=\"view\">图像查重结果:2(点击查看)</a>");
        // With no phase checked the advice to lower the threshold is left out, and both links stay
        // without text.
        QTest::newRow("nothing checked") << false << 0 << false << 0 << QStringLiteral("查重完成：未找到相似内容。")
                                         << QString() << false << QString() << false;
        // A phase that ran without finding anything still gets its link text with a count of 0,
        // but the link is hidden. The status now adds the advice about the threshold.
        QTest::newRow("empty lists") << true << 0 << false << 0
                                     << QStringLiteral("查重完成：未找到相似内容（可尝试降低相似度阈值）。")
                                     << textLink0 << false << QString() << false;
        QTest::newRow("both checked, none found")
            << true << 0 << true << 0 << QStringLiteral("查重完成：未找到相似内容（可尝试降低相似度阈值）。")
            << textLink0 << false << imageLink0 << false;
        // As soon as there are pairs, the status lists the checked phases with their counts, a
        // count of 0 included.
        QTest::newRow("3 texts, images without pairs")
            << true << 3 << true << 0 << QStringLiteral("查重完成：文本结果 3 条，图像结果 0 组") << textLink3
            << true << imageLink0 << false;
        QTest::newRow("texts without pairs, 2 images")
            << true << 0 << true << 2 << QStringLiteral("查重完成：文本结果 0 条，图像结果 2 组") << textLink0
            << false << imageLink2 << true;
        QTest::newRow("both found") << true << 3 << true << 2
                                    << QStringLiteral("查重完成：文本结果 3 条，图像结果 2 组") << textLink3 << true
                                    << imageLink2 << true;
        // The phase that was not checked is left out of the status instead of being listed with 0.
        QTest::newRow("images only") << false << 0 << true << 2 << QStringLiteral("查重完成：图像结果 2 组")
                                     << QString() << false << imageLink2 << true;
        // The status counts every pair the run returned; the link of a phase not checked stays hidden.
        QTest::newRow("unchecked pairs") << false << 4 << true << 0 << QStringLiteral("查重完成：图像结果 0 组")
                                         << QString() << false << imageLink0 << false;
    }
    void detectOutcomes()
    {
        QFETCH(bool, textChecked);
        QFETCH(int, texts);
        QFETCH(bool, imageChecked);
        QFETCH(int, images);
        QFETCH(QString, status);
        QFETCH(QString, textLink);
        QFETCH(bool, textVisible);
        QFETCH(QString, imageLink);
        QFETCH(bool, imageVisible);
        const DetectOutcome out = detectOutcome(resultWith(textChecked, texts, imageChecked, images));
        QCOMPARE(out.status, status);
        QCOMPARE(out.textLink, textLink);
        // Comparing the strings takes null and empty as equal, so this asks separately that a
        // phase that did not run has a null link.
        QCOMPARE(out.textLink.isNull(), textLink.isNull());
        QCOMPARE(out.textLinkVisible, textVisible);
        QCOMPARE(out.imageLink, imageLink);
        QCOMPARE(out.imageLinkVisible, imageVisible);
    }

    void scanOutcomes_data()
    {
        // "count" is the number of valid images and "pairs" the number of similar pairs; "ok"
        // tells whether the scan could compare at all.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("preview");
        // One image cannot form a pair, so the status names the shortage and the current count,
        // and no preview is shown.
        QTest::newRow("one image") << false << 1 << 0 << QStringLiteral("有效图片不足 2 张（当前 1 张），无法查重。")
                                   << false;
        QTest::newRow("missing folder") << false << 0 << 0
                                        << QStringLiteral("有效图片不足 2 张（当前 0 张），无法查重。") << false;
        // The preview is shown although there are no pairs: in these rows it follows "ok" and not
        // the number of pairs.
        QTest::newRow("no pair") << true << 5 << 0
                                 << QStringLiteral(
                                        "有效图片 5 张（含子目录），未找到相似度达到阈值的图像（可尝试降低阈值）。")
                                 << true;
        QTest::newRow("pairs") << true << 12 << 3 << QStringLiteral("有效图片 12 张（含子目录），找到 3 组相似图像。")
                               << true;
    }
    void scanOutcomes()
    {
        QFETCH(bool, ok);
        QFETCH(int, count);
        QFETCH(int, pairs);
        QFETCH(QString, status);
        QFETCH(bool, preview);
        const ScanOutcome out = scanOutcome(ok, count, pairs);
        QCOMPARE(out.status, status);
        QCOMPARE(out.showPreview, preview);
    }

    void splitByKind()
    {
        // Filled beforehand to show that the function appends and leaves earlier entries in place.
        QStringList images{QStringLiteral("/old.png")};
        QStringList texts;
        // The last suffix decides, in upper or lower case: h.tar.gz counts as gz and is dropped,
        // like the docx file. The dot in the folder /a.qzm does not make "e" a document, while the
        // bare name .svg counts as an image.
        splitPathsByKind({QStringLiteral("/a/b.TXT"), QStringLiteral("/a/c.png"), QStringLiteral("/a/d.docx"),
                          QStringLiteral("/a.qzm/e"), QStringLiteral("/a/f.qzm"), QStringLiteral("/a/g.JPEG"),
                          QStringLiteral("/a/h.tar.gz"), QStringLiteral("/a/.svg")},
                         &images, &texts);
        QCOMPARE(images, (QStringList{"/old.png", "/a/c.png", "/a/g.JPEG", "/a/.svg"}));
        QCOMPARE(texts, (QStringList{"/a/b.TXT", "/a/f.qzm"}));
    }

    // Each panel's texts come before its images; what is neither is not kept.
    void panelsRoundTrip()
    {
        PanelPaths panels;
        // The .doc file is neither text nor image, so it is lost on the way into the configuration
        // and cannot come back.
        panels.exclusions = QStringList{"/x/1.png", "/x/2.txt", "/x/3.doc"};
        panels.left = QStringList{"/l/a.jpg", "/l/b.qzm", "/l/c.png", "/l/d.txt"};
        panels.right = QStringList{"/r/only.txt"};
        const DuplicateDetectFilesConfig config = configFromPanels(panels);
        QCOMPARE(config.excludeImageList, (QStringList{"/x/1.png"}));
        QCOMPARE(config.excludeTxtList, (QStringList{"/x/2.txt"}));
        // Within a kind the order of the panel is kept, here a.jpg before c.png.
        QCOMPARE(config.lImageList, (QStringList{"/l/a.jpg", "/l/c.png"}));
        QCOMPARE(config.lTxtList, (QStringList{"/l/b.qzm", "/l/d.txt"}));
        QCOMPARE(config.rImageList, QStringList());
        QCOMPARE(config.rTxtList, (QStringList{"/r/only.txt"}));

        // The way back does not restore the original order. The left panel began with a.jpg and
        // now begins with b.qzm, because the configuration keeps two lists and not the mixed
        // sequence.
        const PanelPaths back = panelsFromConfig(config);
        QCOMPARE(back.exclusions, (QStringList{"/x/2.txt", "/x/1.png"}));
        QCOMPARE(back.left, (QStringList{"/l/b.qzm", "/l/d.txt", "/l/a.jpg", "/l/c.png"}));
        QCOMPARE(back.right, (QStringList{"/r/only.txt"}));
    }

    void configSuffix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        // The suffix is appended when the file name has none. An existing one is left alone,
        // whether it is dupcfg or json.
        QTest::newRow("no suffix") << "/d/run" << "/d/run.dupcfg";
        QTest::newRow("dupcfg") << "/d/run.dupcfg" << "/d/run.dupcfg";
        QTest::newRow("json kept") << "/d/run.json" << "/d/run.json";
        // Looking for a dot in the whole path would find the one in d.v2 and leave the name
        // without a suffix.
        QTest::newRow("dotted folder") << "/d.v2/run" << "/d.v2/run.dupcfg";
    }
    void configSuffix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(withConfigSuffix(chosen), saved);
    }

    void droppedFolders()
    {
        QTemporaryDir dir;
        // Opening a file for writing does not create missing folders, so sub has to exist first.
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        const QString file = dir.filePath(QStringLiteral("sub/pic.png"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A dropped file stands for the folder that contains it; a dropped folder stands for
        // itself.
        QCOMPARE(droppedFolder({QUrl::fromLocalFile(file)}), dir.filePath(QStringLiteral("sub")));
        QCOMPARE(droppedFolder({QUrl::fromLocalFile(dir.path())}), dir.path());
        // A URL that is not a local file is passed over, and the next one in the list is used.
        QCOMPARE(droppedFolder({QUrl(QStringLiteral("https://example.org/a.png")), QUrl::fromLocalFile(dir.path())}),
                 dir.path());
        // With no local URL, as with an empty list, the result is an empty string.
        QCOMPARE(droppedFolder({QUrl(QStringLiteral("https://example.org/a.png"))}), QString());
        QCOMPARE(droppedFolder({}), QString());
    }

    void settingsDefaultsAndRoundTrip()
    {
        // Removing the group key removes the keys below it, so values left in the store cannot
        // disturb the check for defaults.
        store().remove(QStringLiteral("duplicateDetect"));
        // With nothing stored, loading has to give the same values as a default-constructed
        // object.
        QVERIFY(loadMultiDetectSettings() == MultiDetectSettings());
        MultiDetectSettings s;
        s.precision = 300;  // stored as it is: the run's checks judge it
        s.threshold = 0;
        s.textMinLen = -5;
        s.hashEnum = 2;
        s.interpolationMode = 3;
        saveMultiDetectSettings(s);
        QVERIFY(loadMultiDetectSettings() == s);
        QSettings raw = store();
        // Reads the values past the load function to pin down the key names. Saving and loading
        // under a renamed key would still agree with each other, but settings stored earlier would
        // no longer be found.
        QCOMPARE(raw.value(QStringLiteral("duplicateDetect/multi/precisionImage")).toInt(), 300);
        QCOMPARE(raw.value(QStringLiteral("duplicateDetect/multi/hashEnum")).toInt(), 2);
        // Leaves the store without the group, so the values 300 and -5 do not remain in the user's
        // settings.
        store().remove(QStringLiteral("duplicateDetect"));
    }

    void clamping_data()
    {
        // The result lies between 0 and count - 1: index 7 of 3 entries gives 2, and -3 gives 0.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("clamped");
        QTest::newRow("inside") << 1 << 3 << 1;
        QTest::newRow("above") << 7 << 3 << 2;
        QTest::newRow("below") << -3 << 4 << 0;
        // With no entries there is no valid index, so the result is -1, Qt's usual value for no
        // selection.
        QTest::newRow("no entries") << 0 << 0 << -1;
    }
    void clamping()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, clamped);
        QCOMPARE(clampedIndex(index, count), clamped);
    }
};

// The helpers need no window, so a main() with a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDetectDialogHelpers)
#include "tst_detectdialoghelpers.moc"
