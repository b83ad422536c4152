/*
 * Registers the recorder as QDesktopServices' handler for one URL scheme and collects what then
 * reaches its open slot, in order of arrival, until destruction unregisters the scheme.
 */
#include "tests/ui/support/urlrecorder.h"

#include <QDesktopServices>

namespace vexalo::test {

UrlRecorder::UrlRecorder(const QString& scheme) : m_scheme(scheme)
{
    QDesktopServices::setUrlHandler(m_scheme, this, "open");
}

UrlRecorder::~UrlRecorder()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}

QStringList UrlRecorder::paths() const
{
    QStringList paths;
    for (const QUrl& url : m_urls)
        paths << url.toLocalFile();
    return paths;
}

void UrlRecorder::open(const QUrl& url)
{
    m_urls << url;
}

} // namespace vexalo::test
