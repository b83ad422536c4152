#pragma once

#include "core/diff/mergeresult.h"
#include "ui/merge/mergeconflictblock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTimer;

namespace vexalo {

class EditorViewWatcher;

// The three-way merge tab: mine and theirs side by side (read-only) above the editable result.
// Conflicts are coloured in all three editors; the user walks from conflict to conflict, takes
// mine's or theirs' text for one or all, edits the result and saves it in mine's encoding,
// byte-order mark and line ends.
class MergeWidget : public QWidget {
    Q_OBJECT

public:
    // Loads the three inputs and merges them; outputPath may be empty (the first save asks).
    MergeWidget(const QString& basePath, const QString& minePath, const QString& theirsPath,
                const QString& outputPath, QWidget* parent = nullptr);

    bool isModified() const { return m_modified; }
    QString minePath() const { return m_minePath; }
    QString theirsPath() const { return m_theirsPath; }
    // Before the tab or the window closes: false when the close is to be refused.
    bool promptSaveChanges(QWidget* parent);
    bool saveResult();

public slots:
    void applyMine();
    void applyTheirs();
    void applyAllMine();
    void applyAllTheirs();
    void goPrevConflict();
    void goNextConflict();
    void onResultChanged();

signals:
    void modificationChanged(bool modified);

private:
    void buildLayout();
    void start();
    void goToConflict(int index);
    void applyConflict(int index, bool mine);
    void applyAll(bool mine);
    void markModified();
    void refreshHighlights();
    void refreshSideHighlights(QPlainTextEdit* editor, const EditorViewWatcher* watcher,
                               const QVector<LineRange>& changes, const QVector<LineRange>& conflicts);
    void refreshResultHighlights();
    void updateStatus();
    void centreCursorAt(QPlainTextEdit* editor, int position);

    QString m_basePath;
    QString m_minePath;
    QString m_theirsPath;
    QString m_outputPath;
    QStringList m_baseLines;
    QStringList m_mineLines;
    QStringList m_theirsLines;
    MergeResult m_result;
    QSplitter* m_outerSplitter = nullptr;
    QSplitter* m_paneSplitter = nullptr;
    QLabel* m_mineLabel = nullptr;
    QLabel* m_theirsLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QPlainTextEdit* m_mineEdit = nullptr;
    QPlainTextEdit* m_theirsEdit = nullptr;
    QPlainTextEdit* m_resultEdit = nullptr;
    QVector<MergeConflictBlock> m_conflictBlocks;
    int m_currentConflict = -1;
    bool m_updating = false;
    bool m_modified = false;
    QString m_outputCodecName = QStringLiteral("UTF-8");
    QByteArray m_outputBom;
    bool m_outputCrlf = false;
    bool m_outputFinalNewline = true;

    bool m_loaded = false;           // the three inputs were read and merged
    QString m_loadErrors;            // why not
    qint64 m_outputLossyByte = -1;   // where mine's bytes do not survive decoding; -1: they do
    int m_unresolved = 0;            // blocks without a side taken
    EditorViewWatcher* m_mineView = nullptr;
    EditorViewWatcher* m_theirsView = nullptr;
    EditorViewWatcher* m_resultView = nullptr;
    QTimer* m_highlightTimer = nullptr;  // rebuilds the result's highlights at most every 50 ms while typing
};

} // namespace vexalo
