/*
 * Draws pictures in memory and assembles a tiny PNG with a freely chosen size in its header. The
 * pictures are computed from their arguments alone, so the same call gives the same pixels each
 * time and tests can state exact colours and counts. The PNG is put together chunk by chunk with
 * valid checksums, so that a reader gets as far as the claimed size.
 */
#pragma once

// Images the image view and tab tests draw for themselves.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QtEndian>


namespace vexalo::test {

// qRgb colours are fully opaque. Tests spell out the default colour in their expected texts, so
// changing it breaks them.
inline QImage solidImage(int width, int height, QRgb colour = qRgb(120, 130, 140))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A photo-like picture: a sky gradient, hills and a sun.
inline QImage photoLike(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(230, 210, 170));
    // A new QImage has undefined pixels; this fill covers them all before anything else is drawn.
    p.fillRect(image.rect(), sky);
    QRadialGradient sun(width * 0.75, height * 0.25, height * 0.12);
    sun.setColorAt(0, QColor(255, 240, 180));
    sun.setColorAt(1, QColor(250, 180, 80));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(width * 0.75, height * 0.25), height * 0.12, height * 0.12);
    p.setBrush(QColor(60, 120, 60));
    // The centre lies below the lower edge, so just the top of the ellipse shows as a hill. At
    // height 240 the centre is at 264 and the radius 120, so it rises to 144.
    p.drawEllipse(QPointF(width * 0.3, height * 1.1), width * 0.5, height * 0.5);
    p.setBrush(QColor(40, 95, 50));
    p.drawEllipse(QPointF(width * 0.85, height * 1.2), width * 0.45, height * 0.55);
    return image;
}

// photoLike with three changed spots: a bird, a brighter window, a stone.
inline QImage photoLikeChanged(int width, int height)
{
    QImage image = photoLike(width, height);
    QPainter p(&image);
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.drawLine(QPointF(width * 0.2, height * 0.2), QPointF(width * 0.23, height * 0.18));
    p.drawLine(QPointF(width * 0.23, height * 0.18), QPointF(width * 0.26, height * 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 40));
    // The spot is 6 by 5 pixels whatever the picture's size; only its position scales.
    p.drawRect(QRectF(width * 0.55, height * 0.7, 6, 5));
    p.setBrush(QColor(120, 120, 120));
    p.drawEllipse(QPointF(width * 0.12, height * 0.85), 4, 3);
    return image;
}

// The CRC-32 that PNG uses, worked out bit by bit without a table. Empty input gives 0.
inline quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a byte such as 0x89 could be sign-extended and disturb the upper 24
        // bits.
        crc ^= quint8(c);
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// The bytes of a PNG whose header claims width x height; its data is a few bytes only.
inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    auto chunk = [](const char* type, const QByteArray& data) -> QByteArray {
        QByteArray body(type, 4);
        body += data;
        QByteArray out(4, '\0');
        // The length counts the data alone, while the checksum further down covers the type and
        // the data.
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        out += body;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(pngCrc(body), crc.data());
        out += crc;
        return out;
    };
    // Width and height take 4 bytes each, big-endian. The last three bytes, compression, filter
    // and interlace, stay 0.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 6;  // RGBA
    QByteArray idat = QByteArray::fromHex("789c636000000002000180");
    // The explicit length keeps the terminating zero out of the signature.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += chunk("IHDR", header);
    png += chunk("IDAT", idat);
    png += chunk("IEND", QByteArray());
    return png;
}

} // namespace vexalo::test
