// The exported signatures, checked when this file compiles: a member whose const qualification, parameters or
// result drift no longer converts to the pointer type listed here.
#include "keltrix/directoryguards.h"
#include "keltrix/filehelpers.h"
#include "keltrix/plainexports.h"
#include "keltrix/utpath.h"
#include "keltrix/utstringutil.h"

#include "keltrixtestmain.h"

#include <QtTest>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

// The cast picks the overload whose type matches exactly and fails to compile if there is none.
// Static members take an ordinary function pointer type, (*), and the others a (UtPath::*) type,
// so a member that changes between static and non-static is caught too.
#define KX_MEMBER(type, member) static_cast<type>(&UtPath::member)
// The types given here are ordinary function pointers, so each function must be callable without
// an object.
#define KX_FREE(type, function) static_cast<type>(&UtStringUtil::function)

namespace {

using S = std::string;
using WS = std::wstring;
using SV = std::vector<std::string>;

// Const matters in each entry: operator+ is listed without it, so a const path can't stand on the
// left of a plus, while comparisons work on const paths. The run-time test below picks
// GetNormalizedPath by its position, 1, so a new entry placed before it shifts that index.
[[maybe_unused]] const auto pathMembers = std::make_tuple(
    KX_MEMBER(void (UtPath::*)(UtPath&), Swap),
    KX_MEMBER(const S& (UtPath::*)() const, GetNormalizedPath),
    KX_MEMBER(bool (UtPath::*)() const, IsNull),
    KX_MEMBER(bool (UtPath::*)(const UtPath&) const, operator==),
    KX_MEMBER(bool (UtPath::*)(const UtPath&) const, operator!=),
    KX_MEMBER(bool (UtPath::*)(const UtPath&) const, operator<),
    KX_MEMBER(UtPath (UtPath::*)(const UtPath&), operator+),
    KX_MEMBER(UtPath (UtPath::*)(const S&), operator+),
    KX_MEMBER(UtPath& (UtPath::*)(const UtPath&), operator+=),
    KX_MEMBER(UtPath& (UtPath::*)(const S&), operator+=),
    KX_MEMBER(UtPath& (UtPath::*)(const UtPath&), operator=),
    KX_MEMBER(UtPath& (UtPath::*)(UtPath&&), operator=),
    KX_MEMBER(void (UtPath::*)(), Up),
    KX_MEMBER(S (UtPath::*)(bool), GetFileName),
    KX_MEMBER(S (UtPath::*)(), GetFileExtension),
    KX_MEMBER(S (UtPath::*)(), GetPathSlashTo_Full),
    KX_MEMBER(S (UtPath::*)(int), GetPathSlashTo_Count),
    KX_MEMBER(S (UtPath::*)(), GetSystemPath),
    KX_MEMBER(S (UtPath::*)(), GetSystemCompatiblePath),
    KX_MEMBER(char (*)(), GetSlashChar),
    KX_MEMBER(S (*)(), GetSlashString),
    KX_MEMBER(S (*)(), slash),
    KX_MEMBER(void (UtPath::*)(S&, std::vector<UtPath::Substring>&) const, ParsePath),
    KX_MEMBER(void (UtPath::*)(S&, SV&) const, Tokenize),
    KX_MEMBER(void (*)(const S&), SetExePath),
    KX_MEMBER(UtPath (*)(), GetExePath),
    KX_MEMBER(S (*)(), AppDir),
    KX_MEMBER(S (*)(), AppDirUp));

// Stat has two forms: without arguments it returns the type and needs a non-const path, with a
// StatData it works on a const one and returns bool. Some names are both static and non-static,
// such as isAbsolutePath with a string or on the path itself. GetRelativePath and getRelativePath
// are separate members that differ only in case. The test below uses getFileDir by its position,
// 29.
[[maybe_unused]] const auto fileSystemMembers = std::make_tuple(
    KX_MEMBER(UtPath::StatType (UtPath::*)(), Stat),
    KX_MEMBER(bool (UtPath::*)(UtPath::StatData&) const, Stat),
    KX_MEMBER(bool (UtPath::*)() const, Exists),
    KX_MEMBER(bool (UtPath::*)() const, IsFile),
    KX_MEMBER(bool (UtPath::*)() const, IsDirectory),
    KX_MEMBER(bool (*)(const S&), DirectoryExists),
    KX_MEMBER(bool (*)(const WS&), DirectoryExists),
    KX_MEMBER(bool (*)(const S&), FileExists),
    KX_MEMBER(bool (*)(const WS&), FileExists),
    KX_MEMBER(bool (UtPath::*)(SV&, SV&) const, ListDir),
    KX_MEMBER(bool (UtPath::*)(bool) const, Mkdir),
    KX_MEMBER(bool (UtPath::*)() const, RemoveFile),
    KX_MEMBER(bool (UtPath::*)() const, RemoveDir),
    KX_MEMBER(bool (UtPath::*)() const, RemoveTree),
    KX_MEMBER(bool (UtPath::*)(const S&) const, Rename),
    KX_MEMBER(bool (UtPath::*)() const, SetWorkingDirectory),
    KX_MEMBER(UtPath (*)(), WorkingDirectory),
    KX_MEMBER(UtPath (*)(const S&), GetModulePath),
    KX_MEMBER(void (UtPath::*)(const UtPath&), MakeFullPath),
    KX_MEMBER(UtPath (UtPath::*)(), GetRealPath),
    KX_MEMBER(UtPath (UtPath::*)(const UtPath&), GetRelativePath),
    KX_MEMBER(bool (UtPath::*)(const UtPath&) const, IsAncestorOf),
    KX_MEMBER(S (*)(const S&), getAbsolutePath),
    KX_MEMBER(S (*)(const S&), getCanonicalPath),
    KX_MEMBER(UtPath (UtPath::*)(const UtPath&), getRelativePath),
    KX_MEMBER(bool (*)(const S&), isAbsolutePath),
    KX_MEMBER(bool (UtPath::*)(), isAbsolutePath),
    KX_MEMBER(bool (*)(const S&), isRelativePath),
    KX_MEMBER(bool (UtPath::*)(), isRelativePath),
    KX_MEMBER(S (*)(const S&), getFileDir),
    KX_MEMBER(S (*)(const S&), removeInvalidFileNameChars),
    KX_MEMBER(S (UtPath::*)(), fix),
    KX_MEMBER(S (*)(const S&), fix));

// Global functions, so the casts are written out instead of using the macros. get_file_size
// returns an unsigned type and can't report a negative value, while get_flie_size returns a signed
// long and can. getTextInfoData is used by its position, 18, in the test below.
[[maybe_unused]] const auto fileFunctions = std::make_tuple(
    static_cast<bool (*)(const char*, S&)>(&read_file),
    static_cast<int (*)(const WS&, char**)>(&read_file_to_buffer),
    static_cast<int (*)(const WS&, unsigned char**)>(&read_file_to_buffer),
    static_cast<void (*)(const WS&, const WS&, const WS&)>(&write_file),
    static_cast<void (*)(const char*, const S&)>(&write_file),
    static_cast<void (*)(const char*, const S&)>(&append_file),
    static_cast<unsigned long long (*)(const S&)>(&get_file_size),
    static_cast<unsigned long long (*)(const WS&)>(&get_file_size),
    static_cast<long (*)(const char*)>(&get_flie_size),
    static_cast<long (*)(const wchar_t*)>(&get_flie_size),
    static_cast<int (*)(const char*, const char*)>(&MsgBox),
    static_cast<int (*)(const char*)>(&ShowMsg),
    static_cast<int (*)()>(&TestShowMsg),
    static_cast<const char* (*)()>(&getAppDir),
    static_cast<void (*)(const char*)>(&setAppDir),
    static_cast<bool (*)()>(&isAppDirNullOrWhiteSpace),
    static_cast<S (*)()>(&getLocalHostName),
    static_cast<int (*)(const char*, char*)>(&getFileInfoData),
    static_cast<int (*)(const char*, char*)>(&getTextInfoData),
    static_cast<void (*)(const char*)>(&ShowAboutDlg),
    static_cast<void (*)()>(&TestShowAboutDlg));

// The guards: their members and the size of the saved folder, part of the class layout.
static_assert(std::is_default_constructible_v<base::CUseAppDirectoryAsCurrent>);
// This guard needs no argument, whereas the one for a chosen folder is built from a path.
static_assert(std::is_default_constructible_v<base::CUseAppDirectoryAsCurrentOnce>);
// Together with the next check this pins an explicit constructor: a path can build the guard
// directly.
static_assert(std::is_constructible_v<base::CUseSomeDirectoryAsCurrentOnce, const char*>);
// A plain string must not turn into a guard on its own, for example when passed to a function that
// takes one. Dropping explicit would make this fail.
static_assert(!std::is_convertible_v<const char*, base::CUseSomeDirectoryAsCurrentOnce>);
// Empty means no data fields and no virtual functions, so an object of this guard can hold no
// saved folder itself, and noncopyable adds no state to classes derived from it.
static_assert(std::is_empty_v<base::CUseAppDirectoryAsCurrent> && std::is_empty_v<base::noncopyable>);
// Exactly 256 bytes, so another field or a longer buffer fails here. Code built against the old
// header would reserve the wrong amount of space for the object.
static_assert(sizeof(base::CUseAppDirectoryAsCurrentOnce) == 256 && sizeof(base::CUseSomeDirectoryAsCurrentOnce) == 256);
// The address of a deleted or private operator can't be taken here, so these casts also require
// that assignment stays public and usable. Nothing reads this table, hence maybe_unused.
[[maybe_unused]] const auto guardMembers = std::make_tuple(
    static_cast<base::CUseAppDirectoryAsCurrent& (base::CUseAppDirectoryAsCurrent::*)(
        const base::CUseAppDirectoryAsCurrent&)>(&base::CUseAppDirectoryAsCurrent::operator=),
    static_cast<base::CUseAppDirectoryAsCurrentOnce& (base::CUseAppDirectoryAsCurrentOnce::*)(
        const base::CUseAppDirectoryAsCurrentOnce&)>(&base::CUseAppDirectoryAsCurrentOnce::operator=),
    static_cast<base::CUseSomeDirectoryAsCurrentOnce& (base::CUseSomeDirectoryAsCurrentOnce::*)(
        const base::CUseSomeDirectoryAsCurrentOnce&)>(&base::CUseSomeDirectoryAsCurrentOnce::operator=));

// The protected app_dir, seen from a derived class.
struct AppDirProbe : base::CUseAppDirectoryAsCurrent
{
    // A protected member can be named this way only through the derived class; writing the base
    // class name would be refused even inside the probe. The resulting pointer still has the base
    // class type, which the cast spells out. Being constexpr, it is worked out at compile time
    // although nothing reads it.
    static constexpr auto member = static_cast<S (base::CUseAppDirectoryAsCurrent::*)()>(&AppDirProbe::app_dir);
};

// A path can be created empty and filled later.
static_assert(std::is_default_constructible_v<UtPath>);
static_assert(std::is_constructible_v<UtPath, const S&>);
// The move check alone would also pass with just a copy constructor; the move assignment listed in
// pathMembers is the stricter test.
static_assert(std::is_copy_constructible_v<UtPath> && std::is_move_constructible_v<UtPath>);
// A first virtual function would add a hidden pointer to each object and change its layout for
// code already built. It also means that a derived object must not be deleted through a UtPath
// pointer, as there is no virtual destructor.
static_assert(!std::is_polymorphic_v<UtPath>);
// A fixed 32-bit base keeps the enum at four bytes whatever values are added.
static_assert(std::is_same_v<std::underlying_type_t<UtPath::StatType>, std::int32_t>);
// The numbers are built into calling code, so reordering the names would silently change their
// meaning there. NotFound being 0 also lets a result be used directly as a condition.
static_assert(UtPath::NotFound == 0 && UtPath::File == 1 && UtPath::Directory == 2);
// Both ends are bare pointers, not copies, so a Substring is usable only while the text it points
// into exists unchanged.
static_assert(std::is_same_v<decltype(UtPath::Substring::start), const char*>);
static_assert(std::is_same_v<decltype(UtPath::Substring::end), const char*>);
static_assert(std::is_same_v<decltype(UtPath::StatData::type), UtPath::StatType>);
// Signed 64 bits: a 3 GiB file, 3221225472 bytes, would not fit a 32-bit int.
static_assert(std::is_same_v<decltype(UtPath::StatData::size), std::int64_t>);
static_assert(std::is_same_v<decltype(UtPath::StatData::modifiedTime), std::int64_t>);
// Sixteen bits hold the twelve Unix permission bits, up to 07777.
static_assert(std::is_same_v<decltype(UtPath::StatData::permissions), std::uint16_t>);
// Only the order of the fields is pinned, not their exact offsets, so padding such as the gap
// between a 4-byte type and an 8-byte size is left to the compiler.
static_assert(offsetof(UtPath::StatData, type) < offsetof(UtPath::StatData, size) &&
              offsetof(UtPath::StatData, size) < offsetof(UtPath::StatData, modifiedTime) &&
              offsetof(UtPath::StatData, modifiedTime) < offsetof(UtPath::StatData, permissions));

// The parameter type shows who owns the result: Capitalize takes S& and returns nothing, so it
// works on the caller's string, while capitalize takes const S& and returns a new one. ToString
// needs its own overload for each number type, since a long passed to a set without one would
// convert equally well to several others and the call would be ambiguous. IsNullOrEmpty must stay
// first, as the test below reads position 0.
[[maybe_unused]] const auto stringFunctions = std::make_tuple(
    KX_FREE(bool (*)(const S&), IsNullOrEmpty),
    KX_FREE(bool (*)(const WS&), IsNullOrEmpty),
    KX_FREE(bool (*)(const S&), IsNullOrWhiteSpace),
    KX_FREE(bool (*)(const WS&), IsNullOrWhiteSpace),
    KX_FREE(void (*)(S&), ToLower),
    KX_FREE(void (*)(S&), ToUpper),
    KX_FREE(void (*)(S&), Capitalize),
    KX_FREE(S (*)(const S&), capitalize),
    KX_FREE(bool (*)(const S&, const S&), CompareNoCase),
    KX_FREE(bool (*)(const S&, const S&), Contains),
    KX_FREE(bool (*)(const S&, const S&), ContainsIgnoreCase),
    KX_FREE(bool (*)(const S&, const S&), StartsWith),
    KX_FREE(bool (*)(const S&, const S&), EndsWith),
    KX_FREE(unsigned long long (*)(const S&, const S&), CountToken),
    KX_FREE(int (*)(const S&, const S&), FindFullWords),
    KX_FREE(void (*)(S&, const S&), Trim),
    KX_FREE(void (*)(S&), TrimWhiteSpace),
    KX_FREE(void (*)(S&, const S&, const S&), ReplaceAll),
    KX_FREE(unsigned long long (*)(S&, const S&, const S&), ReplaceAllIgnoreCase),
    KX_FREE(void (*)(const S&, const S&, SV&, bool, bool), SplitString),
    KX_FREE(void (*)(const WS&, const WS&, std::vector<WS>&, bool, bool), SplitString),
    KX_FREE(unsigned (*)(const S&, SV&, const S&), Parse),
    KX_FREE(unsigned (*)(const S&, SV&, char), Parse),
    KX_FREE(SV (*)(const S&, char), Split),
    KX_FREE(unsigned (*)(const S&, SV&), ParseWhitespace),
    KX_FREE(S (*)(const S&, const SV&), Join),
    KX_FREE(S (*)(const SV&, const S&), JoinString),
    KX_FREE(SV (*)(std::istream&), ReadLines),
    KX_FREE(bool (*)(S&, const S&), FilterComment),
    KX_FREE(bool (*)(S&), FilterKvscriptComment),
    KX_FREE(void (*)(S&, unsigned), AddNewLines),
    KX_FREE(unsigned long long (*)(const S&), HashFun),
    KX_FREE(bool (*)(const S&), ToBool),
    KX_FREE(int (*)(const S&), ToInt),
    KX_FREE(int (*)(const S&), ToHex),
    KX_FREE(int (*)(const S&), ToOct),
    KX_FREE(double (*)(const S&), ToDouble),
    KX_FREE(S (*)(int), ToString),
    KX_FREE(S (*)(unsigned int), ToString),
    KX_FREE(S (*)(long), ToString),
    KX_FREE(S (*)(unsigned long), ToString),
    KX_FREE(S (*)(float), ToString),
    KX_FREE(S (*)(double), ToString),
    KX_FREE(S (*)(long double), ToString),
    KX_FREE(S (*)(long long), ToString),
    KX_FREE(S (*)(unsigned long long), ToString),
    KX_FREE(S (*)(bool), ToString),
    KX_FREE(bool (*)(const S&), ContainsNonNumeric),
    KX_FREE(bool (*)(wchar_t), IsInterpunction),
    KX_FREE(bool (*)(char), IsInterpunction),
    KX_FREE(bool (*)(const WS&), IsInterpunction),
    KX_FREE(bool (*)(const S&), IsInterpunction),
    KX_FREE(bool (*)(wchar_t), IsInterpunctionExcept_),
    KX_FREE(bool (*)(char), IsInterpunctionExcept_),
    KX_FREE(bool (*)(const WS&), IsInterpunctionExcept_),
    KX_FREE(bool (*)(const S&), IsInterpunctionExcept_));

// A function pointer carries no default arguments, so a call through this table must pass all
// seven values to find_substr, which the test below takes from position 2. The trims with and
// without a second string are separate overloads, not one function with a default, and need an
// entry each.
[[maybe_unused]] const auto searchFunctions = std::make_tuple(
    KX_FREE(bool (*)(const char*, const char*), equal),
    KX_FREE(bool (*)(const S&, const S&), equal_ignore),
    KX_FREE(int (*)(const S&, const S&, bool, bool, bool, int, int), find_substr),
    KX_FREE(unsigned long long (*)(const S&, const S&), find_substr_no_case),
    KX_FREE(S (*)(const S&, char), get_mark_left),
    KX_FREE(S (*)(const S&, char), get_mark_right),
    KX_FREE(S (*)(const S&, char), get_reverse_mark_left),
    KX_FREE(S (*)(const S&, char), get_reverse_mark_right),
    KX_FREE(int (*)(const S&, char), index_of_str),
    KX_FREE(int (*)(const S&, char), reverse_index_of_str),
    KX_FREE(S (*)(const S&, const S&, const S&), replace),
    KX_FREE(S (*)(const S&, const S&, const S&), replace_no_case),
    KX_FREE(void (*)(const S&, const S&, SV&, bool), splitStringUseFullDelimiter),
    KX_FREE(S (*)(const S&, unsigned), str_left),
    KX_FREE(S (*)(const S&, unsigned), str_right),
    KX_FREE(S (*)(const S&, const S&), trim),
    KX_FREE(S (*)(const S&), trim),
    KX_FREE(S (*)(const S&, const S&), trim_left),
    KX_FREE(S (*)(const S&, const S&), trim_right),
    KX_FREE(S (*)(const S&), trim_left),
    KX_FREE(S (*)(const S&), trim_right),
    KX_FREE(S& (*)(S&), trim_quotation));

} // namespace

// Gives the compile-time checks a program to run, and makes one lookup in each of four tables.
class TstKeltrixInterface : public QObject
{
    Q_OBJECT

private slots:
    // The table above is the test; this only shows the pointers bind to the library at run time.
    void pointersBindToTheLibrary()
    {
        QVERIFY(std::get<0>(stringFunctions) != nullptr);
        // Positions count from zero, so "c" in "abc" is at 2.
        QVERIFY(std::get<2>(searchFunctions)("abc", "c", true, false, false, 0, 0) == 2);
        UtPath path("a");
        // The inner parentheses are needed because a call binds tighter than .*; without them the
        // line would not compile.
        QVERIFY((path.*std::get<1>(pathMembers))() == "a");
        // A static member is called like a plain function, with no object.
        QVERIFY(std::get<29>(fileSystemMembers)("a/b") == "a");
        // Exactly 64 characters with no room for a terminator: the digest must be handled by its
        // length, not as a C string.
        char digest[64];
        QVERIFY(std::get<18>(fileFunctions)("", digest) == 64);
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp and
// not in a header.
KELTRIX_TEST_MAIN(TstKeltrixInterface)
#include "tst_keltrixinterface.moc"
