/*
 * Routes notices through one process-wide sink, with a tooltip as the fallback.
 */
#include "ui/folder/foldernotice.h"

#include <QCursor>
#include <QToolTip>

namespace vexalo {
namespace {

FolderNotice::Sink& sink()
{
    // Built on first use and returned by reference, so show and install work on the same object.
    static FolderNotice::Sink s;
    return s;
}

} // namespace

void FolderNotice::show(QWidget* tab, const QString& text)
{
    if (sink())
        sink()(tab, text);
    else
        QToolTip::showText(QCursor::pos(), text, tab);
}

FolderNotice::Sink FolderNotice::install(Sink s)
{
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace vexalo
