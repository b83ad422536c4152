// The working-directory guards; a program of their own, since the working directory belongs to the process.
#include "keltrix/directoryguards.h"
#include "keltrix/utpath.h"

#include "keltrixfsutil.h"
#include "keltrixtestmain.h"

#include <QtTest>

#include <type_traits>

namespace {

using keltrixtest::currentDir;
using keltrixtest::Scratch;

// 256 bytes is exactly the saved path, up to 255 bytes and its end mark, which leaves no room for
// another member or a virtual table pointer.
static_assert(sizeof(base::CUseAppDirectoryAsCurrentOnce) == 256);
static_assert(sizeof(base::CUseSomeDirectoryAsCurrentOnce) == 256);
static_assert(std::is_base_of_v<base::CUseAppDirectoryAsCurrent, base::CUseAppDirectoryAsCurrentOnce>);
static_assert(!std::is_copy_constructible_v<base::noncopyable> && !std::is_copy_assignable_v<base::noncopyable>);
// Assignment has to stay possible; assignmentCopiesTheSavedFolder relies on it.
static_assert(std::is_copy_assignable_v<base::CUseSomeDirectoryAsCurrentOnce>);

// Shows that noncopyable can be built and destroyed as a private base; the last test creates one.
class Derived : private base::noncopyable
{
};

// A folder path of at least length bytes below root, made on disk.
std::string deepFolder(const std::string& root, std::size_t length)
{
    std::string deep = root;
    // Each level adds 61 bytes, so the result may exceed length by up to 60. A root that is
    // already long enough is returned unchanged.
    while (deep.size() < length) {
        deep += "/" + std::string(60, 'n');
        keltrixtest::makeDir(deep);
    }
    return deep;
}

} // namespace

// Each test starts in "other" with the executable path pointing into "app", so a guard's move and
// its way back end in different folders. Qt Test runs init before and cleanup after every test
// function, which gives each one a fresh folder tree.
class TstDirectoryGuards : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void appDirectoryOnceRestores();
    void appDirectoryForGood();
    void someDirectoryOnceAndNesting();
    void missingFolderChangesNothing();
    void tooLongCurrentFolderChangesNothing();
    void assignmentCopiesTheSavedFolder();

private:
    Scratch* m_dir = nullptr;
    // The working directory from before the test, to which cleanup returns.
    std::string m_start;
};

void TstDirectoryGuards::init()
{
    m_start = currentDir();
    m_dir = new Scratch;
    QVERIFY(m_dir->valid());
    QVERIFY(keltrixtest::makeDir(*m_dir / "app"));
    QVERIFY(keltrixtest::makeDir(*m_dir / "other"));
    QVERIFY(keltrixtest::makeDir(*m_dir / "third"));
    // No file named program is made: the guards need just the folder part of this path.
    UtPath::SetExePath(*m_dir / "app/program");
    QVERIFY(::chdir((*m_dir / "other").c_str()) == 0);
}

void TstDirectoryGuards::cleanup()
{
    // Leaves the scratch folder before it is deleted; otherwise the process would stand in a
    // removed folder and the next init could not read its current one.
    QVERIFY(::chdir(m_start.c_str()) == 0);
    delete m_dir;
    m_dir = nullptr;
}

void TstDirectoryGuards::appDirectoryOnceRestores()
{
    {
        base::CUseAppDirectoryAsCurrentOnce guard;
        QCOMPARE(currentDir(), *m_dir / "app");
    }
    QCOMPARE(currentDir(), *m_dir / "other");
    // The executable path set with backslashes is found the same way.
    std::string windowsForm = *m_dir / "app\\program";
    UtPath::SetExePath(windowsForm);
    {
        base::CUseAppDirectoryAsCurrentOnce guard;
        QCOMPARE(currentDir(), *m_dir / "app");
    }
    QCOMPARE(currentDir(), *m_dir / "other");
}

void TstDirectoryGuards::appDirectoryForGood()
{
    {
        base::CUseAppDirectoryAsCurrent guard;
        QCOMPARE(currentDir(), *m_dir / "app");
    }
    // Unlike the Once variant, this guard does not go back when it is destroyed.
    QCOMPARE(currentDir(), *m_dir / "app");
    UtPath::SetExePath(*m_dir / "missing/program");
    base::CUseAppDirectoryAsCurrent guard;
    // The folder of the new executable path does not exist, so the process stays where the first
    // guard put it.
    QCOMPARE(currentDir(), *m_dir / "app");
}

void TstDirectoryGuards::someDirectoryOnceAndNesting()
{
    {
        base::CUseSomeDirectoryAsCurrentOnce outer((*m_dir / "third").c_str());
        QCOMPARE(currentDir(), *m_dir / "third");
        {
            base::CUseAppDirectoryAsCurrentOnce inner;
            QCOMPARE(currentDir(), *m_dir / "app");
            {
                // A relative path is resolved against the folder the inner guard entered: from
                // "app", one level up and into "other". The backslash is taken as a separator.
                base::CUseSomeDirectoryAsCurrentOnce innermost("..\\other");
                QCOMPARE(currentDir(), *m_dir / "other");
            }
            // Guards undo their moves in reverse order, each returning to the folder that was
            // current when it was built.
            QCOMPARE(currentDir(), *m_dir / "app");
        }
        QCOMPARE(currentDir(), *m_dir / "third");
    }
    QCOMPARE(currentDir(), *m_dir / "other");
}

void TstDirectoryGuards::missingFolderChangesNothing()
{
    {
        base::CUseSomeDirectoryAsCurrentOnce guard((*m_dir / "missing").c_str());
        QCOMPARE(currentDir(), *m_dir / "other");
    }
    QCOMPARE(currentDir(), *m_dir / "other");
    {
        // A null path is accepted and treated like a missing folder.
        base::CUseSomeDirectoryAsCurrentOnce guard(nullptr);
        QCOMPARE(currentDir(), *m_dir / "other");
    }
    QCOMPARE(currentDir(), *m_dir / "other");
}

void TstDirectoryGuards::tooLongCurrentFolderChangesNothing()
{
    const std::string longest = deepFolder(m_dir->path(), 254);
    // Adds further levels only if the first call stopped at 254 or 255 bytes; a longer result
    // already passes the limit and comes back as it is.
    const std::string tooLong = deepFolder(longest, 256);
    QVERIFY(tooLong.size() >= 256);
    QVERIFY(::chdir(tooLong.c_str()) == 0);
    {
        base::CUseAppDirectoryAsCurrentOnce guard;
        QCOMPARE(currentDir(), tooLong);
        // Moves elsewhere while the guard is alive, so that a wrong restore in its destructor
        // would be seen.
        QVERIFY(::chdir((*m_dir / "third").c_str()) == 0);
    }
    QCOMPARE(currentDir(), *m_dir / "third");  // nothing saved: nothing restored
    QVERIFY(::chdir(tooLong.c_str()) == 0);
    {
        base::CUseSomeDirectoryAsCurrentOnce guard((*m_dir / "app").c_str());
        // The target exists, yet the guard does not enter it, because the current path does not
        // fit the saved field and there would be no way back.
        QCOMPARE(currentDir(), tooLong);
    }
    QCOMPARE(currentDir(), tooLong);

    // 255 bytes still fit the saved field with its end mark.
    std::string fits = m_dir->path();
    while (fits.size() < 255)
        fits += "/" + std::string(std::min<std::size_t>(60, 254 - fits.size()), 'f');
    QCOMPARE(fits.size(), std::size_t(255));
    // Several nested levels are missing at this point, so the parents have to be created too.
    QVERIFY(UtPath(fits).Mkdir(true));
    QVERIFY(::chdir(fits.c_str()) == 0);
    {
        base::CUseAppDirectoryAsCurrentOnce guard;
        QCOMPARE(currentDir(), *m_dir / "app");
    }
    QCOMPARE(currentDir(), fits);
}

void TstDirectoryGuards::assignmentCopiesTheSavedFolder()
{
    // The guards are held by pointer so that the test picks the order in which they are destroyed.
    auto* first = new base::CUseSomeDirectoryAsCurrentOnce((*m_dir / "third").c_str());  // saved: other
    auto* second = new base::CUseSomeDirectoryAsCurrentOnce((*m_dir / "app").c_str());   // saved: third
    *second = *first;
    // Goes back to "other", the folder first saved; the assignment has not changed the source.
    delete first;
    QCOMPARE(currentDir(), *m_dir / "other");
    // Steps away again, since the restore by second would otherwise go unnoticed.
    QVERIFY(::chdir((*m_dir / "app").c_str()) == 0);
    delete second;  // restores the copied folder
    QCOMPARE(currentDir(), *m_dir / "other");

    auto* once = new base::CUseAppDirectoryAsCurrentOnce;  // saved: other
    // Makes later save a different folder than once did, so that the assignment has something to
    // overwrite.
    QVERIFY(::chdir((*m_dir / "third").c_str()) == 0);
    auto* later = new base::CUseAppDirectoryAsCurrentOnce;  // saved: third
    *later = *once;
    delete later;
    QCOMPARE(currentDir(), *m_dir / "other");
    delete once;
    base::CUseAppDirectoryAsCurrent plain;
    // The guard without a saved folder can be assigned as well; it leaves the process in "app",
    // and cleanup moves it out.
    plain = base::CUseAppDirectoryAsCurrent();
    Derived derived;
    (void)derived;
}

KELTRIX_TEST_MAIN(TstDirectoryGuards)
#include "tst_directoryguards.moc"
