/*
 * Drives the shell extension library through its COM contract: class lookup, reference counts,
 * server locks, selection checks, help texts, refused commands and menu entries. One
 * HandlerLibrary is loaded before the tests and shared by them until cleanupTestCase() unloads it.
 * factory() asks the library for a class factory, and handlerFor() goes on from there to a handler
 * that has been given paths and is seen as an IContextMenu. Both hand out a reference the caller
 * must release, since a leaked handler or lock keeps canUnloadNow() at S_FALSE and makes checks
 * fail in later tests.
 */
#include "shellext/hostparts.h"
#include "tests/win32emu/wtext.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <cstring>

using namespace vexalo;

// The library as a COM host sees it: loaded with dlopen, reached only through its exports and
// the interfaces' tables. Run under AddressSanitizer, this is also the check that every object
// is freed exactly once.
namespace {

// classObject() repeats this id with only the last byte changed, 0x5E for 0x5D, so the two must be
// kept in step.
const CLSID handlerClass = {0xA7B1C2D3, 0x4E5F, 0x4A6B, {0x8C, 0x9D, 0x0E, 0x1F, 0x2A, 0x3B, 0x4C, 0x5D}};

// A data object that refuses the format, or whose memory cannot be locked.
class BrokenDataObject final : public IDataObject {
public:
    // False makes GetData() refuse the format; true makes it report success but hand over a null
    // memory handle.
    explicit BrokenDataObject(bool giveBadMemory) : m_bad(giveBadMemory) {}
    HRESULT QueryInterface(REFIID, void** object) override { *object = nullptr; return E_NOINTERFACE; }
    // The counts are constants because the tests keep these objects on the stack: Release() must
    // not delete, and it does not report 0.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetData(FORMATETC*, STGMEDIUM* medium) override
    {
        // A refusal leaves the medium untouched. In the other case the call succeeds, so the
        // caller can notice the failure only when it tries to use the null handle.
        if (!m_bad)
            return DV_E_FORMATETC;
        *medium = STGMEDIUM{TYMED_HGLOBAL, nullptr, nullptr};
        return S_OK;
    }
    // This and the methods below answer E_NOTIMPL, so a handler can get its data from this object
    // through GetData() alone.
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, void**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(void**) override { return E_NOTIMPL; }

private:
    bool m_bad;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name.
class TestShellCom : public QObject {
    Q_OBJECT

    HandlerLibrary m_library;

    // Returns a reference the caller owns, or null if the library refuses.
    IClassFactory* factory()
    {
        IClassFactory* f = nullptr;
        if (m_library.getClassObject(handlerClass, IID_IClassFactory, reinterpret_cast<void**>(&f)) != S_OK)
            return nullptr;
        return f;
    }

    // A handler initialised with these paths, through its context-menu face.
    IContextMenu* handlerFor(const QStringList& paths, HRESULT* initResult = nullptr)
    {
        // The factory is needed only for the one CreateInstance() call. It can be released at once
        // because the handler does not depend on it, which faces() checks.
        IClassFactory* f = factory();
        IShellExtInit* init = nullptr;
        f->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init));
        f->Release();
        std::vector<WString> selected;
        for (const QString& p : paths)
            selected.push_back(w(p));
        // The data object starts with this function's reference, which is dropped right after
        // Initialize(). The handler therefore cannot count on that reference when the menu is used
        // later.
        auto* data = new DropDataObject(selected);
        // A failure is only passed on, not acted upon: the menu is returned all the same, so that
        // tests can check how a handler behaves after a refused selection.
        const HRESULT hr = init->Initialize(nullptr, data, nullptr);
        data->Release();
        if (initResult)
            *initResult = hr;
        IContextMenu* menu = nullptr;
        // The menu reference is taken before the init reference is given up, otherwise the count
        // would reach 0 in between. Afterwards the caller holds the only reference, and one
        // Release() frees the handler.
        init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu));
        init->Release();
        return menu;
    }

private slots:
    void initTestCase()
    {
        // When this slot fails, Qt Test runs none of the test functions, so they may rely on a
        // loaded library.
        std::string error;
        QVERIFY2(m_library.load(SHELLEXT_LIBRARY, &error), error.c_str());
    }

    void cleanupTestCase()
    {
        // S_OK here means that no test left a handler or a server lock behind. It is checked
        // before the unload, as unloading under a live object would leave its table pointing at
        // unmapped code.
        QCOMPARE(m_library.canUnloadNow(), S_OK);
        QVERIFY(m_library.unloadIfUnused());
    }

    void exportsAreExactlyTheFour()
    {
        QProcess nm;
        // With these options nm lists just the dynamic symbols that the library itself defines, so
        // what it imports does not appear.
        nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(SHELLEXT_LIBRARY)});
        QVERIFY(nm.waitForFinished());
        QCOMPARE(nm.exitCode(), 0);
        QStringList names;
        for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
            // A symbol line has an address, a type letter and a name, so three parts. The empty
            // piece after the last newline yields a single part and is passed over.
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 3)
                names << QString::fromLatin1(parts.last());
        }
        // Sorting makes the comparison independent of the order nm prints; the expected list is
        // written in the same order.
        names.sort();
        QCOMPARE(names, (QStringList{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"}));
    }

    void classObject()
    {
        // The pointer starts out non-null, so the check after the call proves that the library
        // itself cleared it. The same trick is used again below and in the other tests.
        void* object = reinterpret_cast<void*>(1);
        const CLSID other = {0xA7B1C2D3, 0x4E5F, 0x4A6B, {0x8C, 0x9D, 0x0E, 0x1F, 0x2A, 0x3B, 0x4C, 0x5E}};
        QCOMPARE(m_library.getClassObject(other, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
        QVERIFY(!object);
        QCOMPARE(m_library.getClassObject(handlerClass, IID_IClassFactory, nullptr), E_POINTER);
        object = reinterpret_cast<void*>(1);
        QCOMPARE(m_library.getClassObject(handlerClass, IID_IContextMenu, &object), E_NOINTERFACE);
        QVERIFY(!object);
        // Refused requests must not leave anything behind that holds the library.
        QCOMPARE(m_library.canUnloadNow(), S_OK);

        IUnknown* unknown = nullptr;
        QCOMPARE(m_library.getClassObject(handlerClass, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
        IClassFactory* f = nullptr;
        QCOMPARE(unknown->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&f)), S_OK);
        // Both pointers must be the same object, not a second factory made for the query.
        QCOMPARE(static_cast<IUnknown*>(f), unknown);
        QCOMPARE(f->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&object)), E_NOINTERFACE);
        QCOMPARE(f->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
        // Two references exist, one from getClassObject() and one from QueryInterface(). Releasing
        // through either pointer lowers the one shared count, here from 2 to 1.
        QCOMPARE(unknown->Release(), 1u);
        // A live factory alone does not hold the library.
        QCOMPARE(m_library.canUnloadNow(), S_OK);
        QCOMPARE(f->Release(), 0u);
    }

    void createInstance()
    {
        IClassFactory* f = factory();
        QVERIFY(f);
        void* object = reinterpret_cast<void*>(1);
        // The factory serves merely as some non-null outer object. Aggregation is refused whatever
        // the outer object is, and the result is cleared.
        QCOMPARE(f->CreateInstance(reinterpret_cast<IUnknown*>(f), IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
        QVERIFY(!object);
        object = reinterpret_cast<void*>(1);
        // IDataObject is an interface the handler consumes but does not offer.
        QCOMPARE(f->CreateInstance(nullptr, IID_IDataObject, &object), E_NOINTERFACE);
        QVERIFY(!object);
        QCOMPARE(f->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
        // A handler made on the way to one of these refusals must be gone again, or it would still
        // hold the library.
        QCOMPARE(m_library.canUnloadNow(), S_OK);
        QCOMPARE(f->Release(), 0u);
    }

    // One object, two faces, one count.
    void faces()
    {
        IClassFactory* f = factory();
        IUnknown* unknown = nullptr;
        QCOMPARE(f->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
        // The count reaches 0 while the new handler lives on, so the handler keeps no reference to
        // its factory.
        QCOMPARE(f->Release(), 0u);
        // In contrast to a factory, a live handler does hold the library.
        QCOMPARE(m_library.canUnloadNow(), S_FALSE);
        IShellExtInit* init = nullptr;
        IContextMenu* menu = nullptr;
        QCOMPARE(unknown->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(&init)), S_OK);
        QCOMPARE(unknown->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&menu)), S_OK);
        // The first face shares its address with the identity pointer while the second lies
        // elsewhere in the object. Moving between the two must go through QueryInterface(), since
        // a plain cast of the address would call through the wrong table.
        QCOMPARE(static_cast<void*>(init), static_cast<void*>(unknown));
        QVERIFY(static_cast<void*>(menu) != static_cast<void*>(unknown));
        IUnknown* again = nullptr;
        QCOMPARE(menu->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
        // COM identity: asking for IUnknown gives the same address whichever face is asked, which
        // is how a host can tell that two pointers mean one object.
        QCOMPARE(again, unknown);
        void* none = reinterpret_cast<void*>(1);
        QCOMPARE(menu->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
        QVERIFY(!none);
        QCOMPARE(menu->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
        // Counts: 1 created + init + menu + again = 4.
        QCOMPARE(menu->AddRef(), 5u);
        // The releases go through different faces on purpose: 5 drops to 4 by init, 3 by menu, 2
        // by again, 1 by menu and 0 by unknown. menu is released twice because of the extra
        // AddRef() above.
        QCOMPARE(init->Release(), 4u);
        QCOMPARE(menu->Release(), 3u);
        QCOMPARE(again->Release(), 2u);
        QCOMPARE(menu->Release(), 1u);
        // A single remaining reference is enough to hold the library.
        QCOMPARE(m_library.canUnloadNow(), S_FALSE);
        QCOMPARE(unknown->Release(), 0u);
        QCOMPARE(m_library.canUnloadNow(), S_OK);
    }

    void lockServer()
    {
        IClassFactory* f = factory();
        QCOMPARE(f->LockServer(TRUE), S_OK);
        QCOMPARE(m_library.canUnloadNow(), S_FALSE);
        // Locks are counted, not just switched on: two locks and one unlock leave one, so the
        // library must still be held at the next check.
        QCOMPARE(f->LockServer(TRUE), S_OK);
        QCOMPARE(f->LockServer(FALSE), S_OK);
        QCOMPARE(m_library.canUnloadNow(), S_FALSE);
        QCOMPARE(f->LockServer(FALSE), S_OK);
        QCOMPARE(m_library.canUnloadNow(), S_OK);
        // Unlocks without a lock change nothing: the next lock still holds the library.
        QCOMPARE(f->LockServer(FALSE), S_OK);
        QCOMPARE(f->LockServer(FALSE), S_OK);
        QCOMPARE(m_library.canUnloadNow(), S_OK);
        // If the two surplus unlocks had taken the count to -2, this lock would only bring it to
        // -1. The check that follows needs it to count up from 0.
        QCOMPARE(f->LockServer(TRUE), S_OK);
        QCOMPARE(m_library.canUnloadNow(), S_FALSE);
        QCOMPARE(f->LockServer(FALSE), S_OK);
        QCOMPARE(m_library.canUnloadNow(), S_OK);
        f->Release();
    }

    void initialize_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("result");
        const QString home = QDir::homePath();
        QTest::newRow("one") << QStringList{home} << int(S_OK);
        QTest::newRow("two") << QStringList{home, home + "/x"} << int(S_OK);
        // The handler takes one or two paths; fewer or more make Initialize() fail, even when the
        // paths themselves are good.
        QTest::newRow("three") << QStringList{home, home, home} << int(E_FAIL);
        QTest::newRow("none") << QStringList() << int(E_FAIL);
        // 600 units are far beyond the 260 of MAX_PATH, so a fixed buffer of that size would cut
        // or reject this path.
        QTest::newRow("600 units") << QStringList{home + '/' + QString(600, QChar(0x6587))} << int(S_OK);
        // 0xD800 needs a low surrogate after it but is followed by x, so the text is not valid
        // UTF-16 and has no UTF-8 form. The next row puts the bad unit in the second path: one bad
        // path fails the whole selection.
        QTest::newRow("lone surrogate") << QStringList{home + '/' + QChar(0xD800) + "x"} << int(E_FAIL);
        QTest::newRow("second lone surrogate") << QStringList{home, home + '/' + QChar(0xDC01)} << int(E_FAIL);
    }
    void initialize()
    {
        QFETCH(QStringList, paths);
        QFETCH(int, result);
        HRESULT hr = S_OK;
        IContextMenu* menu = handlerFor(paths, &hr);
        QCOMPARE(hr, HRESULT(result));
        // A failed selection offers nothing; a long path is kept whole (its validation count is
        // that of one path).
        RecordingMenu recorded;
        const HRESULT query = menu->QueryContextMenu(recorded.handle(), 0, 1, 100, 0);
        if (FAILED(result)) {
            // The query itself succeeds and reports zero entries; the failure has already been
            // told by Initialize().
            QCOMPARE(query, S_OK);
            QVERIFY(recorded.items().empty());
            QCOMPARE(menu->GetCommandString(0, GCS_VALIDATEW, nullptr, nullptr, 0), S_FALSE);
        } else {
            // One path gives the offsets 0 and 1, two paths give only offset 0, so offset 1 tells
            // the two cases apart.
            QCOMPARE(menu->GetCommandString(1, GCS_VALIDATEW, nullptr, nullptr, 0),
                     paths.size() == 1 ? S_OK : S_FALSE);
        }
        menu->Release();
    }

    void initializeRefusals()
    {
        IClassFactory* f = factory();
        IShellExtInit* init = nullptr;
        f->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init));
        f->Release();
        // The same handler goes through three refusals in a row, so a refused Initialize() must
        // leave it in a state where the next one can be made.
        QCOMPARE(init->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
        BrokenDataObject noFormat(false);
        QCOMPARE(init->Initialize(nullptr, &noFormat, nullptr), E_INVALIDARG);
        BrokenDataObject noMemory(true);
        QCOMPARE(init->Initialize(nullptr, &noMemory, nullptr), E_INVALIDARG);
        init->Release();
    }

    void commandStrings_data()
    {
        QTest::addColumn<int>("paths");
        QTest::addColumn<uint>("offset");
        QTest::addColumn<uint>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        const QString twoHelp = QStringLiteral("用 Vexalo 比较选中的两个文件或两个目录");
        const QString leftHelp = QStringLiteral("作为左侧文件用于比较");
        const QString withHelp = QStringLiteral("与已选择的左侧文件/目录比较");
        // The validate types only answer whether an offset exists, S_OK or S_FALSE. They need no
        // buffer, hence size 0 and no text.
        QTest::newRow("validate 1 of one") << 1 << 1u << uint(GCS_VALIDATEW) << 0 << int(S_OK) << QString();
        QTest::newRow("validate 2 of one") << 1 << 2u << uint(GCS_VALIDATEA) << 0 << int(S_FALSE) << QString();
        QTest::newRow("validate 0 of two") << 2 << 0u << uint(GCS_VALIDATEA) << 0 << int(S_OK) << QString();
        QTest::newRow("validate 1 of two") << 2 << 1u << uint(GCS_VALIDATEW) << 0 << int(S_FALSE) << QString();
        // Help text and verb are expected to give the same strings, so both types run through the
        // same rows.
        for (uint type : {uint(GCS_HELPTEXTW), uint(GCS_VERBW)}) {
            const char* t = type == GCS_VERBW ? "verb W" : "help W";
            QTest::addRow("%s size 0", t) << 1 << 0u << type << 0 << int(E_INVALIDARG) << QString();
            QTest::addRow("%s size 1", t) << 1 << 0u << type << 1 << int(S_OK) << QString();
            // The size includes the terminator: 10 units leave room for 9, which is the text up to
            // and including the blank after Vexalo.
            QTest::addRow("%s size 10", t) << 2 << 0u << type << 10 << int(S_OK) << twoHelp.left(9);
            QTest::addRow("%s exact", t) << 1 << 1u << type << withHelp.size() + 1 << int(S_OK) << withHelp;
            // One unit too few still succeeds, but the last character is lost to make room for the
            // terminator.
            QTest::addRow("%s one short", t) << 1 << 1u << type << withHelp.size() << int(S_OK) << withHelp.left(withHelp.size() - 1);
            QTest::addRow("%s large", t) << 1 << 0u << type << 500 << int(S_OK) << leftHelp;
            // A text is given even for an offset that has no entry, unlike with the validate
            // types.
            QTest::addRow("%s any offset of two", t) << 2 << 7u << type << 500 << int(S_OK) << twoHelp;
        }
        // UTF-8: the Chinese characters take three bytes each, cut only between characters.
        const int leftBytes = leftHelp.toUtf8().size();
        for (uint type : {uint(GCS_HELPTEXTA), uint(GCS_VERBA)}) {
            const char* t = type == GCS_VERBA ? "verb A" : "help A";
            QTest::addRow("%s size 0", t) << 1 << 0u << type << 0 << int(E_INVALIDARG) << QString();
            QTest::addRow("%s size 1", t) << 1 << 0u << type << 1 << int(S_OK) << QString();
            // Of 10 bytes one goes to the terminator, and the other 9 hold exactly three
            // characters.
            QTest::addRow("%s size 10", t) << 1 << 0u << type << 10 << int(S_OK) << leftHelp.left(3);
            QTest::addRow("%s exact", t) << 1 << 0u << type << leftBytes + 1 << int(S_OK) << leftHelp;
            // The text has 10 characters or 30 bytes. A buffer of 30 leaves 29 for text, so the
            // last character goes as a whole and 27 bytes are used.
            QTest::addRow("%s one short", t) << 1 << 0u << type << leftBytes << int(S_OK) << leftHelp.left(leftHelp.size() - 1);
            // Three bytes for the first character, one for the blank and three for the letters
            // make 7, and the terminator fills the buffer of 8.
            QTest::addRow("%s ascii part", t) << 2 << 0u << type << 8 << int(S_OK) << QStringLiteral("用 Vex");
            QTest::addRow("%s large", t) << 1 << 3u << type << 500 << int(S_OK) << withHelp;
        }
        QTest::newRow("unknown type") << 1 << 0u << 0x99u << 100 << int(E_NOTIMPL) << QString();
    }
    void commandStrings()
    {
        QFETCH(int, paths);
        QFETCH(uint, offset);
        QFETCH(uint, type);
        QFETCH(int, size);
        QFETCH(int, result);
        QFETCH(QString, text);
        const QString home = QDir::homePath();
        // Giving the same folder twice is enough, as the texts depend on the number of paths.
        IContextMenu* menu = handlerFor(paths == 1 ? QStringList{home} : QStringList{home, home});
        // A guard byte pattern after the buffer shows any write past its end.
        QByteArray buffer(size * 2 + 16, '\x7F');
        // The size counts UTF-16 units for the wide types and bytes for the others. At size 10 a
        // wide call may use 20 of the 36 bytes, a narrow one only 10.
        const HRESULT hr = menu->GetCommandString(offset, type, nullptr, size ? buffer.data() : nullptr, UINT(size));
        QCOMPARE(hr, HRESULT(result));
        const bool wide = type == GCS_VERBW || type == GCS_HELPTEXTW;
        if (hr == S_OK && size > 0) {
            if (wide) {
                const auto* units = reinterpret_cast<const char16_t*>(buffer.constData());
                QCOMPARE(QString::fromUtf16(units), text);
                QVERIFY(buffer.mid(size * 2).count('\x7F') == 16);
            } else {
                QCOMPARE(QString::fromUtf8(buffer.constData()), text);
                QVERIFY(buffer.indexOf('\0') < size);
                // For narrow text the guard begins at size, so it also covers the half that only
                // wide text may fill.
                QCOMPARE(buffer.mid(size).count('\x7F'), buffer.size() - size);
            }
        }
        // The rows of size 0 are used for a second refusal: a usable size but no buffer.
        if (size == 0 && type != GCS_VALIDATEA && type != GCS_VALIDATEW)
            QCOMPARE(menu->GetCommandString(offset, type, nullptr, nullptr, 10), E_INVALIDARG);
        menu->Release();
    }

    void invokeRefusals()
    {
        const QString home = QDir::homePath();
        IContextMenu* menu = handlerFor({home, home});
        QCOMPARE(menu->InvokeCommand(nullptr), E_INVALIDARG);
        CMINVOKECOMMANDINFO info{};
        info.cbSize = sizeof info;
        // Commands are accepted only by their offset, so a verb given by name is refused.
        info.lpVerb = "compare";
        QCOMPARE(menu->InvokeCommand(&info), E_INVALIDARG);
        // A pointer whose bits 16 to 31 are clear is still a string.
        info.lpVerb = reinterpret_cast<const CHAR*>(std::uintptr_t(0x7F0000000000ull));
        // Looking only at bits 16 to 31 would take this value for offset 0, which is valid with
        // two paths, and would start a comparison.
        QCOMPARE(menu->InvokeCommand(&info), E_INVALIDARG);
        info.lpVerb = MAKEINTRESOURCEA(1);
        QCOMPARE(menu->InvokeCommand(&info), E_INVALIDARG);
        menu->Release();

        // After a refused selection even offset 0 is invalid, in line with the empty menu.
        menu = handlerFor({home, home, home});
        info.lpVerb = MAKEINTRESOURCEA(0);
        QCOMPARE(menu->InvokeCommand(&info), E_INVALIDARG);
        menu->Release();

        menu = handlerFor({home});
        info.lpVerb = MAKEINTRESOURCEA(2);
        QCOMPARE(menu->InvokeCommand(&info), E_INVALIDARG);
        // Compare with, while no left side is remembered: nothing happens.
        info.lpVerb = MAKEINTRESOURCEA(1);
        // Offset 1 exists for a single path, so this is a success without effect and not a refusal
        // like offset 2 above.
        QCOMPARE(menu->InvokeCommand(&info), S_OK);
        menu->Release();
    }

    // The menu through the library: items by position, bitmaps of the small-icon size.
    void menuItems()
    {
        const QString home = QDir::homePath();
        // Sets the small-icon width of the emulated system. It has to be in place before the
        // query, which is expected to produce a bitmap of that width.
        qputenv("VX_EMU_SM_CXSMICON", "24");
        IContextMenu* menu = handlerFor({home, QDir::tempPath()});
        RecordingMenu recorded;
        // Success carries the number of command ids used, here 1. The entry gets the first id of
        // the range plus its offset: 40 + 0.
        QCOMPARE(menu->QueryContextMenu(recorded.handle(), 0, 40, 40, 0), HRESULT(1));
        QCOMPARE(int(recorded.items().size()), 1);
        const RecordedItem& item = recorded.items()[0];
        QCOMPARE(item.id, 40u);
        QCOMPARE(item.mask, MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_BITMAP);
        QCOMPARE(q(item.text), QStringLiteral("用 Vexalo 比较(&A)"));
        QVERIFY(item.bitmap);
        QCOMPARE(item.bitmap->width, 24);
        // A range whose last id lies below its first has no room for an entry, which is an error.
        // CMF_DEFAULTONLY, below, is a success that adds nothing.
        QCOMPARE(menu->QueryContextMenu(recorded.handle(), 0, 40, 39, 0), E_FAIL);
        QCOMPARE(menu->QueryContextMenu(recorded.handle(), 0, 40, 50, CMF_DEFAULTONLY), S_OK);
        // Still the one entry of the first query.
        QCOMPARE(int(recorded.items().size()), 1);
        menu->Release();
        qunsetenv("VX_EMU_SM_CXSMICON");
    }
};

// No display is needed, as only a core application is created. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestShellCom)
#include "tst_shellcom.moc"
