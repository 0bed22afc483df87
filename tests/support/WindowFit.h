#pragma once
// What a user would miss of a window at its present size: a shown control
// outside its window or its box, a text cut short (labels, buttons, check
// boxes, group-box titles, tabs, combo items, each measured in its own
// widget's font), a tab of a sheet's rows that another tab draws over, a
// caption the title bar cannot hold, a window larger than a 1280 x 1024
// screen. Each fault is one line naming the widget.
#include <QSize>
#include <string>
#include <vector>

class QWidget;

// The smallest screen every window fits.
constexpr QSize kSmallestScreen(1280, 1024);

std::vector<std::string> WindowFitFaults(const QWidget* window);
