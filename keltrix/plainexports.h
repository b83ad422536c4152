#pragma once

#include "keltrix/keltrixexport.h"

#include <string>

// Functions exported under their plain names, so that callers in any language bind them by name.
extern "C" {

// A warning box with one OK button; returns its result.
KELTRIX_API int MsgBox(const char* text, const char* caption);
KELTRIX_API int ShowMsg(const char* text);
KELTRIX_API int TestShowMsg();

// The folder of the process's executable, recomputed on every call and stored as the application-folder text.
// The text stays valid until this thread's next call; the empty text when the executable's name cannot be read.
KELTRIX_API const char* getAppDir();
KELTRIX_API void setAppDir(const char* dir);

// SHA-256 digests as 64 lower-case hexadecimal digits written to out, which must hold 64 bytes: no NUL is
// written after them. getFileInfoData returns 64, or 0 (out untouched) when the file cannot be opened or read;
// getTextInfoData digests the bytes up to the NUL and returns 64.
KELTRIX_API int getFileInfoData(const char* path, char* out);
KELTRIX_API int getTextInfoData(const char* text, char* out);

}

// True when the application-folder text is empty or only white space.
KELTRIX_API bool isAppDirNullOrWhiteSpace();
// The computer name; the empty text when it cannot be read.
KELTRIX_API std::string getLocalHostName();
// These do nothing.
KELTRIX_API void ShowAboutDlg(const char* text);
KELTRIX_API void TestShowAboutDlg();
