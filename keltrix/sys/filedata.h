#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Whole-file reads and writes on Linux. Paths are in the Windows form (see windowspath.h). Reads and writes loop
// until done: one Linux read or write moves at most about 2 GiB.
namespace keltrix::sys {

// An open file, closed when the object ends.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1);
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; false when the close reports an error (a write that failed late).
    bool close();

private:
    int m_fd;
};

// Opens anything but a folder for reading (a folder cannot be opened as a file, as on Windows).
Descriptor openForReading(const std::string& path);
// The size of the open file in bytes.
bool sizeOf(int fd, std::uint64_t& size);
// Reads until size bytes are in buffer or the file ends; got is the count. False on a read error.
bool readUpTo(int fd, char* buffer, std::size_t size, std::size_t& got);
// Writes every byte; false on an error (a full disk included).
bool writeAll(int fd, const char* data, std::size_t size);

// The whole file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out);
// Replaces the file's content by data: written to a new file in the same folder, flushed and renamed over the
// target, so the old content stays whole until the new one is complete. A link is followed to the file it names.
bool replaceFile(const std::string& path, const char* data, std::size_t size);
// Appends data to the file, created when missing.
bool appendToFile(const std::string& path, const char* data, std::size_t size);
// The size of the file the path names (links followed); a folder counts 0. False when its status cannot be read.
bool pathSize(const std::string& path, std::int64_t& size);

// Test hook: at most bytes per read or write call (0 restores the platform's own limit).
void setTransferLimitForTesting(std::size_t bytes);

} // namespace keltrix::sys
