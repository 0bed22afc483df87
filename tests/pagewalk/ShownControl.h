#pragma once
// What a control of a page shows, as the page walks compare it: a list's
// entry, a box's check, a radio's, a button's, box's or label's text, a
// slider's or up-down's place, and whether that is nothing.
#include "common/Dialog.h"
#include "common/UpDownCtrl.h"
#include "regedit/MyPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <string>

struct CShownControl {
    std::string text;
    bool blank = false;
    bool enabled = true;
    bool place = false; // a slider's or up-down's place: greyed, it means nothing
};

// Fills `s` from the control; false when the control is none of those a
// walk reads (s then holds only whether it is enabled).
inline bool ReadShownControl(const CDialog& page, int id, CShownControl& s)
{
    QWidget* widget = page.GetDlgItem(id);
    s.enabled = widget != nullptr && widget->isEnabled();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        s.text = std::to_string(combo->currentIndex()) + " " + combo->currentText().toStdString();
        s.blank = combo->currentIndex() < 0;
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        s.text = std::to_string(static_cast<int>(check->checkState()));
        s.blank = check->checkState() == Qt::PartiallyChecked;
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        s.text = radio->isChecked() ? "1" : "0";
        bool any = false;
        for (QAbstractButton* member : radio->group() ? radio->group()->buttons() : QList<QAbstractButton*>{radio})
            any = any || member->isChecked();
        s.blank = !any;
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        s.text = button->text().toStdString();
        s.blank = s.text.empty();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        s.text = edit->text().toStdString();
        s.blank = s.text.empty();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        s.text = label->text().toStdString();
        s.blank = s.text.empty();
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        s.text = std::to_string(slider->sliderPosition());
        s.place = true;
        s.blank = slider->property(CMyPage::kNoPlaceProperty).toBool();
    } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        s.text = std::to_string(upDown->GetPos());
        s.place = true;
        s.blank = upDown->property(CMyPage::kNoPlaceProperty).toBool()
                  || (upDown->GetBuddy() != nullptr && upDown->GetBuddy()->text().isEmpty());
    } else {
        return false;
    }
    return true;
}
