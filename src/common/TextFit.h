#pragma once
// Message texts sized to what they say: a field or label grows to the width
// of its longest line, wraps beyond a share of the screen, and is as tall as
// its wrapped lines, so a message is read whole without scrolling. Only a
// text taller than the screen allows scrolls.
#include <QSize>

class QBoxLayout;
class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;

// The most room a message text may take on the screen the widget stands on.
QSize MessageTextLimit(const QWidget* widget);

// Sizes a read-only, multi-line edit to its whole text.
void FitTextEdit(QPlainTextEdit* edit);

// A plain-text label: one line while it fits the limit, wrapped between
// words beyond it.
void FitLabelText(QLabel* label);

// The width a title bar needs to show the caption whole, in the title-bar
// font, beside the bar's icon and its three buttons.
int CaptionWidth(const QString& caption);

// Keeps the window at least as wide as its caption needs, whenever the
// caption changes, through an item at the end of its top layout. A widget
// that is not a window (a page inside its sheet) is left as its controls
// make it.
void KeepCaptionWhole(QWidget* window, QBoxLayout* column);
