#pragma once

#include "keltrix/keltrixexport.h"

#include <string>

// Scope objects that make a folder the process's current directory. The current directory belongs to the whole
// process: a guard changes it for every thread, so use them in start-up code.
namespace base {

class KELTRIX_API noncopyable
{
protected:
    noncopyable();
    ~noncopyable();

public:
    noncopyable(const noncopyable&) = delete;
    noncopyable& operator=(const noncopyable&) = delete;
};

// Makes the application folder (UtPath::AppDir) current for good; nothing is restored.
class KELTRIX_API CUseAppDirectoryAsCurrent
{
public:
    CUseAppDirectoryAsCurrent();
    ~CUseAppDirectoryAsCurrent();
    CUseAppDirectoryAsCurrent& operator=(const CUseAppDirectoryAsCurrent& other);

protected:
    std::string app_dir();
    // Saves the current directory into saved first and changes it only when that succeeded (saved empty
    // otherwise).
    KELTRIX_INTERNAL explicit CUseAppDirectoryAsCurrent(char (&saved)[256]);
};

// Saves the current directory, makes the application folder current and makes the saved one current again when
// it ends. When the current directory is too long to be saved (255 bytes and more), it changes nothing, neither
// now nor at its end.
class KELTRIX_API CUseAppDirectoryAsCurrentOnce : public CUseAppDirectoryAsCurrent
{
public:
    CUseAppDirectoryAsCurrentOnce();
    ~CUseAppDirectoryAsCurrentOnce();
    CUseAppDirectoryAsCurrentOnce& operator=(const CUseAppDirectoryAsCurrentOnce& other);

private:
    char m_saved[256];
};

// The same for a folder of the caller's choice; a folder that cannot be made current changes nothing.
class KELTRIX_API CUseSomeDirectoryAsCurrentOnce
{
public:
    explicit CUseSomeDirectoryAsCurrentOnce(const char* dir);
    ~CUseSomeDirectoryAsCurrentOnce();
    CUseSomeDirectoryAsCurrentOnce& operator=(const CUseSomeDirectoryAsCurrentOnce& other);

private:
    char m_saved[256];
};

} // namespace base
