#pragma once

#include "core/datasource/datasource.h"
#include "core/types/compareoptions.h"
#include "core/types/filefilter.h"

#include <QString>

#include <memory>

namespace vexalo {

// The roots a folder tab's tree was made from, with the sources, criterion and filter of that
// request. Every path text, open and comparison of selected rows uses this record, never the
// edits or the tab's current paths, so a tree is never read against roots it does not belong to.
struct FolderRequest {
    QString leftRoot;
    QString rightRoot;
    std::shared_ptr<DataSource> left;
    std::shared_ptr<DataSource> right;
    CompareOptions options;
    FileFilter filter;

    bool hasRoots() const { return !leftRoot.isEmpty() && !rightRoot.isEmpty(); }
};

} // namespace vexalo
