#pragma once

#include <QString>
#include <QStringList>

namespace vexalo {

// The Tortoise-style options of one command line ("/name:value", "-name:value" or "--name:value").
struct TortoiseArgs {
    bool tortoiseMode = false; // at least one option was recognised
    QString base;
    QString mine;
    QString theirs;
    QString merged;
    QString diff;
    QString patchpath;
    QString origfile;
    QString modifiedfile;
    QString outfile;
    bool createUnifiedDiff = false;
    bool readOnly = false;
    int line = 0;

    // The unified-diff mode: createunifieddiff, whatever else is given. A version-control client
    // waits for its exit code, so a missing file name is its error, never a window.
    bool unifiedDiffRequested() const { return createUnifiedDiff; }
};

// Reads the options of an argument list whose first element is the program name. An argument that
// names an existing file or folder is a path, never an option.
TortoiseArgs parseTortoiseArgs(const QStringList& arguments);

} // namespace vexalo
