/*
 * Draws the built-in pictures with QPainter and hands out copies of them by id. Two maps, one for
 * icons and one for bitmaps, live in a single table object that is created, with its defaults
 * drawn, on the first load or registration. The load and register functions lock that object's
 * mutex around each map access. Cursors have no table of their own: they come from Qt's standard
 * shapes or are made from an icon.
 */
#include "res/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRadialGradient>
#include <map>
#include <mutex>

namespace {

constexpr int kSide = 16;

// DrawLamp's callers fill this by position, so the order of the fields must stay highlight, body,
// edge, rim.
struct LampColors {
    QColor highlight; // the reflection near the top left
    QColor body;
    QColor edge;      // where the glass curves away
    QColor rim;
};

// A round lamp in a dark rim, lit from the top left.
QImage DrawLamp(const LampColors& colors)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill the corners outside the lamp would show
    // garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0.5, 0.5, kSide - 1.0, kSide - 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.rim);
    painter.drawEllipse(outer);
    // The gradient is centred up and left of the lamp's middle at (8, 8). The lower right glass
    // lies more than 7.5 from (6, 6) and gets the plain edge colour, while the upper left never
    // gets that dark.
    QRadialGradient glass(QPointF(6.0, 6.0), 7.5, QPointF(5.5, 5.5));
    glass.setColorAt(0.0, colors.highlight);
    glass.setColorAt(0.45, colors.body);
    glass.setColorAt(1.0, colors.edge);
    painter.setBrush(glass);
    // Shrinks the 15 pixel disc to 12, from 2.0 to 14.0, and so leaves a rim 1.5 pixels wide.
    painter.drawEllipse(outer.adjusted(1.5, 1.5, -1.5, -1.5));
    return image;
}

// The product: a chip with pins on all four sides, a picture on its lid.
QImage DrawProductIcon()
{
    constexpr int side = 32;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor pin(0xc8, 0xc8, 0xb4);
    for (int i = 0; i < 4; ++i) {
        // The pins start at 8, 13, 18 and 23 along each side. They are drawn before the body,
        // whose outline then covers their inner ends.
        const int at = 8 + i * 5;
        painter.fillRect(QRect(at, 2, 2, 4), pin);
        painter.fillRect(QRect(at, 26, 2, 4), pin);
        painter.fillRect(QRect(2, at, 4, 2), pin);
        painter.fillRect(QRect(26, at, 4, 2), pin);
    }
    painter.setPen(QPen(QColor(0x10, 0x10, 0x18), 1.0));
    painter.setBrush(QColor(0x2a, 0x2e, 0x3a));
    painter.drawRoundedRect(QRectF(5.5, 5.5, 21.0, 21.0), 2.0, 2.0);
    // Three colour bars, as on a test picture.
    const QColor bars[] = {QColor(0xe8, 0x40, 0x30), QColor(0x40, 0xc8, 0x40), QColor(0x38, 0x70, 0xe8)};
    for (int i = 0; i < 3; ++i)
        painter.fillRect(QRectF(9.0 + i * 5.0, 10.0, 4.0, 12.0), bars[i]);
    return image;
}

QImage DrawBitmap(bool play)
{
    // RGB32 has no alpha, so the background can be told from the picture only by matching
    // kBitmapKeyColor exactly.
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(kBitmapKeyColor);
    QPainter painter(&image);
    const QColor ink(0x20, 0x30, 0x60);
    if (play) {
        QPainterPath triangle;
        triangle.moveTo(4, 2);
        triangle.lineTo(13, 8);
        triangle.lineTo(4, 14);
        triangle.closeSubpath();
        painter.fillPath(triangle, ink); // no antialiasing: no blend with the key colour
    } else {
        painter.fillRect(QRect(3, 3, 10, 10), ink);
    }
    return image;
}

struct ImageTables {
    std::mutex mutex;
    std::map<int, QImage> icons;
    std::map<int, QImage> bitmaps;

    // Runs inside the initialisation of the static in TheImageTables, which C++ lets only one
    // thread perform, so it needs no lock. The defaults are in place before a registration can
    // replace them.
    ImageTables()
    {
        icons[IDI_INDICATOR_OUT] = DrawLamp({QColor(0x7c, 0x86, 0x7c), QColor(0x46, 0x50, 0x46),
                                             QColor(0x2c, 0x34, 0x2c), QColor(0x14, 0x18, 0x14)});
        icons[IDI_INDICATOR_IN] = DrawLamp({QColor(0xf0, 0xff, 0xe8), QColor(0x3c, 0xf0, 0x3c),
                                            QColor(0x10, 0x9c, 0x10), QColor(0x0a, 0x4a, 0x0a)});
        icons[IDR_MAINFRAME] = DrawProductIcon();
        bitmaps[IDB_PLAY] = DrawBitmap(true);
        bitmaps[IDB_STOP] = DrawBitmap(false);
    }
};

ImageTables& TheImageTables()
{
    static ImageTables tables;
    return tables;
}

// The caller must hold the mutex. Using find instead of operator[] keeps unknown ids from adding
// null entries to the table.
QImage Find(std::map<int, QImage>& table, int id)
{
    auto it = table.find(id);
    return it == table.end() ? QImage() : it->second;
}

} // namespace

QImage LoadIconImage(int id)
{
    ImageTables& tables = TheImageTables();
    std::lock_guard lock(tables.mutex);
    return Find(tables.icons, id);
}

QImage LoadBitmapImage(int id)
{
    ImageTables& tables = TheImageTables();
    std::lock_guard lock(tables.mutex);
    return Find(tables.bitmaps, id);
}

std::optional<QCursor> LoadCursorResource(int id)
{
    // Standard shapes are tried first, so an icon registered under an id from 0x7F00 to 0x7F00 +
    // Qt::LastCursor cannot be reached as a cursor. Id 0x87 gives a negative shape and goes on to
    // the icons.
    const int shape = id - kCursorShapeBase;
    if (shape >= 0 && shape <= Qt::LastCursor)
        return QCursor(static_cast<Qt::CursorShape>(shape));
    // LoadIconImage takes the mutex itself, and std::mutex is not recursive, so this function must
    // not hold it here.
    const QImage icon = LoadIconImage(id);
    if (icon.isNull())
        return std::nullopt;
    // A 16x16 icon gets its hot spot at (8, 8). QPixmap needs a running QGuiApplication.
    return QCursor(QPixmap::fromImage(icon), icon.width() / 2, icon.height() / 2);
}

void RegisterIconImage(int id, const QImage& image)
{
    ImageTables& tables = TheImageTables();
    std::lock_guard lock(tables.mutex);
    tables.icons[id] = image.convertToFormat(QImage::Format_ARGB32);
}

// The conversion drops the alpha channel, so transparent parts must already be painted in the key
// colour.
void RegisterBitmapImage(int id, const QImage& image)
{
    ImageTables& tables = TheImageTables();
    std::lock_guard lock(tables.mutex);
    tables.bitmaps[id] = image.convertToFormat(QImage::Format_RGB32);
}
