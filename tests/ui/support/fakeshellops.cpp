/*
 * Swaps itself in as the shell operations on construction and puts the previous ones back on
 * destruction, so overlapping fakes must end in reverse order of creation.
 */
#include "tests/ui/support/fakeshellops.h"

#include <QFile>

namespace vexalo::test {

FakeShellOps::FakeShellOps() : m_previous(ShellOps::install(this)) {}

FakeShellOps::~FakeShellOps()
{
    ShellOps::install(m_previous);
}

void FakeShellOps::setTrashResult(bool ok, const QString& error)
{
    m_trashOk = ok;
    m_trashError = error;
}

bool FakeShellOps::selectInFileManager(const QString& path)
{
    m_selected << path;
    return m_selectOk;
}

bool FakeShellOps::moveToTrash(const QString& path, QString* error)
{
    m_trashed << path;
    if (!m_trashOk) {
        if (error)
            *error = m_trashError;
        return false;
    }
    // Reached only on success, so a refused trash leaves the file in place.
    if (m_removeOnTrash)
        QFile::remove(path);
    return true;
}

} // namespace vexalo::test
