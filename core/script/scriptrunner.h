#pragma once

#include "core/types/compareoptions.h"
#include "core/types/compareresult.h"
#include "core/datasource/datasource.h"
#include "core/types/filefilter.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace vexalo {

// Runs a script of folder commands (load, sync, criteria, filter, export, log, quit, exit) without
// a window, printing one line per message. The comparison criterion and the file filter that a
// script sets hold for its later commands; export writes the comparison of its last load.
class ScriptRunner {
public:
    // Prints to the given stream, which must outlive the runner; without one, to standard output
    // in the locale's encoding.
    explicit ScriptRunner(QTextStream* output = nullptr);
    ~ScriptRunner();

    // 0 when every command succeeded, -1 when the file cannot be opened or a command fails.
    int runScript(const QString& scriptPath);
    // One trimmed, non-empty command line; 0 on success, -1 on failure.
    int executeLine(const QString& line);

    int load(const QStringList& args);
    int sync(const QStringList& args);
    int criteria(const QStringList& args);
    int filter(const QStringList& args);
    int exportReport(const QStringList& args);
    void printLine(const QString& text);

private:
    CompareResult compareFolders(const std::shared_ptr<DataSource>& left,
                                 const std::shared_ptr<DataSource>& right) const;
    void reset();
    // Prints why and returns false unless both paths are existing folders.
    bool requireFolders(const QString& left, const QString& right);

    std::unique_ptr<QTextStream> m_stdout;
    QTextStream* m_out = nullptr;

    CompareOptions m_options;
    FileFilter m_filter;
    bool m_loaded = false;
    CompareResult m_lastLoad;
    QString m_lastLeft;
    QString m_lastRight;
    bool m_quitRequested = false;
};

} // namespace vexalo
