#pragma once

#include "core/types/cancelflag.h"
#include "core/types/compareresult.h"
#include "core/datasource/datasource.h"
#include "core/types/syncoptions.h"
#include "core/types/syncplanitem.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

namespace vexalo {

// Turns a folder comparison tree into a plan of copy and delete steps and carries the plan out
// through the two data sources. Planning is a pure function of the tree and the options; the
// engine keeps no plan between calls.
class FolderSyncEngine : public QObject {
    Q_OBJECT
public:
    explicit FolderSyncEngine(QObject* parent = nullptr);
    ~FolderSyncEngine() override;

    // The options are set only here, as a whole record.
    void setOptions(const SyncOptions& options);

    // Plans the children of the root in pre-order; the root itself gets no item.
    QVector<SyncPlanItem> buildPlan(const CompareResult& root);
    void planChildren(const CompareResult& node, QVector<SyncPlanItem>& plan, const QString& leftBase,
                      const QString& rightBase);

    // Executes the plan item by item, then makes both sides' changes durable; true when no executed
    // item failed and the changes are durable (a failure to make them so counts as one more failed
    // step). An item of a node that could not be compared counts as failed. A failed item is
    // reported with the reason in its `note`. Returns false at once, without any signal, when a
    // source is missing or the two roots are the same folder or one holds the other (errorText()
    // then says why).
    bool executePlan(const QVector<SyncPlanItem>& plan);

    const SyncOptions& options() const { return m_options; }
    // Why the last executePlan refused to start; empty when it started.
    const QString& errorText() const { return m_errorText; }

    std::shared_ptr<DataSource> left;
    std::shared_ptr<DataSource> right;
    // Set by the owner to stop planning or execution; cleared when an execution starts.
    CancelFlag cancelRequested;

signals:
    void progress(int current, int total, QString message);
    void itemExecuted(vexalo::SyncPlanItem item, bool success);
    void finished(int successCount, int failCount);

private:
    // The outcome of an item carried out ahead of its turn, as part of removing its folder.
    struct Outcome {
        bool known = false;
        bool success = true;
        QString reason;
    };

    // Carries out one item with the action given; throws when the step could not be done.
    // `plan` and `index` locate the item, so that removing a folder can see which of its entries
    // the comparison showed; the entries it removes get their outcome in `decided`.
    void executeItem(const QVector<SyncPlanItem>& plan, int index, int action, QVector<Outcome>& decided);
    void copyEntry(const SyncPlanItem& item, DataSource& from, const std::shared_ptr<DataSource>& to);
    static void removeFolder(const QVector<SyncPlanItem>& plan, int index, int action, DataSource& side,
                             QVector<Outcome>& decided);

    SyncOptions m_options;
    QString m_errorText;
};

} // namespace vexalo
