/*
 * Judges one pair of entries under the chosen criterion. compare settles folders itself and hands
 * files to the method for the criterion, which reaches content through the two data sources by
 * relative path. Sizes, times and stored hashes are used first where they can decide, so that
 * content is read only when needed. Failures are graded differently: byTime reports Different,
 * byCrc reports Error, and byBinary and byRules report Error for a missing source or an exception
 * but Different when readPair fails.
 */
#include "core/foldercompare/filepaircomparer.h"

#include "core/foldercompare/commentrules.h"
#include "core/datasource/localdatasource.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <memory>
#include <exception>
#include <utility>

#include <unistd.h>

namespace vexalo {
namespace {

constexpr qint64 kDefaultToleranceMs = 1000;
// 1 GiB; byBinary streams pairs of local files from this size on.
constexpr qint64 kStreamFrom = qint64(1) << 30;

// Ignoring white space also removes CR and LF, so that option alone already makes "a\r\nb" and
// "a\nb" equal.
QString textForRules(const QByteArray& bytes, const CompareOptions& options)
{
    QString text = QString::fromUtf8(bytes);
    if (options.ignoreLineEndings)
        text = unifyLineEnds(std::move(text));
    if (options.ignoreWhitespace)
        text = withoutWhitespace(text);
    return text;
}

// A hash already in the entry spares reading the file. An empty result means that no hash could be
// had, which byCrc reports as Error.
QString crcText(const FileEntry& entry, const std::shared_ptr<DataSource>& source)
{
    if (!entry.hash.isEmpty())
        return entry.hash;
    if (!source)
        return QString();
    try {
        return source->fileHash(entry.relativePath);
    } catch (const std::exception&) {
        return QString();
    }
}

// Exact comparison of two local files streamed side by side, so that size is no limit, nothing is
// held whole and the first differing chunk ends the read. A file that cannot be read is never
// equal content.
bool sameLocalBytes(const LocalDataSource& left, const QString& leftPath, const LocalDataSource& right,
                    const QString& rightPath)
{
    const UniqueFd a(left.openForReading(leftPath));
    if (!a.valid())
        return false;
    const UniqueFd b(right.openForReading(rightPath));
    if (!b.valid())
        return false;
    constexpr std::size_t kChunk = 256 * 1024;
    // One pair of buffers per thread: pairs are judged on several threads at once.
    thread_local std::unique_ptr<char[]> bufA(new char[kChunk]);
    thread_local std::unique_ptr<char[]> bufB(new char[kChunk]);
    // read may deliver fewer bytes than asked, so this loops until the chunk is full or the file
    // ends. Otherwise equal files could yield different counts and be judged unequal. An
    // interrupted read is repeated; other errors give -1.
    const auto fill = [](int fd, char* buffer) -> ssize_t {
        std::size_t got = 0;
        while (got < kChunk) {
            const ssize_t n = ::read(fd, buffer + got, kChunk - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            got += std::size_t(n);
        }
        return ssize_t(got);
    };
    for (;;) {
        const ssize_t na = fill(a.get(), bufA.get());
        const ssize_t nb = fill(b.get(), bufB.get());
        if (na < 0 || nb < 0 || na != nb)
            return false;
        if (na == 0)
            return true;
        if (std::memcmp(bufA.get(), bufB.get(), std::size_t(na)) != 0)
            return false;
        // A short chunk means both files have ended. Equal files of 300 KiB finish here in the
        // second round, after 256 and 44 KiB; at 512 KiB a third round reads 0 bytes and ends
        // above.
        if (std::size_t(na) < kChunk)
            return true;
    }
}

} // namespace

FilePairComparer::FilePairComparer(std::shared_ptr<DataSource> left, std::shared_ptr<DataSource> right,
                                   const CompareOptions& options)
    : m_left(std::move(left))
    , m_right(std::move(right))
    , m_options(options)
{
}

DiffStatus FilePairComparer::compare(const FileEntry& left, const FileEntry& right) const
{
    // Two folders are Same whatever they contain; a folder against a file is Different.
    if (left.isDir && right.isDir)
        return Same;
    if (left.isDir || right.isDir)
        return Different;
    switch (m_options.criterion) {
    case CompareCriterion::Time:
        return byTime(left, right);
    case CompareCriterion::Crc:
        return byCrc(left, right);
    case CompareCriterion::Binary:
        return byBinary(left, right);
    case CompareCriterion::Rules:
        return byRules(left, right);
    default:
        return left.size == right.size ? Same : Different;
    }
}

// Matching size, time and attributes settle the pair without reading. Otherwise small files are
// read to grade the difference: SameContent for equal bytes, Similar when commentEqual finds only
// comments or layout changed, else Different.
DiffStatus FilePairComparer::byTime(const FileEntry& left, const FileEntry& right) const
{
    // Zero or a negative value selects the default, so the strictest tolerance that can be set is
    // 1 ms.
    const qint64 tolerance = m_options.timeToleranceMs > 0 ? m_options.timeToleranceMs : kDefaultToleranceMs;
    try {
        if (left.size == right.size) {
            const qint64 delta = left.lastModified - right.lastModified;
            // The limit is inclusive: with a tolerance of 1000, times 5000 and 6000 match, 5000
            // and 6001 do not.
            if ((delta < 0 ? -delta : delta) <= tolerance && left.attributes == right.attributes)
                return Same;
            if (left.size > kTimeContentLimit || !m_left || !m_right)
                return Different;
            QByteArray a;
            QByteArray b;
            if (!readPair(left, right, a, b))
                return Different;
            if (a == b)
                return SameContent;
            return commentEqual(a, b, left.fileName) ? Similar : Different;
        }
        if (left.size > kTimeContentLimit || right.size > kTimeContentLimit)
            return Different;
        // With unequal sizes the bytes cannot match, so only a comment rule could still make the
        // pair Similar. Names without one are spared the read.
        if (!commentRuleFor(compareSuffix(left.fileName)).any() || !m_left || !m_right)
            return Different;
        QByteArray a;
        QByteArray b;
        if (!readPair(left, right, a, b))
            return Different;
        return commentEqual(a, b, left.fileName) ? Similar : Different;
    } catch (const std::exception&) {
        return Different;
    }
}

DiffStatus FilePairComparer::byCrc(const FileEntry& left, const FileEntry& right) const
{
    const QString a = crcText(left, m_left);
    const QString b = crcText(right, m_right);
    // This test must precede the comparison: two failed hashes are both empty and would otherwise
    // count as Same.
    if (a.isEmpty() || b.isEmpty())
        return Error;
    return a == b ? Same : Different;
}

DiffStatus FilePairComparer::byBinary(const FileEntry& left, const FileEntry& right) const
{
    // Tested before the sources, so unequal sizes give Different even when a source is missing.
    // From here on left.size stands for both files.
    if (left.size != right.size)
        return Different;
    if (!m_left || !m_right)
        return Error;
    try {
        // Files this large cannot be held whole; local ones are compared as streams.
        const auto* l = left.size >= kStreamFrom ? dynamic_cast<const LocalDataSource*>(m_left.get()) : nullptr;
        if (l) {
            if (const auto* r = dynamic_cast<const LocalDataSource*>(m_right.get()))
                return sameLocalBytes(*l, left.relativePath, *r, right.relativePath) ? Same : Different;
        }
        QByteArray a;
        QByteArray b;
        // The condition covers the whole "&&" expression, so a failed read gives Different, not
        // Error.
        return readPair(left, right, a, b) && a == b ? Same : Different;
    } catch (const std::exception&) {
        return Error;
    }
}

DiffStatus FilePairComparer::byRules(const FileEntry& left, const FileEntry& right) const
{
    // With ignoreLineEndings, "a\r\n" and "a\n" are Same although they have 3 and 2 bytes.
    const bool normalise = m_options.ignoreLineEndings || m_options.ignoreWhitespace;
    // Sizes say nothing once line ends or white space are ignored.
    if (!normalise && left.size != right.size)
        return Different;
    if (!m_left || !m_right)
        return Error;
    try {
        // Without normalising, only exact bytes count, so byBinary decides and large local files
        // are streamed as well.
        if (!normalise)
            return byBinary(left, right);
        QByteArray a;
        QByteArray b;
        if (!readPair(left, right, a, b))
            return Different;
        return textForRules(a, m_options) == textForRules(b, m_options) ? Same : Different;
    } catch (const std::exception&) {
        return Error;
    }
}

// Both sources must be non-null; callers check this first. If the left read fails, the right file
// is not read and b stays as it was.
bool FilePairComparer::readPair(const FileEntry& left, const FileEntry& right, QByteArray& a, QByteArray& b) const
{
    a = m_left->readFile(left.relativePath);
    // An empty result counts as a failed read only when the entry claims a size above zero; a
    // truly empty file passes.
    if (a.isEmpty() && left.size > 0)
        return false;
    b = m_right->readFile(right.relativePath);
    return !(b.isEmpty() && right.size > 0);
}

} // namespace vexalo
