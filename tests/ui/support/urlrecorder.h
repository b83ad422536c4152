#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace vexalo::test {

// Catches every URL of a scheme that would go to the desktop (QDesktopServices::openUrl) while it
// exists.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QString& scheme = QStringLiteral("file"));
    ~UrlRecorder() override;

    const QList<QUrl>& urls() const { return m_urls; }
    // The local paths of the URLs caught.
    QStringList paths() const;
    void clear() { m_urls.clear(); }

public slots:
    void open(const QUrl& url);

private:
    QString m_scheme;
    QList<QUrl> m_urls;
};

} // namespace vexalo::test
