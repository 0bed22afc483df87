// Controls that show no value and controls held greyed: a page shows blank
// and greyed what it could not read from the chip.
#include "common/Dialog.h"

#include "common/UpDownCtrl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Blanking is the program's change, and no handler hears of it.
class CQuietChange {
public:
    // The initializer for m_was runs before the body raises the flag, so it keeps the caller's
    // value.
    CQuietChange(int& depth, bool& quiet) : m_depth(depth), m_quiet(quiet), m_was(quiet)
    {
        ++m_depth;
        m_quiet = true;
    }
    // The depth is counted down but the flag returns to its former value, so a guard nested in
    // another leaves the dialog quiet until the outer one ends.
    ~CQuietChange()
    {
        --m_depth;
        m_quiet = m_was;
    }
    // A copy would count the depth down twice.
    CQuietChange(const CQuietChange&) = delete;
    CQuietChange& operator=(const CQuietChange&) = delete;

private:
    int& m_depth;
    bool& m_quiet;
    bool m_was;
};

} // namespace

void CDialog::BlankControls(const std::set<int>& ids)
{
    const CQuietChange quiet(m_programChange, m_quiet);
    for (int id : ids) {
        // An id without a control gives null, every cast below then fails, and the id is passed
        // over.
        QWidget* widget = m_controls.Has(id) ? m_controls.Find(id) : nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->clear();
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
            multi->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->setCurrentIndex(-1);
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            check->setCheckState(Qt::PartiallyChecked);
        else if (auto* push = qobject_cast<QPushButton*>(widget))
            push->setText({}); // a toggle: neither state
        else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // An exclusive group refuses to uncheck its checked button, so it is made
            // non-exclusive while its members are cleared. A button without a group is cleared
            // alone.
            QButtonGroup* group = button->group();
            const bool exclusive = group && group->exclusive();
            if (exclusive)
                group->setExclusive(false);
            for (QAbstractButton* member : group ? group->buttons() : QList{button})
                member->setChecked(false);
            if (exclusive)
                group->setExclusive(true);
        } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
            if (upDown->GetBuddy())
                upDown->GetBuddy()->clear();
        } else if (auto* list = qobject_cast<QListWidget*>(widget))
            list->setCurrentRow(-1);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->clear();
    }
}

// Ids that left the set get back the enabled state they had, then new ones are recorded and
// disabled. With 3 and 5 held and {5, 7} asked for, 3 is released, 5 stays as it is and 7 is held.
void CDialog::HoldDisabled(const std::set<int>& ids)
{
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (ids.contains(it->first)) {
            ++it;
            continue;
        }
        if (QWidget* widget = m_controls.Has(it->first) ? m_controls.Find(it->first) : nullptr)
            widget->setEnabled(it->second);
        it = m_held.erase(it);
    }
    for (int id : ids) {
        QWidget* widget = m_controls.Has(id) ? m_controls.Find(id) : nullptr;
        // Recording a held control again would store the disabled state the hold itself caused.
        if (widget == nullptr || m_held.contains(id))
            continue;
        m_held[id] = widget->isEnabled();
        widget->setEnabled(false);
    }
}
