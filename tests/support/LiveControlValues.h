#pragma once
// What the worked controls of a window show, by control id: a list's entry,
// a check's or radio's state, a slider's position, a box's text. Greyed and
// hidden controls show nothing.
#include "common/Dialog.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <map>
#include <string>

inline std::map<int, std::string> LiveControlValues(CDialog& dialog)
{
    std::map<int, std::string> values;
    for (const auto& [id, pointer] : dialog.Registry().All()) {
        QWidget* widget = pointer.data();
        if (widget == nullptr || !widget->isEnabled() || !widget->isVisibleTo(dialog.Window()))
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            values[id] = std::to_string(combo->currentIndex());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && button->isCheckable())
            values[id] = button->isChecked() ? "checked" : "unchecked";
        else if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
            values[id] = std::to_string(slider->value());
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            values[id] = edit->text().toStdString();
    }
    return values;
}
