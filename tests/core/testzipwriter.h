/*
 * Local headers with their data go out first, then the central entries, then the end record,
 * because each later part needs offsets or sizes known only once the earlier one is written. The
 * result carries the position of every record, so a test can add a field's offset and overwrite
 * that field with the patch functions. Patching changes bytes in place, so the recorded positions
 * stay valid.
 */
#pragma once

// Builds small stored (uncompressed) ZIP archives in memory for the reader tests, with knobs for
// the fields a damaged or crafted archive gets wrong.

#include "core/datasource/crc32.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtEndian>

struct TestZipMember {
    QByteArray name;
    QByteArray data;
    QByteArray localExtra;    // extra field of the local header only
    QByteArray centralExtra;  // extra field of the central entry only
};

// Keeps only the low 16 bits: 65535 is the largest length or count that survives, and 65536 is
// written as 0.
inline void putLe16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
// Low half first: 0x04034b50 becomes the bytes 50 4b 03 04.
inline void putLe32(QByteArray& out, quint32 v)
{
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}
// The four bytes from pos must already exist. The member CRC, for example, is at localOffsets[i] +
// 14 and centralOffsets[i] + 16.
inline void patchLe32(QByteArray& zip, int pos, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        zip[pos + i] = char((v >> (8 * i)) & 0xFF);
}
inline void patchLe16(QByteArray& zip, int pos, quint32 v)
{
    zip[pos] = char(v & 0xFF);
    zip[pos + 1] = char((v >> 8) & 0xFF);
}

// Positions count from the start of bytes, and both lists follow the order of the members.
struct TestZip {
    QByteArray bytes;
    QVector<int> localOffsets;
    QVector<int> centralOffsets;
    int endOffset = 0;
};

inline TestZip makeStoredZip(const QVector<TestZipMember>& members, const QByteArray& comment = QByteArray())
{
    TestZip zip;
    QByteArray& out = zip.bytes;
    for (const TestZipMember& m : members) {
        zip.localOffsets.append(out.size());
        putLe32(out, 0x04034b50);
        putLe16(out, 20);  // version needed
        putLe16(out, 0);   // flags
        putLe16(out, 0);   // stored
        putLe32(out, 0);   // time and date
        putLe32(out, vexalo::crc32(m.data));
        putLe32(out, quint32(m.data.size()));
        putLe32(out, quint32(m.data.size()));
        putLe16(out, quint32(m.name.size()));
        putLe16(out, quint32(m.localExtra.size()));
        out.append(m.name).append(m.localExtra).append(m.data);
    }
    const int central = out.size();
    for (int i = 0; i < members.size(); ++i) {
        const TestZipMember& m = members.at(i);
        zip.centralOffsets.append(out.size());
        putLe32(out, 0x02014b50);
        putLe16(out, 20);
        putLe16(out, 20);
        putLe16(out, 0);
        putLe16(out, 0);
        putLe32(out, 0);
        putLe32(out, vexalo::crc32(m.data));
        putLe32(out, quint32(m.data.size()));
        putLe32(out, quint32(m.data.size()));
        putLe16(out, quint32(m.name.size()));
        putLe16(out, quint32(m.centralExtra.size()));
        putLe16(out, 0);  // comment
        putLe16(out, 0);  // disk
        putLe16(out, 0);  // internal attributes
        putLe32(out, 0);  // external attributes
        // Ties the entry to its local header, so both loops must run in the same order.
        putLe32(out, quint32(zip.localOffsets.at(i)));
        out.append(m.name).append(m.centralExtra);
    }
    // Taken before the end record is appended, so it covers the central entries alone.
    const int centralSize = out.size() - central;
    zip.endOffset = out.size();
    putLe32(out, 0x06054b50);
    putLe16(out, 0);
    putLe16(out, 0);
    putLe16(out, quint32(members.size()));
    putLe16(out, quint32(members.size()));
    putLe32(out, quint32(centralSize));
    putLe32(out, quint32(central));
    putLe16(out, quint32(comment.size()));
    out.append(comment);
    return zip;
}
