/*
 * Reads, writes and measures whole files for callers with narrow or wide paths. Wide paths are
 * converted to UTF-8, so both kinds end in the same keltrix::sys calls. Failures show only in the
 * return values; the writing functions return nothing and drop them.
 */
#include "keltrix/filehelpers.h"
#include "keltrix/sys/filedata.h"
#include "keltrix/sys/windowspath.h"
#include "keltrix/unicodetext.h"
#include "keltrix/textencoding.h"

#include <climits>
#include <new>

namespace {

// A null path becomes an empty one, since building a std::string from null is undefined.
std::string narrow(const char* path)
{
    return path ? std::string(path) : std::string();
}

// Returns the byte count and hands over a buffer the caller must free with delete[]. On 0
// (failure, empty file or more than INT_MAX bytes) *out is left untouched. No terminating zero is
// added.
template <class Byte>
int readToNewBuffer(const std::wstring& path, Byte** out)
{
    keltrix::sys::Descriptor fd = keltrix::sys::openForReading(keltrix::wideToUtf8(path));
    std::uint64_t size = 0;
    if (!fd.valid() || !keltrix::sys::sizeOf(fd.get(), size) || size == 0 || size > static_cast<std::uint64_t>(INT_MAX))
        return 0;
    Byte* buffer = new Byte[static_cast<std::size_t>(size)];
    std::size_t got = 0;
    // The count returned is what was read, which can be less than the size asked for earlier;
    // reading nothing frees the buffer, so 0 never comes with one.
    if (!keltrix::sys::readUpTo(fd.get(), reinterpret_cast<char*>(buffer), static_cast<std::size_t>(size), got) ||
        got == 0) {
        delete[] buffer;
        return 0;
    }
    *out = buffer;
    return static_cast<int>(got);
}

// 0 stands for an empty file as well as for one that cannot be opened or measured.
unsigned long long openedSize(const std::string& path)
{
    keltrix::sys::Descriptor fd = keltrix::sys::openForReading(path);
    std::uint64_t size = 0;
    return fd.valid() && keltrix::sys::sizeOf(fd.get(), size) ? size : 0;
}

// Failure is -1 here, so an empty file's 0 stays distinct.
long statSize(const std::string& path)
{
    std::int64_t size = 0;
    return keltrix::sys::pathSize(path, size) ? static_cast<long>(size) : -1;
}

} // namespace

bool read_file(const char* path, std::string& out)
{
    // Cleared first, so the caller's earlier content cannot pass for the file's after a failed
    // read.
    out.clear();
    return keltrix::sys::readWholeFile(narrow(path), out);
}

int read_file_to_buffer(const std::wstring& path, char** out)
{
    return readToNewBuffer(path, out);
}

int read_file_to_buffer(const std::wstring& path, unsigned char** out)
{
    return readToNewBuffer(path, out);
}

void write_file(const std::wstring& path, const std::wstring& text, const std::wstring& encoding)
{
    std::string bytes;
    // Encoding comes before any file access: text that cannot be encoded leaves an existing file
    // as it was.
    if (!keltrix::encodeTextFile(text, keltrix::wideToUtf8(encoding), bytes))
        return;
    keltrix::sys::replaceFile(keltrix::wideToUtf8(path), bytes.data(), bytes.size());
}

void write_file(const char* path, const std::string& text)
{
    keltrix::sys::replaceFile(narrow(path), text.data(), text.size());
}

void append_file(const char* path, const std::string& text)
{
    keltrix::sys::appendToFile(narrow(path), text.data(), text.size());
}

unsigned long long get_file_size(const std::string& path)
{
    return openedSize(path);
}

unsigned long long get_file_size(const std::wstring& path)
{
    return openedSize(keltrix::wideToUtf8(path));
}

long get_flie_size(const char* path)
{
    return statSize(narrow(path));
}

long get_flie_size(const wchar_t* path)
{
    return statSize(keltrix::wideToUtf8(path ? std::wstring(path) : std::wstring()));
}
