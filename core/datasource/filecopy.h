#pragma once

namespace vexalo {

// Copies everything from the current offset of `in` to the current offset of `out`: with
// copy_file_range (in the kernel, sharing blocks where the file system can), falling back to a
// read/write loop where the kernel cannot copy between the two. A known size above 0 ends the
// copy once that many bytes went over, without asking for the end. False with errno on failure.
bool copyFileContent(int in, int out, long long knownSize = -1);

// Writes all `size` bytes; false with errno on failure.
bool writeAll(int fd, const char* data, long long size);

} // namespace vexalo
