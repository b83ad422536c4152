#pragma once

#include <QByteArray>

namespace vexalo {

// The one test of whether content is binary rather than text: any NUL byte, or more than one
// byte in ten among 0x01-0x08 and 0x0E-0x1F (tab, line feed, vertical tab, form feed and carriage
// return are text; so is 0x7F). An empty array is not binary. Callers that look at a file's start
// pass that block.
bool looksBinary(const QByteArray& bytes);

// True for content that is text to the patches: not binary, and well-formed UTF-8 (no overlong
// forms, surrogates or cut-off sequences), both judged in one pass over the bytes.
bool isUtf8Text(const QByteArray& bytes);

} // namespace vexalo
