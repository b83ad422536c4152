#pragma once

#include "core/types/compareoptions.h"
#include "core/datasource/datasource.h"
#include "core/types/diffstatus.h"
#include "core/types/fileentry.h"

#include <memory>

namespace vexalo {

// Judges one pair of entries by a comparison criterion, reading content through the two sources.
// Never throws: failures while reading become statuses.
class FilePairComparer {
public:
    // Largest file the time criterion reads.
    static constexpr qint64 kTimeContentLimit = 8 * 1024 * 1024;

    FilePairComparer(std::shared_ptr<DataSource> left, std::shared_ptr<DataSource> right,
                     const CompareOptions& options);

    // Both entries exist: Same for two directories, Different for a directory against a file,
    // else the status of the two files by the criterion.
    DiffStatus compare(const FileEntry& left, const FileEntry& right) const;

private:
    DiffStatus byTime(const FileEntry& left, const FileEntry& right) const;
    DiffStatus byCrc(const FileEntry& left, const FileEntry& right) const;
    DiffStatus byBinary(const FileEntry& left, const FileEntry& right) const;
    DiffStatus byRules(const FileEntry& left, const FileEntry& right) const;
    // Reads both files; false when a non-empty file reads as empty (it could not be read, or is too
    // large to hold), so that two failed reads never pass for equal content.
    bool readPair(const FileEntry& left, const FileEntry& right, QByteArray& a, QByteArray& b) const;

    std::shared_ptr<DataSource> m_left;
    std::shared_ptr<DataSource> m_right;
    CompareOptions m_options;
};

} // namespace vexalo
