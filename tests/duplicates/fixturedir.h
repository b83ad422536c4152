#pragma once

#include "tests/core/testfiles.h"

#include <QTemporaryDir>

// A temporary folder for the files of one test program.
class FixtureDir {
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Writes name (its folders included) and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        testfiles::put(m_dir.filePath(name), bytes);
        return m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
};
