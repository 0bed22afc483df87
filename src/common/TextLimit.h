#pragma once
// The width CDialog::LimitText gave an edit box. Nothing typed is cut to it:
// a longer text stands as typed, and the check that takes the value refuses
// it naming the box (a box that cut it would take some other number in
// silence).
class CDialog;

// 0 when the control has no width set, or is no edit box.
int TextLimit(const CDialog& dialog, int id);
