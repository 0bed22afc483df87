// What a dialog's controls show, saved and put back: a page that cannot show
// the chip keeps showing what it showed before.
#include "common/Dialog.h"

#include "common/UpDownCtrl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>

namespace {

// Restoring is the program's change, and no handler hears of it.
class CQuietChange {
public:
    CQuietChange(int& depth, bool& quiet) : m_depth(depth), m_quiet(quiet), m_was(quiet)
    {
        ++m_depth;
        m_quiet = true;
    }
    ~CQuietChange()
    {
        --m_depth;
        m_quiet = m_was;
    }
    CQuietChange(const CQuietChange&) = delete;
    CQuietChange& operator=(const CQuietChange&) = delete;

private:
    int& m_depth;
    bool& m_quiet;
    bool m_was;
};

QStringList ComboItems(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

CDialog::CShownControls CDialog::SaveShown() const
{
    CShownControls shown;
    for (const auto& [id, control_widget] : m_controls.All()) {
        QWidget* widget = control_widget.data();
        if (!widget)
            continue;
        CShownControl control;
        control.id = id;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            control.text = edit->text();
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
            control.text = multi->toPlainText();
        else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            control.items = ComboItems(*combo);
            control.index = combo->currentIndex();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            control.checked = button->isChecked();
            control.text = button->text();
        } else if (auto* slider = qobject_cast<QSlider*>(widget))
            control.pos = slider->sliderPosition();
        else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget))
            control.pos = upDown->GetPos();
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            control.index = list->currentRow();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            control.text = label->text();
        else
            continue;
        shown.push_back(std::move(control));
    }
    return shown;
}

void CDialog::RestoreShown(const CShownControls& shown)
{
    const CQuietChange quiet(m_programChange, m_quiet);
    for (const CShownControl& control : shown) {
        QWidget* widget = m_controls.Has(control.id) ? m_controls.Find(control.id) : nullptr;
        if (!widget)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(control.text);
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
            multi->setPlainText(control.text);
        else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (ComboItems(*combo) != control.items) {
                combo->clear();
                combo->addItems(control.items);
            }
            combo->setCurrentIndex(control.index);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            CheckDlgButton(control.id, control.checked ? 1 : 0);
            button->setText(control.text);
        } else if (auto* slider = qobject_cast<QSlider*>(widget))
            slider->setValue(control.pos);
        else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget))
            upDown->SetPos(control.pos);
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            list->setCurrentRow(control.index);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(control.text);
    }
}

void CDialog::RestoreLoadedState()
{
    RestoreShown(m_loadedShown);
    m_changedSinceLoad.clear();
    m_touched.clear();
}

void CDialog::ClearSelections()
{
    const CQuietChange quiet(m_programChange, m_quiet);
    for (const auto& [id, widget] : m_controls.All()) {
        if (auto* combo = qobject_cast<QComboBox*>(widget.data()))
            combo->setCurrentIndex(-1);
        else if (auto* list = qobject_cast<QListWidget*>(widget.data()))
            list->setCurrentRow(-1);
    }
}

std::vector<int> CDialog::GroupIds(int id) const
{
    auto* button = m_controls.Has(id) ? qobject_cast<QAbstractButton*>(m_controls.Find(id)) : nullptr;
    if (!button || !button->group())
        return {id};
    std::vector<int> ids;
    for (QAbstractButton* member : button->group()->buttons())
        ids.push_back(button->group()->id(member));
    return ids;
}
