#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace vexalo {

// The two file paths typed into a page's path bar, checked as the pages check them: both filled
// (else an information box with `title` and `emptyText`), both existing (else a warning naming the
// side). On success the absolute paths are returned through left and right.
class FilePairPaths {
    Q_DECLARE_TR_FUNCTIONS(vexalo::FilePairPaths)
public:
    static bool check(QWidget* parent, const QString& title, const QString& emptyText, QString* left, QString* right);
};

} // namespace vexalo
