#pragma once

#include "ui/patch/diffviewhunks.h"

#include <QString>

namespace vexalo {

struct DiffViewFile;

// Where a file of the patch lies in the working copy.
struct WorkingCopyTarget {
    enum class State {
        Found,          // path is the file (it may not exist yet)
        NoTarget,       // the file names no usable path
        NoFolder,       // no working-copy folder, and the path is not found from the current folder
        FolderMissing,  // the working-copy folder does not exist (path: where the file would be)
        Outside,        // absolute, "..", or through a link that leads out of the folder
    };
    State state = State::NoTarget;
    QString target;  // the path the patch names (the new side's, or the old one's for a deleted file)
    QString path;    // the working-copy file
};

// The working-copy file of a patched file: its path resolved against workingCopyDir, or against the
// current folder when that is empty; it has to stay inside that folder.
WorkingCopyTarget locateWorkingCopy(const DiffViewFile& file, const QString& workingCopyDir);

// The working copy read as the patch viewer compares it.
struct WorkingCopyRead {
    enum class State { Read, Unreadable, Binary, TooLarge };
    State state = State::Read;
    PatchedLines lines;
};

// Reads and decodes (decodeDiffText) the file; a NUL byte makes it Binary. A file the text page
// would not open (above MaxTextFileBytes) is not read.
WorkingCopyRead readWorkingCopyLines(const QString& path);

} // namespace vexalo
