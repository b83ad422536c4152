/*
 * Checks two calculations of the window without building one: which state each control takes for a
 * tab, and where a toolbar that is too narrow is cut. Each test function reads its rows from the
 * function of the same name ending in _data. For the controls, describe() flattens a whole
 * ActionState into one line, so a row can name every control and a failure shows all of them
 * together. For the toolbar, a short string of tokens is parsed into items and the returned start
 * index is compared.
 */
#include "ui/shell/actionstate.h"
#include "ui/shell/toolbaroverflow.h"

#include <QtTest>

using namespace vexalo;

// Lets addColumn and QFETCH carry a TextPageState in a QVariant. The macro specializes a Qt
// template, so it stands outside every namespace and uses the full type name.
Q_DECLARE_METATYPE(vexalo::TextPageState)

namespace {

// One control as "name:" plus e (enabled) or d, then + (checked), - (unchecked) or = (left as is).
QString describe(const char* name, const ControlState& c)
{
    QString s = QLatin1String(name) + QLatin1Char(':') + QLatin1Char(c.enabled ? 'e' : 'd');
    // checked has three cases, so its presence is tested before its value: a held false prints
    // "-", and only a missing value prints "=".
    s += !c.checked ? QLatin1Char('=') : (*c.checked ? QLatin1Char('+') : QLatin1Char('-'));
    return s;
}

QString describe(const ActionState& a)
{
    QStringList parts;
    // The algorithm box has an index in place of a check mark, so "algo:e1" means enabled with
    // entry 1 shown.
    parts << QStringLiteral("algo:%1%2").arg(a.algorithmEnabled ? 'e' : 'd').arg(a.algorithmIndex);
    // The order and the short names here must match the expected strings below exactly, since the
    // lines are compared as a whole.
    parts << describe("ws", a.ignoreWhitespace) << describe("le", a.ignoreLineEndings)
          << describe("syn", a.syntaxHighlight) << describe("reload", a.reload) << describe("save", a.saveSides)
          << describe("office", a.compareInOffice) << describe("nav", a.prevNext) << describe("ln", a.lineNumbers)
          << describe("wrap", a.wordWrap) << describe("map", a.miniMap) << describe("ruler", a.columnRuler)
          << describe("sbs", a.sideBySide) << describe("tb", a.topBottom) << describe("sp", a.showSpaces)
          << describe("tab", a.showTabs) << describe("cr", a.showCr) << describe("lf", a.showLf);
    return parts.join(QLatin1Char(' '));
}

// A text page with every option away from its default.
TextPageState busyText()
{
    TextPageState t;
    t.algorithm = 1;
    t.ignoreWhitespace = true;
    t.ignoreLineEndings = true;
    t.syntaxHighlight = false;
    t.canCompareInOffice = true;
    t.lineNumbers = false;
    t.wordWrap = false;
    t.miniMap = false;
    t.columnRuler = false;
    t.verticalLayout = true;
    t.showSpaces = t.showTabs = t.showCr = t.showLf = true;
    return t;
}

// What a tab without text gives: everything is disabled, the marks fall back to fixed values such
// as line numbers on and side by side, and those with "=" keep whatever they showed before.
const QString noText = QStringLiteral("algo:d0 ws:d- le:d- syn:d= reload:d= save:d= office:d= nav:d= ln:d+ wrap:d+ "
                                      "map:d+ ruler:d= sbs:d+ tb:d- sp:d- tab:d- cr:d- lf:d-");

} // namespace

class TestActionState : public QObject {
    Q_OBJECT

private slots:
    void controlsFollowTheTab_data()
    {
        // PageKind travels as an int, which needs no metatype declaration, and is cast back in the
        // test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<TextPageState>("text");
        QTest::addColumn<QString>("expected");

        // The text state is ignored for every other kind: busyText() shows it.
        QTest::newRow("welcome") << int(PageKind::Other) << busyText() << noText;
        QTest::newRow("sync") << int(PageKind::Sync) << busyText() << noText;
        QTest::newRow("merge") << int(PageKind::Merge) << busyText() << noText;
        QString nav = noText;
        // The only difference from noText: these kinds can step through differences, so the
        // previous and next controls are enabled.
        nav.replace(QLatin1String("nav:d="), QLatin1String("nav:e="));
        QTest::newRow("folder") << int(PageKind::Folder) << busyText() << nav;
        QTest::newRow("image") << int(PageKind::Image) << busyText() << nav;
        QTest::newRow("table") << int(PageKind::Table) << busyText() << nav;
        QTest::newRow("patch viewer") << int(PageKind::Patch) << busyText() << nav;

        QTest::newRow("plain text, defaults")
            << int(PageKind::Text) << TextPageState()
            << "algo:e0 ws:e- le:e- syn:e+ reload:e= save:e= office:d= nav:e= ln:e+ wrap:e+ map:e+ ruler:e+ "
               "sbs:e+ tb:e- sp:e- tab:e- cr:e- lf:e-";
        QTest::newRow("plain text, every option")
            << int(PageKind::Text) << busyText()
            << "algo:e1 ws:e+ le:e+ syn:e- reload:e= save:e= office:e= nav:e= ln:e- wrap:e- map:e- ruler:e- "
               "sbs:e- tb:e+ sp:e+ tab:e+ cr:e+ lf:e+";
        TextPageState hex = busyText();
        hex.hexMode = true;
        // busyText() has highlighting off; it is switched on here to show that hex mode disables
        // the control but keeps its mark ("syn:d+"). The whitespace marks behave differently: they
        // are all on in the state and still come out as "d-".
        hex.syntaxHighlight = true;
        QTest::newRow("hex text")
            << int(PageKind::Text) << hex
            << "algo:e1 ws:e+ le:e+ syn:d+ reload:e= save:d= office:e= nav:e= ln:e- wrap:e- map:e- ruler:e- "
               "sbs:e- tb:e+ sp:d- tab:d- cr:d- lf:d-";
        TextPageState document = TextPageState();
        document.documentMode = true;
        // Set so that the expected "sp:d-" proves document mode clears the mark, and does not
        // merely repeat a default.
        document.showSpaces = true;
        QTest::newRow("document text")
            << int(PageKind::Text) << document
            << "algo:e0 ws:e- le:e- syn:d+ reload:e= save:d= office:d= nav:e= ln:e+ wrap:e+ map:e+ ruler:e+ "
               "sbs:e+ tb:e- sp:d- tab:d- cr:d- lf:d-";
        TextPageState structured = TextPageState();
        // Compared with the plain defaults only saving changes, from "save:e=" to "save:d=";
        // highlighting and the whitespace marks stay usable.
        structured.structured = true;
        QTest::newRow("structured text")
            << int(PageKind::Text) << structured
            << "algo:e0 ws:e- le:e- syn:e+ reload:e= save:d= office:d= nav:e= ln:e+ wrap:e+ map:e+ ruler:e+ "
               "sbs:e+ tb:e- sp:e- tab:e- cr:e- lf:e-";
        TextPageState odd = TextPageState();
        // An index outside the known algorithms falls back to entry 0, and the rest of the line
        // equals the defaults.
        odd.algorithm = 7;
        QTest::newRow("unknown algorithm shows Myers")
            << int(PageKind::Text) << odd
            << "algo:e0 ws:e- le:e- syn:e+ reload:e= save:e= office:d= nav:e= ln:e+ wrap:e+ map:e+ ruler:e+ "
               "sbs:e+ tb:e- sp:e- tab:e- cr:e- lf:e-";
    }

    void controlsFollowTheTab()
    {
        QFETCH(int, kind);
        QFETCH(TextPageState, text);
        QFETCH(QString, expected);
        QCOMPARE(describe(actionStateFor(PageKind(kind), text)), expected);
    }

    void overflowSplit_data()
    {
        QTest::addColumn<QString>("items");  // s: separator, n: an item of width n, x: no widget, ln: a label of the next
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("start");

        // Each item takes its width plus 4, a separator 8; 40 stay free for the button.
        QTest::newRow("everything fits") << "10 s 10" << 200 << -1;
        // 10 + 4, 8 and 10 + 4 make 36, which just fits beside the 40 for the button. An exact fit
        // counts as fitting.
        QTest::newRow("exactly full") << "10 s 10" << 36 + 40 << -1;
        // The 40 are held back even though the items alone would fit in 75. With 35 left, the last
        // item at index 2 does not fit, and the cut moves back over the separator to 1.
        QTest::newRow("one pixel short") << "10 s 10" << 35 + 40 << 1;
        // 126 are left and the first three items use 116, so index 3 is the first that fails; the
        // separator before it is hidden too, giving 2.
        QTest::newRow("cut after a separator") << "50 50 s 50 50" << 40 + 54 + 54 + 8 + 10 << 2;
        // 180 are left and 170 are used after index 3, so only the last item is hidden. An item
        // stands before the cut, so nothing moves back.
        QTest::newRow("cut inside a group") << "50 50 s 50 50" << 40 + 54 + 54 + 8 + 54 + 10 << 4;
        // 112 are left: the two items take 108 and the separator would reach 116, so the separator
        // itself is the first hidden entry.
        QTest::newRow("cut at the separator itself") << "50 50 s 50" << 40 + 54 + 54 + 4 << 2;
        QTest::newRow("two separators move together") << "50 s s 50" << 40 + 54 + 16 + 10 << 1;
        // Only 20 are left and the first item needs 54. 0 means everything is hidden, which
        // differs from -1 for nothing hidden.
        QTest::newRow("nothing fits") << "50 s 50" << 60 << 0;
        QTest::newRow("items without widgets take no room") << "50 x x 50" << 40 + 54 + 54 << -1;
        QTest::newRow("empty toolbar") << "" << 100 << -1;
        // 11 are left: the running sums are 4, 8 and 12, so the third item fails.
        QTest::newRow("zero-width widget still takes 4") << "0 0 0" << 40 + 11 << 2;
        // 106 are left and 96 are used up to the label, so the item at index 3 fails. The cut
        // moves back over its label and then over the separator, to 1.
        QTest::newRow("a label goes with its item") << "50 s l30 50" << 40 + 54 + 8 + 34 + 10 << 1;
        QTest::newRow("a label and its item fit") << "50 s l30 50" << 40 + 54 + 8 + 34 + 54 << -1;
    }

    void overflowSplit()
    {
        QFETCH(QString, items);
        QFETCH(int, width);
        QFETCH(int, start);
        QVector<ToolbarItem> list;
        // Skipping empty parts makes "" an empty list and not one item of width 0.
        for (const QString& t : items.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            ToolbarItem item;
            item.separator = t == QLatin1String("s");
            item.hasWidget = t != QLatin1String("x");
            item.labelsNext = t.startsWith(QLatin1Char('l'));
            // toInt gives 0 for "s" and "x"; for "l30" the leading letter is cut off first,
            // leaving 30.
            item.width = t.mid(item.labelsNext ? 1 : 0).toInt();
            list << item;
        }
        // For 0 and -1 no item stands before the cut, so the check on the previous item below runs
        // only for a positive result.
        const int got = toolbarOverflowStart(list, width);
        QCOMPARE(got, start);
        // The hidden part never starts right after a separator or a label.
        if (got > 0)
            QVERIFY(!list[got - 1].separator && !list[got - 1].labelsNext);
    }
};

// No application object is created, so code tested here must not need widgets or an event loop.
QTEST_APPLESS_MAIN(TestActionState)
#include "tst_actionstate.moc"
