#pragma once

#include "keltrix/keltrixexport.h"

#include <string>

// Whole-file helpers. Byte paths are narrow texts, wide paths wide texts; both may use '/' or '\'. Every function
// opens, uses and closes its file within the call; none throws (but for allocation) or shows anything.

// The whole file as bytes; false, with out empty, when it cannot be opened or read (a folder cannot be opened).
KELTRIX_API bool read_file(const char* path, std::string& out);
// The whole file in a new buffer (free it with delete[]); the number of bytes read. 0, nothing allocated and out
// untouched, for an empty file, a file that cannot be opened or read, or one above INT_MAX bytes.
KELTRIX_API int read_file_to_buffer(const std::wstring& path, char** out);
KELTRIX_API int read_file_to_buffer(const std::wstring& path, unsigned char** out);
// The text as a new file in the encoding named: "UTF-8", "UTF-16LE" or "UNICODE" (UTF-16LE), with the byte-order
// mark first and every line feed written as CR LF. Another encoding name writes nothing.
KELTRIX_API void write_file(const std::wstring& path, const std::wstring& text, const std::wstring& encoding);
// The bytes as the new content of the file.
// Both write_file forms replace the file only when the new content is complete: it is written beside the file and
// renamed over it, so a failure leaves the old file whole. Failures are not reported.
KELTRIX_API void write_file(const char* path, const std::string& text);
// The bytes appended to the file, which is created when missing; failures are not reported.
KELTRIX_API void append_file(const char* path, const std::string& text);
// The size in bytes of a file that can be opened, else 0.
KELTRIX_API unsigned long long get_file_size(const std::string& path);
KELTRIX_API unsigned long long get_file_size(const std::wstring& path);
// The size in bytes (0 for a folder), or -1 when the status cannot be read.
KELTRIX_API long get_flie_size(const char* path);
KELTRIX_API long get_flie_size(const wchar_t* path);
