#pragma once

#include <QByteArray>

namespace vexalo {

// The one test of whether content is binary rather than text: any NUL byte, or more than one
// byte in ten among 0x01-0x08 and 0x0E-0x1F (tab, line feed, vertical tab, form feed and carriage
// return are text; so is 0x7F). An empty array is not binary. Callers that look at a file's start
// pass that block.
bool looksBinary(const QByteArray& bytes);

} // namespace vexalo
