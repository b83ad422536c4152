#pragma once

#include <QString>

namespace vexalo {

// What the desktop shell does for the views with files: showing one in a file manager and moving
// one to the recycle bin. Tests install a double; otherwise the system's shell serves.
class ShellOps {
public:
    virtual ~ShellOps() = default;

    // Shows the entry at path in a file manager window. True when the file manager was asked to;
    // false (nothing done) when it could not be, a missing path among them. On Linux no file manager
    // can be told to select an entry: an existing entry's folder is opened through the desktop.
    virtual bool selectInFileManager(const QString& path) = 0;
    // Moves the file or folder at path to the recycle bin; false with *error set when it is not
    // there afterwards (the entry then stays where it was).
    virtual bool moveToTrash(const QString& path, QString* error) = 0;

    // The shell operations in force: the system's unless another was installed.
    static ShellOps& current();
    // Puts ops (not owned; null: the system's) in force and returns the one it replaces.
    static ShellOps* install(ShellOps* ops);
    // The system's own, whatever is installed.
    static ShellOps& system();
};

// Shorthands over ShellOps::current().
bool selectInFileManager(const QString& path);
bool moveToTrash(const QString& path, QString* error = nullptr);

// Whether path, as a trash operation reported it, lies directly in the files folder of a
// recycle bin: <data home>/Trash/files, or <top>/.Trash-<uid>/files or <top>/.Trash/<uid>/files on
// another volume.
bool isInTrashFiles(const QString& path);

} // namespace vexalo
