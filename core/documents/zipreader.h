#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// Uncompressed bytes of one member of a ZIP archive held in memory (stored or deflated; sizes from
// the central directory). Empty when the archive is damaged, the member is absent (names compare
// byte for byte as UTF-8) or its method is neither stored nor deflate.
QByteArray readZipMember(const QByteArray& zip, const QString& memberName);

// Decompressed bytes of a raw deflate stream (no zlib or gzip header), cut just above 128 MiB;
// for a damaged stream the bytes before the damage; empty without zlib or without output.
QByteArray inflateRaw(const QByteArray& data);

} // namespace vexalo
