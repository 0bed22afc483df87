// What a dialog's controls show and how, kept and put back whole: a move
// tried over a page's shadow leaves the page as it found it.
#include "common/Dialog.h"

#include "common/UpDownCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// A snapshot taken by SaveControlStates and put back by RestoreControlStates. Besides the look of
// each control it carries the dialog's own records about them, since the two have to agree after a
// restore.
struct CDialog::CControlStates {
    // One control's state.
    struct CState {
        bool disabled = false;
        bool hidden = false;
        QString text;
        int checkState = 0;
        bool tristate = false;
        QStringList entries;
        // The row or index chosen in a list or combo box; -1 means none, as in Qt.
        int current = -1;
        int lower = 0;
        int upper = 0;
        int value = 0;
        int position = 0;
        QString styleSheet;
        std::vector<std::pair<QByteArray, QVariant>> properties;

        // Restoring compares whole states, so a new field takes part at once. It must then be
        // filled in ControlStateOf and put back in PutControlState, or its control is reported as
        // differing on every restore.
        bool operator==(const CState&) const = default;
    };
    std::map<int, CState> controls;
    std::map<int, bool> held;
    std::map<int, QString> loadedState;
    std::set<int> changedSinceLoad;
    std::set<int> exchanged;
    // Turns null if the widget is destroyed between saving and restoring.
    QPointer<QWidget> focus;
};

namespace {

using CControlState = CDialog::CControlStates::CState;

// Fills the common fields, then those of the first matching kind. The rest keep their defaults, so
// two states of the same control compare equal unless something it really has was changed.
CControlState ControlStateOf(QWidget* widget)
{
    CControlState state;
    state.disabled = widget->testAttribute(Qt::WA_Disabled);
    // isHidden() rather than the opposite of isVisible(): a control in a window that is not shown
    // yet is invisible without being hidden, and must not be hidden by the restore.
    state.hidden = widget->isHidden();
    state.styleSheet = widget->styleSheet();
    for (const QByteArray& name : widget->dynamicPropertyNames())
        state.properties.emplace_back(name, widget->property(name.constData()));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        state.text = edit->text();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
        state.text = multi->toPlainText();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            state.entries << combo->itemText(i);
        state.current = combo->currentIndex();
        state.text = combo->currentText();
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        for (int i = 0; i < list->count(); ++i)
            state.entries << list->item(i)->text();
        state.current = list->currentRow();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        state.text = button->text();
        state.checkState = button->isChecked() ? Qt::Checked : Qt::Unchecked;
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // isChecked() cannot tell the partial state from the checked one, so a check box gives
            // its full state over the value set above.
            state.checkState = box->checkState();
            state.tristate = box->isTristate();
        }
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        state.text = label->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        state.text = group->title();
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        state.lower = slider->minimum();
        state.upper = slider->maximum();
        state.value = slider->value();
        // The handle can stand apart from the value, for instance during a drag with tracking off.
        state.position = slider->sliderPosition();
    } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        state.lower = upDown->GetLower();
        state.upper = upDown->GetUpper();
        state.value = upDown->GetPos();
    } else if (auto* progress = qobject_cast<QProgressBar*>(widget)) {
        state.lower = progress->minimum();
        state.upper = progress->maximum();
        state.value = progress->value();
    }
    return state;
}

// Applies a state in the order each kind of control needs. The widget must be of the kind the
// state was taken from, because fields of other kinds hold only defaults.
void PutControlState(QWidget* widget, const CControlState& state)
{
    const QSignalBlocker quiet(widget);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // setText() moves the cursor to the end and drops the undo history, so an unchanged text
        // is left alone. The multi-line box below is spared for the same reason.
        if (edit->text() != state.text)
            edit->setText(state.text);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
        if (multi->toPlainText() != state.text)
            multi->setPlainText(state.text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        // The list is refilled only when its texts differ. The state keeps texts alone, and
        // clear() would also lose any data attached to the items.
        if (entries != state.entries) {
            combo->clear();
            combo->addItems(state.entries);
        }
        // Choosing an index writes that entry into the edit field, so typed text has to follow it.
        // With entries 10 and 20, index 0 and typed text 15, the other order would end up showing
        // 10.
        combo->setCurrentIndex(state.current);
        if (combo->isEditable())
            combo->setEditText(state.text);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        if (entries != state.entries) {
            list->clear();
            list->addItems(state.entries);
        }
        list->setCurrentRow(state.current);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(state.text);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            box->setTristate(state.tristate);
            box->setCheckState(static_cast<Qt::CheckState>(state.checkState));
        } else {
            // A radio group takes its checks back one by one (RestoreControlStates
            // lets go of its exclusiveness meanwhile).
            button->setChecked(state.checkState == Qt::Checked);
        }
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text() != state.text)
            label->setText(state.text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(state.text);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        // The range goes first because a value is clamped to the range in force. With a present
        // range of 0 to 10 and a kept one of 0 to 100, a value of 50 set first would become 10.
        slider->setRange(state.lower, state.upper);
        slider->setValue(state.value);
        // setValue() moves the handle along, so the handle's own position comes after it.
        slider->setSliderPosition(state.position);
    } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        upDown->SetRange(state.lower, state.upper);
        upDown->SetPos(state.value, false);
    } else if (auto* progress = qobject_cast<QProgressBar*>(widget)) {
        progress->setRange(state.lower, state.upper);
        progress->setValue(state.value);
    }
    // A property added after the snapshot is removed; in Qt, setting a dynamic property to an
    // invalid QVariant deletes it.
    for (const QByteArray& name : widget->dynamicPropertyNames())
        if (std::none_of(state.properties.begin(), state.properties.end(),
                         [&name](const auto& kept) { return kept.first == name; }))
            widget->setProperty(name.constData(), QVariant{});
    for (const auto& [name, value] : state.properties)
        if (widget->property(name.constData()) != value)
            widget->setProperty(name.constData(), value);
    if (widget->styleSheet() != state.styleSheet)
        widget->setStyleSheet(state.styleSheet);
    if (widget->testAttribute(Qt::WA_Disabled) != state.disabled)
        widget->setEnabled(!state.disabled);
    if (widget->isHidden() != state.hidden)
        widget->setHidden(state.hidden);
}

} // namespace


// The records are copied by value, so later changes to the dialog do not reach the snapshot.
std::shared_ptr<const CDialog::CControlStates> CDialog::SaveControlStates() const
{
    auto states = std::make_shared<CControlStates>();
    // A registered control whose widget has been destroyed gets no entry.
    for (const auto& [id, widget] : m_controls.All())
        if (widget)
            states->controls[id] = ControlStateOf(widget.data());
    states->held = m_held;
    states->loadedState = m_loadedState;
    states->changedSinceLoad = m_changedSinceLoad;
    states->exchanged = m_exchanged;
    states->focus = QApplication::focusWidget();
    return states;
}

// Puts back only the controls that differ from the snapshot and returns their ids, so an empty set
// means that none had to be touched. The quiet flag and the program-change count are raised
// throughout, and both are set back at the end.
std::set<int> CDialog::RestoreControlStates(const CControlStates& states)
{
    const bool quiet = std::exchange(m_quiet, true);
    ++m_programChange;
    std::set<int> differed;
    // Radio groups let go of their exclusiveness while their checks go back.
    std::vector<QButtonGroup*> groups;
    // Each exclusive group is collected once, however many of its buttons are registered. Groups
    // that were not exclusive stay out, so the loop at the end cannot make them so.
    for (const auto& [id, widget] : m_controls.All())
        if (auto* button = qobject_cast<QAbstractButton*>(widget.data());
            button != nullptr && button->group() != nullptr && button->group()->exclusive()
            && std::find(groups.begin(), groups.end(), button->group()) == groups.end())
            groups.push_back(button->group());
    for (QButtonGroup* group : groups)
        group->setExclusive(false);
    for (const auto& [id, widget] : m_controls.All()) {
        const auto kept = states.controls.find(id);
        // A control that is gone, or was not there at saving time, is left alone.
        if (!widget || kept == states.controls.end())
            continue;
        if (ControlStateOf(widget.data()) == kept->second)
            continue;
        differed.insert(id);
        PutControlState(widget.data(), kept->second);
    }
    for (QButtonGroup* group : groups)
        group->setExclusive(true);
    // The records follow the controls, so the kept ones replace whatever was noted while the
    // controls were being set.
    m_held = states.held;
    m_loadedState = states.loadedState;
    m_changedSinceLoad = states.changedSinceLoad;
    m_exchanged = states.exchanged;
    // When no widget had the focus, or that widget no longer exists, the focus stays where it is
    // now.
    if (QApplication::focusWidget() != states.focus.data() && states.focus)
        states.focus->setFocus();
    --m_programChange;
    m_quiet = quiet;
    return differed;
}

// Choosing one radio button also unchecks another, so all buttons of the group count as changed:
// for a group of 10, 11 and 12, marking 11 marks all three. The ids are the ones the QButtonGroup
// holds for its members.
void CDialog::MarkChangedSinceLoad(const std::set<int>& ids)
{
    for (int id : ids) {
        m_changedSinceLoad.insert(id);
        // A radio button stands for its whole group.
        if (auto* button = m_controls.As<QAbstractButton>(id); button != nullptr && button->group() != nullptr)
            for (QAbstractButton* member : button->group()->buttons())
                m_changedSinceLoad.insert(button->group()->id(member));
    }
}
