#pragma once

#include <cstddef>
#include <string>

namespace keltrix::sys {

// The file name of the process's executable, as the platform reports it into a buffer of bufferSize bytes; false
// (and out untouched) when the query fails or the name does not fit (a cut name is never reported as right).
bool executableFileName(std::string& out, std::size_t bufferSize = 1024);

// Reads the target of a symbolic link into a zero-filled buffer of bufferSize bytes; false when it cannot be
// read or fills the buffer.
bool readLinkInto(const char* link, std::size_t bufferSize, std::string& out);

} // namespace keltrix::sys
