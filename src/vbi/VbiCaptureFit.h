#pragma once
// Widths that let the capture window show its decoded texts whole and keep
// its size while a sweep moves on: the widest text each box can be given,
// measured in the box's own font.
class QLabel;
class QLineEdit;

// The longest form of a label (8/30 format 1, format 2 or VPS) with the
// widest digits and month name.
void FitToLabels(QLineEdit* box);
// The widest network name of the built-in tables (or "Unknown").
void FitToNetworks(QLineEdit* box);
// The widest sweep setting text, slice level 0-31 and offset 0-255.
void FitToSweepSettings(QLabel* label);
// The width a one-line box needs to show `textWidth` pixels of text.
int LineEditWidthFor(const QLineEdit* box, int textWidth);
