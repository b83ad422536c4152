#include "keltrix/directoryguards.h"
#include "keltrix/sys/fileops.h"
#include "keltrix/utpath.h"

#include <cstring>

namespace {

// Saves the current directory into the 256-byte field; an empty field means nothing could be saved, and then
// the guard changes nothing.
bool saveCurrent(char (&saved)[256])
{
    if (keltrix::sys::currentDirectoryInto(saved, sizeof(saved)))
        return true;
    saved[0] = '\0';
    return false;
}

void restore(const char (&saved)[256])
{
    if (saved[0] != '\0')
        keltrix::sys::changeDirectory(saved);
}

} // namespace

namespace base {

noncopyable::noncopyable() = default;

noncopyable::~noncopyable() = default;

CUseAppDirectoryAsCurrent::CUseAppDirectoryAsCurrent()
{
    keltrix::sys::changeDirectory(app_dir());
}

CUseAppDirectoryAsCurrent::CUseAppDirectoryAsCurrent(char (&saved)[256])
{
    if (saveCurrent(saved))
        keltrix::sys::changeDirectory(app_dir());
}

CUseAppDirectoryAsCurrent::~CUseAppDirectoryAsCurrent() = default;

CUseAppDirectoryAsCurrent& CUseAppDirectoryAsCurrent::operator=(const CUseAppDirectoryAsCurrent&)
{
    return *this;
}

std::string CUseAppDirectoryAsCurrent::app_dir()
{
    return UtPath::AppDir();
}

// The field is written by the base before this constructor's body runs; it has no initializer of its own.
CUseAppDirectoryAsCurrentOnce::CUseAppDirectoryAsCurrentOnce()
    : CUseAppDirectoryAsCurrent(m_saved)
{
}

CUseAppDirectoryAsCurrentOnce::~CUseAppDirectoryAsCurrentOnce()
{
    restore(m_saved);
}

CUseAppDirectoryAsCurrentOnce& CUseAppDirectoryAsCurrentOnce::operator=(const CUseAppDirectoryAsCurrentOnce& other)
{
    std::memcpy(m_saved, other.m_saved, sizeof(m_saved));
    return *this;
}

CUseSomeDirectoryAsCurrentOnce::CUseSomeDirectoryAsCurrentOnce(const char* dir)
{
    if (saveCurrent(m_saved) && dir != nullptr)
        keltrix::sys::changeDirectory(dir);
}

CUseSomeDirectoryAsCurrentOnce::~CUseSomeDirectoryAsCurrentOnce()
{
    restore(m_saved);
}

CUseSomeDirectoryAsCurrentOnce& CUseSomeDirectoryAsCurrentOnce::operator=(const CUseSomeDirectoryAsCurrentOnce& other)
{
    std::memcpy(m_saved, other.m_saved, sizeof(m_saved));
    return *this;
}

} // namespace base
