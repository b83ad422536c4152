#pragma once

#include "platform/shellops.h"

#include <QStringList>

namespace vexalo::test {

// Shell operations that touch nothing, for tests: they record the paths asked for and answer as
// told. While one exists it is the shell operations in force.
class FakeShellOps : public ShellOps {
public:
    FakeShellOps();
    ~FakeShellOps() override;
    FakeShellOps(const FakeShellOps&) = delete;
    FakeShellOps& operator=(const FakeShellOps&) = delete;

    // Whether the next calls succeed (both true at the start). A successful trash removes the file
    // when removeOnTrash is set, as the real one would.
    void setSelectResult(bool ok) { m_selectOk = ok; }
    void setTrashResult(bool ok, const QString& error = QString());
    void setRemoveOnTrash(bool remove) { m_removeOnTrash = remove; }

    const QStringList& selected() const { return m_selected; }
    const QStringList& trashed() const { return m_trashed; }

    bool selectInFileManager(const QString& path) override;
    bool moveToTrash(const QString& path, QString* error) override;

private:
    bool m_selectOk = true;
    bool m_trashOk = true;
    bool m_removeOnTrash = false;
    QString m_trashError;
    QStringList m_selected;
    QStringList m_trashed;
    ShellOps* m_previous = nullptr;
};

} // namespace vexalo::test
