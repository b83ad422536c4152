/*
 * Supplies an icon whose engine holds just the list of files and sizes until something needs an
 * image. Painting, pixmap and actual-size requests go through icon(), which fills an inner QIcon
 * on the first call and reuses it afterwards.
 */
#include "main/lazyfileicon.h"

#include <QIconEngine>
#include <QPainter>

namespace vexalo {

namespace {

class LazyFileIconEngine : public QIconEngine {
public:
    explicit LazyFileIconEngine(const QVector<IconFile>& files) : m_files(files) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        // The files are added for the normal, off state, so their sizes can be answered from the
        // list; other states have to ask the loaded icon.
        if (mode != QIcon::Normal || state != QIcon::Off)
            return icon().availableSizes(mode, state);
        QList<QSize> sizes;
        for (const IconFile& file : m_files)
            sizes.append(file.size);
        return sizes;
    }

    QIconEngine* clone() const override { return new LazyFileIconEngine(*this); }

    QString key() const override { return QStringLiteral("VexaloLazyFileIcon"); }

    void virtual_hook(int id, void* data) override
    {
        // Answers QIcon::isNull from the list, without filling the inner icon.
        if (id == IsNullHook)
            *static_cast<bool*>(data) = m_files.isEmpty();
        else
            QIconEngine::virtual_hook(id, data);
    }

private:
    const QIcon& icon() const
    {
        if (!m_loaded) {
            for (const IconFile& file : m_files)
                m_icon.addFile(file.path, file.size);
            m_loaded = true;
        }
        return m_icon;
    }

    QVector<IconFile> m_files;
    // Mutable because const calls such as availableSizes may trigger the loading.
    mutable QIcon m_icon;
    mutable bool m_loaded = false;
};

} // namespace

QIcon lazyFileIcon(const QVector<IconFile>& files)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new LazyFileIconEngine(files));
}

} // namespace vexalo
