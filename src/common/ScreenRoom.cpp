/*
 * Works out how much room a window has on its screen and how large to open it, with the window's
 * own minimum taking precedence over the room.
 */
#include "common/ScreenRoom.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
// Used when no screen is known at all.
constexpr QSize kRoomWithoutScreen(1024, 768);
} // namespace

QSize ScreenRoom(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : kRoomWithoutScreen;
    return available - kWindowFrameAllowance;
}

QSize WindowOpeningSize(const QWidget* window, QSize room)
{
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    QSize size = window->sizeHint().expandedTo(smallest);
    // Width is settled first because the height of wrapped content depends on it. A hint of 1500
    // in a room of 1012 gives 1012; the outer max lets the smallest size win over a smaller room.
    size.setWidth(std::max(std::min(size.width(), room.width()), smallest.width()));
    if (const QLayout* layout = window->layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    size.setHeight(std::max(std::min(size.height(), room.height()), smallest.height()));
    return size;
}
