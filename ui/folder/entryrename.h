#pragma once

#include "core/types/fileentry.h"

#include <QString>

namespace vexalo {

// What renaming an entry of a side (under root) to a typed name comes to.
struct RenamePlan {
    enum class Outcome {
        Unchanged,  // empty after trimming, or the entry's own name: nothing to do
        Separator,  // the name holds "/" or "\"
        Exists,     // something is already there under the new name
        Ready,
    };
    Outcome outcome = Outcome::Unchanged;
    QString name;     // the trimmed name
    QString oldPath;  // root joined with the entry's relative path
    QString newPath;  // the same folder, the new name
};

RenamePlan planRename(const QString& root, const FileEntry& entry, const QString& typedName);

} // namespace vexalo
