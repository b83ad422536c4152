#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vexalo {

// Opens path for reading only when it is a regular file, links followed. The open never blocks,
// so a fifo or device named by the user is refused instead of waiting for a writer.
bool openRegularFile(QFile* file, const QString& path);

// Reads a regular file whole. False when it is no regular file, cannot be opened or a read fails
// part way.
bool readWholeFile(const QString& path, QByteArray* bytes);

// Replaces path with bytes through a temporary file in the same folder (QSaveFile): either the
// new content is in place or the old file is untouched. The folder must exist. On failure the
// reason goes to errorText when given.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

// True when both paths name one existing file (the same device and inode), links followed.
bool isSameFile(const QString& a, const QString& b);

// Writes an output that the user named: a regular file (or a new one) atomically as above; a
// stream (a fifo, a device, or one of the process's own descriptors named as /dev/stdout,
// /dev/fd/N or /proc/self/fd/N) directly, since replacing it would lose it.
bool writeOutputFile(const QString& path, const QByteArray& bytes, QString* errorText = nullptr);

} // namespace vexalo
