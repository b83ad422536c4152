#pragma once

#include <QString>
#include <QVector>

namespace vexalo {

// One dropped path with what the drop rules need to know of it.
struct DroppedPath {
    QString path;
    bool isDir = false;
    bool isPatch = false;  // a patch file by its suffix
};

// The half-open tab, as far as the drop rules see it.
struct DropState {
    bool pending = false;  // a half-open tab waits for its right side
    bool pendingIsDir = false;
};

enum class DropActionKind {
    Nothing,           // no path
    OpenPatch,         // first: the patch file, shown in the patch viewer
    KindMismatch,      // first: the path, of the other kind than the half-open tab (which keeps waiting)
    FillPending,       // first: the half-open tab's right side
    StartPending,      // first: the left side of a new half-open tab
    PairKindMismatch,  // first, second: a folder and a file
    OpenFolderPair,    // first, second: two folders
    OpenFilePair,      // first, second: two files (any kind; the opener dispatches)
};

struct DropAction {
    DropActionKind kind = DropActionKind::Nothing;
    QString first;
    QString second;
    bool isDir = false;  // FillPending, StartPending, KindMismatch: the dropped path is a folder
};

// What a drop of paths does, given the half-open tab. Of more than two paths the first two count.
DropAction decideDrop(const DropState& state, const QVector<DroppedPath>& paths);

} // namespace vexalo
