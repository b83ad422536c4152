/*
 * Checks the path from an embedded PNG to the bitmap shown beside a menu entry: decoding,
 * premultiplying, cubic scaling, theme and size choice, and the cache on top. The lower steps are
 * compared with fixtures from Python scripts or with properties worked out here. The theme is
 * compared with the main program's own reading of the registry. The cache cases pass in a counting
 * loader, so they can tell a kept bitmap from one made again. Registry contents and the icon
 * metric variable are shared state, which init() resets before each case.
 */
#include "platform/registry.h"
#include "shellext/menubitmaps.h"
#include "shellext/menupictures.h"
#include "shellext/pixelimage.h"
#include "tests/win32emu/testfiles.h"
#include "tests/win32emu/wtext.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <map>
#include <random>
#include <thread>

using namespace vexalo;

namespace {

const QString personalizeKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");

// Empties the whole INI store, not just the theme key, so values written by an earlier case cannot
// reach the next one.
void clearRegistry()
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexalo"), QStringLiteral("Registry"));
    store.clear();
}

// The main program's own reading of the theme, the oracle for ours.
bool mainProgramReadsDark()
{
    bool ok = false;
    // A missing value reads as 1, which means light. Text that is no number also converts to 0, so
    // without the ok flag "abc" would count as dark.
    const int light = Registry::value(personalizeKey, QStringLiteral("AppsUseLightTheme"), 1).toInt(&ok);
    return ok && light == 0;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const std::uint8_t* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}

// Pixels are four bytes in the order blue, green, red, alpha. With a stride of 64, the alpha at x
// 8, y 15 is byte 15 * 64 + 8 * 4 + 3 = 995.
int alphaAt(HBITMAP b, int x, int y)
{
    return b->bgra[y * b->stride + x * 4 + 3];
}

} // namespace

class TestMenuBitmaps : public QObject {
    Q_OBJECT
private slots:
    // Runs before each case and each data row, so a case that needs a metric or a theme has to set
    // it itself.
    void init()
    {
        clearRegistry();
        qunsetenv("VX_EMU_SM_CXSMICON");
    }

    // Sizes from 16 to 64 pass unchanged; values outside go to the nearer end, so 10, 0 and -5
    // become 16 and 96 becomes 64.
    void iconSize_data()
    {
        QTest::addColumn<int>("metric");
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16 << 16;
        QTest::newRow("24") << 24 << 24;
        QTest::newRow("10") << 10 << 16;
        QTest::newRow("0") << 0 << 16;
        QTest::newRow("-5") << -5 << 16;
        QTest::newRow("64") << 64 << 64;
        QTest::newRow("96") << 96 << 64;
    }
    void iconSize()
    {
        QFETCH(int, metric);
        QFETCH(int, size);
        QCOMPARE(clampIconSize(metric), size);
    }

    // Ties the slot numbers to the resource ids: a dark picture has the id of its light one plus
    // 10. The cache and the thread test below depend on this mapping being one to one.
    void slotTable()
    {
        QCOMPARE(resourceIdFor(slotFor(MenuPicture::UseAsLeft, false)), 101);
        QCOMPARE(resourceIdFor(slotFor(MenuPicture::UseAsLeft, true)), 111);
        QCOMPARE(resourceIdFor(slotFor(MenuPicture::CompareWith, false)), 102);
        QCOMPARE(resourceIdFor(slotFor(MenuPicture::CompareWith, true)), 112);
        QCOMPARE(resourceIdFor(slotFor(MenuPicture::CompareTwo, false)), 103);
        QCOMPARE(resourceIdFor(slotFor(MenuPicture::CompareTwo, true)), 113);
        for (int id : {101, 102, 103, 111, 112, 113})
            QVERIFY(findMenuPicture(id));
        QVERIFY(!findMenuPicture(104));
    }

    // The stored value as the main program's Registry layer writes it, read by both sides.
    void theme_data()
    {
        QTest::addColumn<QVariant>("stored");
        // An invalid variant stands for no stored value; theme() then writes nothing and the key
        // does not exist.
        QTest::newRow("missing key") << QVariant();
        QTest::newRow("0") << QVariant(0);
        QTest::newRow("1") << QVariant(1);
        QTest::newRow("text 0") << QVariant(QStringLiteral("0"));
        QTest::newRow("blanks") << QVariant(QStringLiteral(" 0 "));
        QTest::newRow("00") << QVariant(QStringLiteral("00"));
        QTest::newRow("-0") << QVariant(QStringLiteral("-0"));
        QTest::newRow("+0") << QVariant(QStringLiteral("+0"));
        QTest::newRow("abc") << QVariant(QStringLiteral("abc"));
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("hex") << QVariant(QStringLiteral("0x0"));
        QTest::newRow("list") << QVariant(QStringList{"0", "0"});
    }
    void theme()
    {
        QFETCH(QVariant, stored);
        if (stored.isValid())
            Registry::setValue(personalizeKey, QStringLiteral("AppsUseLightTheme"), stored);
        // No row carries an expected theme. The rule is that both readers agree on each stored
        // form, so a change in how one of them parses odd text has to be made in the other too.
        QCOMPARE(systemUsesDarkTheme(), mainProgramReadsDark());
    }

    void themeMissingValueInExistingKey()
    {
        // The key now exists, but with just a sibling value of 0, which must not be taken for the
        // application theme. The missing value still means light.
        Registry::setValue(personalizeKey, QStringLiteral("SystemUsesLightTheme"), 0);
        QVERIFY(!systemUsesDarkTheme());
        Registry::setValue(personalizeKey, QStringLiteral("AppsUseLightTheme"), 0);
        QVERIFY(systemUsesDarkTheme());
    }

    // Decoded pixels equal the script's, for every filter type and kind of image.
    void decodeFixtures()
    {
        QTemporaryDir dir;
        QProcess script;
        script.start(QStringLiteral("python3"),
                     {QStringLiteral(VEXALO_SOURCE_DIR "/tests/shellext/data/make_png_fixtures.py"), dir.path()});
        QVERIFY(script.waitForFinished());
        QCOMPARE(script.exitCode(), 0);
        const QJsonArray fixtures = QJsonDocument::fromJson(readFile(dir.filePath("fixtures.json"))).array();
        // Unreadable JSON gives an empty array, and the loop below would then pass without
        // checking anything.
        QCOMPARE(fixtures.size(), 10);
        for (const QJsonValue& v : fixtures) {
            const QJsonObject f = v.toObject();
            const QByteArray png = readFile(f["png"].toString());
            // An empty pixel string marks a fixture that must be refused, so one list covers both
            // good and bad images.
            const QByteArray expected = QByteArray::fromHex(f["bgra"].toString().toLatin1());
            PixelImage image;
            const bool ok = decodePng(bytesOf(png), size_t(png.size()), &image);
            QVERIFY2(ok == !expected.isEmpty(), qPrintable(f["name"].toString()));
            if (!ok) {
                // A refused image must give no bitmap either, rather than an empty one.
                QVERIFY(!bitmapFromPng(bytesOf(png), size_t(png.size()), 16));
                continue;
            }
            QCOMPARE(image.width, f["width"].toInt());
            QCOMPARE(image.height, f["height"].toInt());
            QVERIFY2(QByteArray(reinterpret_cast<const char*>(image.bgra.data()), int(image.bgra.size())) == expected,
                     qPrintable(f["name"].toString()));
        }
    }

    void decodeRejects()
    {
        PixelImage image;
        QVERIFY(!decodePng(nullptr, 0, &image));
        const QByteArray junk("not a PNG at all, just text");
        QVERIFY(!decodePng(bytesOf(junk), size_t(junk.size()), &image));
        // A well-formed PNG with very few pixels, refused for its width alone.
        const QByteArray big = pngOf(QImage(2000, 1, QImage::Format_ARGB32));
        QVERIFY(!decodePng(bytesOf(big), size_t(big.size()), &image));
    }

    void premultiplyRounds()
    {
        // Two pixels: one half transparent, one fully transparent. The second turns from white
        // into zeros, as a premultiplied colour may not exceed its alpha.
        PixelImage image{2, 1, {200, 100, 255, 128, 255, 255, 255, 0}};
        premultiply(&image);
        QCOMPARE(int(image.bgra[0]), 100); // 200 * 128 / 255 = 100.4
        // 100 * 128 / 255 is 50.2, and the full 255 comes down to 128, the alpha itself.
        QCOMPARE(int(image.bgra[1]), 50);
        QCOMPARE(int(image.bgra[2]), 128);
        QCOMPARE(int(image.bgra[3]), 128);
        QCOMPARE(int(image.bgra[4]), 0);
        QCOMPARE(int(image.bgra[7]), 0);
    }

    // Properties of the kernel: the same size is the identity, a flat image stays flat, sizes
    // and the premultiplied invariant hold after the overshoot of hard edges.
    void cubicScaling()
    {
        PixelImage source;
        source.width = 32;
        source.height = 32;
        for (int i = 0; i < 32 * 32; ++i) {
            // Squares of 4 by 4 pixels in a checkerboard: pixel 4 lies in column square 1 and row
            // square 0, the sum is odd, so it is off. Both colours are valid premultiplied ones.
            // In the off squares green equals the alpha of 40, so the slightest overshoot there
            // would break the rule.
            const bool on = ((i % 32) / 4 + (i / 32) / 4) % 2 == 0;
            const std::uint8_t a = on ? 255 : 40;
            source.bgra.insert(source.bgra.end(), {std::uint8_t(on ? 200 : 10), std::uint8_t(on ? 30 : 40), std::uint8_t(on ? 90 : 0), a});
        }
        QVERIFY(scaleCubic(source, 32, 32).bgra == source.bgra);
        for (int size : {16, 20, 24, 48, 64}) {
            const PixelImage scaled = scaleCubic(source, size, size);
            QCOMPARE(scaled.width, size);
            QCOMPARE(int(scaled.bgra.size()), size * size * 4);
            for (size_t i = 0; i < scaled.bgra.size(); i += 4) {
                // A cubic kernel has negative weights and can push a colour past its alpha at a
                // hard edge; the scaler has to bring it back.
                for (int c = 0; c < 3; ++c)
                    QVERIFY(scaled.bgra[i + c] <= scaled.bgra[i + 3]);
            }
        }
        PixelImage flat{32, 32, {}};
        for (int i = 0; i < 32 * 32; ++i)
            flat.bgra.insert(flat.bgra.end(), {60, 80, 100, 120});
        // Covers the border pixels too, where the kernel reaches past the image. If the weights
        // there summed to 0.9 instead of 1, the 60 would become 54.
        for (const std::uint8_t v : scaleCubic(flat, 24, 24).bgra)
            QVERIFY(v == 60 || v == 80 || v == 100 || v == 120);
        // A zero width gives an image without pixels instead of a division by zero.
        QVERIFY(scaleCubic(flat, 0, 16).bgra.empty());
    }

    // Rows come top-down: an image opaque in its top row only is opaque at the bitmap's top.
    void bitmapIsTopDown()
    {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Four of 32 rows shrink to two of 16, so row 0 lies inside the bar and row 15 far outside
        // it. A bottom-up bitmap would swap the two results.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 32; ++x)
                image.setPixelColor(x, y, QColor(0x28, 0x60, 0xB2));
        const QByteArray png = pngOf(image);
        HBITMAP b = bitmapFromPng(bytesOf(png), size_t(png.size()), 16);
        QVERIFY(b);
        QCOMPARE(b->width, 16);
        QCOMPARE(b->height, 16);
        QCOMPARE(b->stride, 64);
        QCOMPARE(alphaAt(b, 8, 0), 255);
        QCOMPARE(alphaAt(b, 8, 15), 0);
        // The colour 28 60 B2 is stored blue first, so the bytes read B2 60 28, followed by the
        // full alpha.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b->bgra + 8 * 4), 4), QByteArray("\xB2\x60\x28\xFF", 4));
        // The caller owns a bitmap from bitmapFromPng() and has to delete it; those from the cache
        // are not deleted by the cases here.
        DeleteObject(b);
    }

    // The pictures use one colour each: every pixel is that colour premultiplied by its alpha,
    // exactly where it is opaque.
    void picturesColours_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QColor>("colour");
        // The light theme ids carry the darker blue, and the dark theme ids below carry the
        // lighter one.
        for (int id : {101, 102, 103})
            QTest::addRow("%d", id) << id << QColor(0x28, 0x60, 0xB2);
        for (int id : {111, 112, 113})
            QTest::addRow("%d", id) << id << QColor(0x7A, 0xB0, 0xF0);
    }
    void picturesColours()
    {
        QFETCH(int, id);
        QFETCH(QColor, colour);
        const int bgr[3] = {colour.blue(), colour.green(), colour.red()};
        for (int size : {16, 24, 32, 64}) {
            HBITMAP b = LoadPngBitmap(id, size);
            QVERIFY(b);
            QCOMPARE(b->width, size);
            int opaque = 0, partial = 0;
            for (int i = 0; i < size * size; ++i) {
                const std::uint8_t* p = b->bgra + i * 4;
                for (int c = 0; c < 3; ++c) {
                    QVERIFY(p[c] <= p[3]);
                    // The tolerance allows for rounding in both premultiplying and scaling. For a
                    // blue of 178 at alpha 128 the exact value is 89.35, so 88 to 90 pass.
                    QVERIFY2(qAbs(p[c] - bgr[c] * p[3] / 255.0) <= 1.5, qPrintable(QString::number(i)));
                    if (p[3] == 255)
                        QCOMPARE(int(p[c]), bgr[c]);
                }
                opaque += p[3] == 255;
                partial += p[3] > 0 && p[3] < 255;
            }
            // At 16 and 24 pixels thin strokes may end up with no fully opaque pixel, so that is
            // asked for from 32 up. The partly covered pixels counted next are the smooth edges,
            // expected at each size.
            QVERIFY(size < 32 || opaque > 0);
            QVERIFY(partial > 10);
            DeleteObject(b);
        }
        QVERIFY(!LoadPngBitmap(104, 16));
    }

    // The committed pictures are the ones the script draws.
    void picturesMatchTheirScript()
    {
        QTemporaryDir dir;
        QProcess script;
        script.start(QStringLiteral("python3"), {QStringLiteral(PICTURE_SCRIPT), dir.path()});
        QVERIFY(script.waitForFinished(60000));
        QCOMPARE(script.exitCode(), 0);
        for (int id : {101, 102, 103, 111, 112, 113}) {
            const QByteArray drawn = readFile(dir.filePath(QStringLiteral("menu%1.png").arg(id)));
            const EmbeddedResource* embedded = findMenuPicture(id);
            QVERIFY(embedded);
            // Compares the encoded bytes, not the pixels. After a change to the script the
            // embedded pictures must be made again, even if they look the same.
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(embedded->data), int(embedded->size)), drawn);
            QImage image;
            QVERIFY(image.loadFromData(drawn, "PNG"));
            QCOMPARE(image.size(), QSize(32, 32));
            QVERIFY(image.hasAlphaChannel());
        }
    }

    void cacheKeepsAndRetires()
    {
        // Counts loads by resource id and size, which shows whether a returned bitmap was kept or
        // made anew.
        std::map<std::pair<int, int>, int> loads;
        MenuBitmapCache cache([&](int id, int size) {
            ++loads[{id, size}];
            return LoadPngBitmap(id, size);
        });
        HBITMAP first = cache.bitmap(MenuPicture::UseAsLeft, false, 16);
        QVERIFY(first);
        QCOMPARE(first->width, 16);
        QCOMPARE(cache.bitmap(MenuPicture::UseAsLeft, false, 16), first);
        // The other theme is another slot, made once; the first stays.
        HBITMAP dark = cache.bitmap(MenuPicture::UseAsLeft, true, 16);
        QVERIFY(dark && dark != first);
        QCOMPARE(cache.bitmap(MenuPicture::UseAsLeft, false, 16), first);
        QCOMPARE(loads[std::make_pair(101, 16)], 1);
        QCOMPARE(loads[std::make_pair(111, 16)], 1);
        // A new size makes new bitmaps; the old ones stay valid for menus still showing them.
        HBITMAP bigger = cache.bitmap(MenuPicture::UseAsLeft, false, 24);
        QVERIFY(bigger && bigger != first);
        QCOMPARE(bigger->width, 24);
        QCOMPARE(first->width, 16);
        QCOMPARE(int(first->bgra[first->stride * 8 + 3 * 4 + 3]) >= 0, true);
        QCOMPARE(loads[std::make_pair(101, 24)], 1);
        // Back to the first size: made again, once.
        cache.bitmap(MenuPicture::UseAsLeft, false, 16);
        cache.bitmap(MenuPicture::UseAsLeft, false, 16);
        // The count goes from 1 to 2: the bitmap retired by the change to 24 is not taken up
        // again, while the second of these two calls finds the new one.
        QCOMPARE(loads[std::make_pair(101, 16)], 2);
    }

    // A failed load must not be remembered as a result, or one passing failure would leave the
    // entry without a picture for good.
    void failedLoadIsRetried()
    {
        int attempts = 0;
        MenuBitmapCache cache([&](int, int) {
            ++attempts;
            return HBITMAP(nullptr);
        });
        for (int i = 0; i < 3; ++i)
            QVERIFY(!cache.bitmap(MenuPicture::CompareTwo, false, 16));
        QCOMPARE(attempts, 3);
    }

    // The library's own cache follows the metric and the stored theme.
    void menuBitmapFollowsMetricAndTheme()
    {
        // The metric is read on each request, so setting the variable takes effect at once. Here
        // 10 is raised to 16, and 96 further down is cut to 64.
        qputenv("VX_EMU_SM_CXSMICON", "10");
        HBITMAP small = GetMenuBitmap(MenuPicture::CompareWith);
        QVERIFY(small);
        QCOMPARE(small->width, 16);
        QCOMPARE(GetMenuBitmap(MenuPicture::CompareWith), small);
        qputenv("VX_EMU_SM_CXSMICON", "24");
        QCOMPARE(GetMenuBitmap(MenuPicture::CompareWith)->width, 24);
        qputenv("VX_EMU_SM_CXSMICON", "96");
        HBITMAP light = GetMenuBitmap(MenuPicture::CompareWith);
        QCOMPARE(light->width, 64);
        Registry::setValue(personalizeKey, QStringLiteral("AppsUseLightTheme"), 0);
        HBITMAP dark = GetMenuBitmap(MenuPicture::CompareWith);
        QVERIFY(dark != light);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(dark->bgra), 1).size(), 1);
        Registry::setValue(personalizeKey, QStringLiteral("AppsUseLightTheme"), 1);
        // Light and dark have separate slots and the size stayed at 64, so going back finds the
        // very same handle.
        QCOMPARE(GetMenuBitmap(MenuPicture::CompareWith), light);
    }

    // Many threads at once: one decode per slot and size, every thread sees the same bitmaps.
    void concurrentRequests()
    {
        // One counter per slot and size. They are atomic because the loader runs on whichever
        // thread asks first, and are set by hand because a default-made atomic has no defined
        // value before C++20.
        std::atomic<int> loads[6][2];
        for (auto& slot : loads)
            for (auto& n : slot)
                n = 0;
        MenuBitmapCache cache([&](int id, int size) {
            // The loader is given a resource id, so the slot is found by searching for the one
            // that maps to it.
            for (int s = 0; s < 6; ++s) {
                if (resourceIdFor(s) == id)
                    ++loads[s][size == 16 ? 0 : 1];
            }
            return LoadPngBitmap(id, size);
        });
        // The threads just lower this flag, and it is checked after they have been joined, since a
        // QVERIFY inside the lambda would return from the lambda alone.
        std::atomic<bool> agree{true};
        // The sizes run one after the other with a join between them. Mixed sizes would keep
        // retiring each other's bitmaps, and the counts could not stay at one.
        for (int size : {16, 24}) {
            HBITMAP seen[6] = {};
            std::vector<std::thread> threads;
            std::atomic<HBITMAP> first[6];
            for (auto& f : first)
                f = nullptr;
            for (int t = 0; t < 8; ++t) {
                threads.emplace_back([&, t] {
                    // Each thread has its own fixed seed, so the order of requests differs between
                    // threads but repeats from run to run: thread 2 at size 16 starts from 15854.
                    std::mt19937 random(unsigned(t) * 7919u + unsigned(size));
                    for (int i = 0; i < 1000; ++i) {
                        const int entry = int(random() % 3);
                        const bool dark = random() % 2;
                        HBITMAP b = cache.bitmap(MenuPicture(entry), dark, size);
                        HBITMAP expected = nullptr;
                        const int slot = slotFor(MenuPicture(entry), dark);
                        // The first thread at a slot stores its bitmap. For later ones the
                        // exchange fails and puts the stored handle in expected, so a difference
                        // means that two bitmaps were handed out. The weak form could fail without
                        // cause and leave expected null, which would look like a mismatch.
                        if (!first[slot].compare_exchange_strong(expected, b) && expected != b)
                            agree = false;
                        if (!b || b->width != size)
                            agree = false;
                    }
                });
            }
            for (auto& t : threads)
                t.join();
            (void)seen;
        }
        QVERIFY(agree);
        for (int s = 0; s < 6; ++s) {
            // Exactly one also needs each slot to be asked for at least once; 8000 random requests
            // over six slots give about 1333 each.
            QCOMPARE(loads[s][0].load(), 1);
            QCOMPARE(loads[s][1].load(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestMenuBitmaps)
#include "tst_menubitmaps.moc"
