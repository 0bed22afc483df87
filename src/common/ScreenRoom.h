#pragma once
// The room a window has on its screen, and the size it opens at: its
// natural size where the screen has room for it, else as much as the screen
// allows, its frame and title bar included (never below its smallest). A
// window that may open smaller than its natural size scrolls what does not
// show.
#include <QSize>

class QWidget;

// What the window manager adds around a window: the title bar and the
// frame's edges.
constexpr QSize kWindowFrameAllowance(12, 34);

// The screen's area free of panels, less the frame allowance.
QSize ScreenRoom(const QWidget* window);

// The natural size of the window (with the height its layout needs at the
// width it gets), within `room`, and at least its smallest.
QSize WindowOpeningSize(const QWidget* window, QSize room);
