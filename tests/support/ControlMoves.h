#pragma once
// The moves a user makes on a window's controls, found from its control
// registry: a list's next entry, a click, an up-down's step, a slider's
// next position. A move is fixed when it is found, so that every start of
// the same window makes the same one.
#include "common/Dialog.h"
#include "common/UpDownCtrl.h"
#include "res/RegEditIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <optional>
#include <vector>

enum class CMoveKind { Choose, Click, Step, Drag };

struct CMove {
    int id;
    CMoveKind kind;
    int to = 0;
};

// The move a user makes on a control, if it offers one: a list with more
// than one entry, a radio button not chosen, any other button, an up-down
// or a slider with room to move.
inline std::optional<CMove> MoveOf(const CDialog& window, int id)
{
    QWidget* widget = window.GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->count() > 1)
            return CMove{id, CMoveKind::Choose, (combo->currentIndex() + 1) % combo->count()};
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        if (!radio->isChecked())
            return CMove{id, CMoveKind::Click};
    } else if (qobject_cast<QAbstractButton*>(widget)) {
        return CMove{id, CMoveKind::Click};
    } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        if (upDown->GetLower() != upDown->GetUpper())
            return CMove{id, CMoveKind::Step,
                         upDown->GetPos() == std::max(upDown->GetLower(), upDown->GetUpper()) ? -1 : 1};
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        if (slider->minimum() != slider->maximum())
            return CMove{id, CMoveKind::Drag,
                         slider->value() == slider->maximum() ? slider->value() - 1 : slider->value() + 1};
    }
    return std::nullopt;
}

// The moves a page offers: every visible, enabled control of its registry
// but Read All, a radio group once per other button.
inline std::vector<CMove> MovesOf(const CDialog& page)
{
    std::vector<CMove> moves;
    for (int id : page.ControlIds())
        if (id != IDC_READ_ALL && page.GetDlgItem(id) != nullptr && page.IsDlgItemVisible(id)
            && page.IsDlgItemEnabled(id))
            if (const auto move = MoveOf(page, id))
                moves.push_back(*move);
    return moves;
}

inline void Make(CDialog& window, const CMove& move)
{
    switch (move.kind) {
    case CMoveKind::Choose: window.ChooseItem(move.id, move.to); break;
    case CMoveKind::Click: window.ClickItem(move.id); break;
    case CMoveKind::Step: window.StepUpDown(move.id, move.to); break;
    case CMoveKind::Drag: window.DragSlider(move.id, move.to); break;
    }
}
