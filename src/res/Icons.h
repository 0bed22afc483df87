#pragma once
// The pictures of the program, found by id and drawn in code (no image files
// are shipped): icons with an alpha channel, opaque bitmaps whose background
// is a key colour, and cursors. Ids of icons and of bitmaps are separate.
#include <QCursor>
#include <QImage>
#include <optional>

// The product icon, 32x32: the About box and the main window's icon.
constexpr int IDR_MAINFRAME = 128;

// Icons, 16x16.
constexpr int IDI_INDICATOR_OUT = 0x86; // an indicator lamp, unlit
constexpr int IDI_INDICATOR_IN = 0x87;  // the same lamp, lit

// Bitmaps, 16x16 on kBitmapKeyColor.
constexpr int IDB_PLAY = 0x88; // a triangle pointing right
constexpr int IDB_STOP = 0x89; // a square
constexpr QRgb kBitmapKeyColor = 0xFFFF00FF;

// Cursors: the standard shapes have the ids kCursorShapeBase + the shape's
// Qt::CursorShape value (arrow to drag-link); any icon id gives a cursor of
// that icon with its hot spot in the middle.
constexpr int kCursorShapeBase = 0x7F00;
constexpr int CursorShapeId(Qt::CursorShape shape)
{
    return kCursorShapeBase + static_cast<int>(shape);
}

// A copy of the picture; a null image for an unknown id.
QImage LoadIconImage(int id);
QImage LoadBitmapImage(int id);
// The cursor; nothing for an unknown id.
std::optional<QCursor> LoadCursorResource(int id);

// Adds or replaces a picture at run time (icons keep their alpha channel).
void RegisterIconImage(int id, const QImage& image);
void RegisterBitmapImage(int id, const QImage& image);
