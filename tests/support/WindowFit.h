#pragma once
// What a user would miss of a window at its present size: a shown control
// outside its window or its box, a text cut short (labels, buttons, check
// boxes, group-box titles, tabs, combo items, each measured in its own
// widget's font), a tab of a sheet's rows that another tab draws over, a
// caption the title bar cannot hold, a window larger than a laptop screen of
// 1366 x 768 (its frame and title bar included, a panel beside them). A
// control inside a scroll area's page is reachable when it lies within that
// page. Each fault is one line naming the widget.
#include <QSize>
#include <string>
#include <vector>

class QWidget;

// The smallest screen every window fits: 1366 x 768 less a panel of 30
// lines; a window without a frame (the offscreen platform's) is given a
// title bar and frame of this size.
constexpr QSize kSmallestScreen(1366, 738);
constexpr QSize kFrameAndTitleBar(8, 30);
// The room a window has on that screen.
constexpr QSize kSmallestScreenRoom = kSmallestScreen - kFrameAndTitleBar;

std::vector<std::string> WindowFitFaults(const QWidget* window);

// A window of this size can be made no smaller than the screen's room,
// which is the fault named; empty when it can.
std::string ShrinkFault(const QWidget* window);
