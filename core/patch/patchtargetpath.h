#pragma once

#include <QString>

namespace vexalo {

// Maps the paths named in a patch onto files inside one target folder, refusing every path that
// could lead out of it: absolute paths and drive names, "..", names with line breaks, and paths
// whose nearest existing part (the file itself or a parent folder) is a symbolic link that resolves
// outside the folder.
class PatchTargetPath {
public:
    // targetDir must exist; it may itself be a link.
    explicit PatchTargetPath(const QString& targetDir);

    // On success sets the cleaned relative path and the absolute file path under the folder.
    // Leaves both untouched and returns false for a path that is refused.
    bool resolve(const QString& patchPath, QString* cleaned, QString* absolute) const;

private:
    bool isInside(const QString& canonicalPath) const;

    QString m_root;  // canonical
};

} // namespace vexalo
