/*
 * Runs a dialog on Qt widgets in the manner of a Win32 dialog class, with controls and handlers
 * reached by id. Create builds the window from its template, wires the signals and calls
 * OnInitDialog, which loads the members; OnOK saves them and ends the dialog if that succeeds.
 * User signals from buttons, line edits, lists and sliders go through AsUser, which counts
 * gestures and opens a run of reports. Changes by the program raise m_programChange so that they
 * are not taken for the user's. Where just changed controls are exchanged, a load records what the
 * controls show and a save compares with it.
 */
#include "common/Dialog.h"

#include "common/DataExchange.h"
#include "common/ScrollCodes.h"
#include "common/TextLimit.h"
#include "common/UpDownCtrl.h"
#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"
#include "res/Templates.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QSlider>
#include <QTreeWidget>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

// The window of a dialog: hands Escape, Enter and the close box to the
// dialog as the commands they are.
class CDialog::CWindow : public QDialog {
public:
    CWindow(CDialog& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}

    CDialog& Owner() const { return m_owner; }

    // The base class's reject is not called, so the window stays open unless the command's handler
    // ends the dialog.
    void reject() override
    {
        // Lives until the command returns, so that the reports made on the way belong to one run.
        const CI2CReportRun reports{CI2CReportRun::Gesture{}};
        m_owner.OnCommand(IDCANCEL);
    }

protected:
    bool event(QEvent* event) override
    {
        // Qt's own handling comes first; OnActivate follows and has no say in the result.
        const bool handled = QDialog::event(event);
        // An activation is a gesture of its own: one run of reports (or
        // part of the gesture whose dialog, closing, brought it).
        if (event->type() == QEvent::WindowActivate) {
            const CI2CReportRun reports{CI2CReportRun::Activation{}};
            m_owner.OnActivate(WA_ACTIVE);
        } else if (event->type() == QEvent::WindowDeactivate) {
            const CI2CReportRun reports{CI2CReportRun::Gesture{}};
            m_owner.OnActivate(WA_INACTIVE);
        }
        return handled;
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Escape: m_owner.PressEscape(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With the focus in a multi-line box Enter is no command and is left to QDialog.
            if (!qobject_cast<QPlainTextEdit*>(focusWidget())) {
                m_owner.PressEnter();
                return;
            }
            break;
        default: break;
        }
        QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The close box asks and does not close: the event is ignored and the cancel command
        // decides. Once the dialog has ended, the event goes through.
        if (!m_owner.HasEnded()) {
            event->ignore();
            const CI2CReportRun reports{CI2CReportRun::Gesture{}};
            m_owner.OnCommand(IDCANCEL);
        }
    }

private:
    CDialog& m_owner;
};

namespace {

// The width LimitText gave an edit box.
constexpr const char* kTextLimitProperty = "textLimit";

// Marks changes as the program's own while it lives. It counts, since calls nest: UpdateData holds
// one while SetDlgItemText takes another, and the end of the inner one must not clear the outer
// mark. A copy would lower the count twice, so copying is barred.
class CProgramChange {
public:
    explicit CProgramChange(int& depth) : m_depth(depth) { ++m_depth; }
    ~CProgramChange() { --m_depth; }
    CProgramChange(const CProgramChange&) = delete;
    CProgramChange& operator=(const CProgramChange&) = delete;

private:
    int& m_depth;
};

// What a control shows, as one comparable text.
QString ShownState(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
        return multi->toPlainText();
    // Index and text both count, as an editable box can show a typed text that is no entry of its
    // list.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return QString::number(combo->currentIndex()) + '\n' + combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return QString(button->isChecked() ? "1\n" : "0\n") + button->text();
    if (auto* slider = qobject_cast<QSlider*>(widget))
        return QString::number(slider->sliderPosition());
    if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget))
        return QString::number(upDown->GetPos());
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return QString::number(list->currentRow());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    // Kinds not handled above give the same empty state each time, so a comparison finds no change
    // in them.
    return {};
}

// Scroll codes call a growing position "down", so a single step that adds is SB_LINEDOWN. What is
// not listed, a drag's move among it, counts as tracking the thumb.
int SliderCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return SB_THUMBTRACK;
    }
}

} // namespace

CDialog::CDialog(int templateId, QWidget* parent)
    : m_templateId(templateId), m_template(FindDialogTemplate(templateId)), m_parent(parent)
{
    // The other methods use m_template without a check, so an unknown id has to fail here, before
    // a window can be built from it.
    if (!m_template)
        throw std::logic_error("CDialog::CDialog()->No dialog template " + std::to_string(templateId) + ".");
}

// Keeps a pointer to the caller's template, which therefore has to outlive the dialog.
CDialog::CDialog(const CDialogTemplate& dialogTemplate, QWidget* parent)
    : m_templateId(dialogTemplate.id), m_template(&dialogTemplate), m_parent(parent)
{
}

// DoModal has already destroyed its window; this is for a dialog opened with Create.
CDialog::~CDialog()
{
    DestroyWindow();
}

// The end state is reset first, so that one object can be run again. The window is gone on return,
// so results are read from the members and not from the controls.
int CDialog::DoModal()
{
    m_ended = false;
    m_result = 0;
    const int result = Ctx().Ui().RunModal(*this);
    DestroyWindow();
    return result;
}

// The cast succeeds just for windows made by Create; a null or other widget gives null.
CDialog* CDialog::FromWindow(QWidget* widget)
{
    auto* window = dynamic_cast<CWindow*>(widget);
    return window != nullptr ? &window->Owner() : nullptr;
}

void CDialog::Create()
{
    // A second call while the window exists changes nothing, and OnInitDialog does not run again.
    if (m_window)
        return;
    m_ended = false;
    m_window = new CWindow(*this, m_parent);
    m_controls.Clear();
    m_held.clear();
    m_exchanged.clear();
    m_controls.SetOwnerName("dialog");
    BuildDialog(*m_template, m_window, m_controls);
    // Wired before OnInitDialog, so edit handlers are in place when the first load fills the
    // boxes; they run for the program's changes too.
    for (const auto& [id, widget] : m_controls.All())
        Wire(id, widget);
    OnInitDialog();
}

// The pointer and the registry are emptied before the delete, so that a call made while the window
// is torn down finds no window and no controls. A second call does nothing.
void CDialog::DestroyWindow()
{
    if (m_window) {
        QDialog* window = m_window;
        m_window = nullptr;
        m_controls.Clear();
        delete window;
    }
}

int CDialog::RunModalLoop()
{
    Create();
    // OnInitDialog may have ended the dialog already. exec would then wait for an end that has
    // come and gone.
    if (!m_ended)
        m_window->exec();
    return m_result;
}

// m_ended is set before done(), because closeEvent and RunModalLoop go by it. The result is kept
// here too, so that an end before the modal loop starts still returns it.
void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_window)
        m_window->done(result);
}

std::string CDialog::ScriptText() const
{
    return m_window ? m_window->windowTitle().toStdString() : m_template->caption;
}

std::string CDialog::BoxName(int id) const
{
    return ControlName(*this, id);
}

// Without a window the text is dropped, and GetWindowText goes on giving the template's caption.
void CDialog::SetWindowText(const std::string& text)
{
    if (m_window)
        m_window->setWindowTitle(QString::fromStdString(text));
}

std::string CDialog::GetWindowText() const
{
    return m_window ? m_window->windowTitle().toStdString() : m_template->caption;
}

// ------------------------------------------------------------- controls

QWidget* CDialog::GetDlgItem(int id) const
{
    // Goes through Find, so an unknown id is reported. Code that merely wants to know whether a
    // control exists asks m_controls.Has first.
    return m_controls.Find(id);
}

// Ascending by id, which is the map's order and not the order on the window.
std::vector<int> CDialog::ControlIds() const
{
    std::vector<int> ids;
    for (const auto& [id, widget] : m_controls.All())
        ids.push_back(id);
    return ids;
}

void CDialog::SetDlgItemText(int id, const std::string& text)
{
    NoteExchanged(id);
    QWidget* widget = GetDlgItem(id);
    const QString value = QString::fromStdString(text);
    // The signals this raises are then not taken for typing. An unknown id has given a null
    // widget, for which each cast below is null too, so nothing is changed.
    CProgramChange change(m_programChange);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(value);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
        multi->setPlainText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setEditText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(label->property(kNoPrefixProperty).toBool() ? value : LabelText(text));
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(value);
}

// An unknown id, or a kind without text, gives an empty string.
std::string CDialog::GetDlgItemText(int id) const
{
    QWidget* widget = GetDlgItem(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
        text = multi->toPlainText();
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        text = combo->currentText();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        text = group->title();
    return text.toStdString();
}

void CDialog::SetDlgItemInt(int id, int value)
{
    SetDlgItemText(id, std::to_string(value));
}

void CDialog::CheckDlgButton(int id, int check)
{
    auto* button = m_controls.As<QAbstractButton>(id);
    if (!button)
        return;
    CProgramChange change(m_programChange);
    QButtonGroup* group = button->group();
    // Exclusivity is lifted only to uncheck. When a button is checked the group has to stay
    // exclusive, since that is what unchecks the one before it.
    const bool exclusive = group && group->exclusive();
    if (exclusive && check == 0)
        group->setExclusive(false); // an exclusive group refuses to uncheck its checked button
    // A box shown in neither state (blank) takes two states again.
    if (auto* box = qobject_cast<QCheckBox*>(button))
        box->setTristate(false);
    button->setChecked(check != 0);
    if (exclusive && check == 0)
        group->setExclusive(true);
}

int CDialog::IsDlgButtonChecked(int id) const
{
    auto* button = m_controls.As<QAbstractButton>(id);
    return button && button->isChecked() ? 1 : 0;
}

// Gaps in the range are passed over with Has, so that ids without a control are not reported. Of
// the others, the one equal to checkId is checked and the rest are unchecked.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        if (m_controls.Has(id))
            CheckDlgButton(id, id == checkId);
}

// The first checked button by id wins; 0 means none.
int CDialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (m_controls.Has(id) && IsDlgButtonChecked(id))
            return id;
    return 0;
}

void CDialog::EnableDlgItem(int id, bool enable)
{
    QWidget* widget = GetDlgItem(id);
    if (!widget)
        return;
    // For an id in m_held just the wanted state is stored, and the widget itself stays as it is.
    if (const auto held = m_held.find(id); held != m_held.end())
        held->second = enable;
    else
        widget->setEnabled(enable);
}

bool CDialog::IsDlgItemEnabled(int id) const
{
    QWidget* widget = GetDlgItem(id);
    // Qt counts a disabled parent in, so this is false for a control whose own flag is on inside a
    // disabled frame.
    return widget && widget->isEnabled();
}

void CDialog::ShowDlgItem(int id, bool show)
{
    if (QWidget* widget = GetDlgItem(id))
        widget->setVisible(show);
}

bool CDialog::IsDlgItemVisible(int id) const
{
    QWidget* widget = GetDlgItem(id);
    // isHidden looks at the control's own state. isVisible would be false for the whole dialog
    // until it is on the screen.
    return widget && !widget->isHidden();
}

void CDialog::GotoDlgCtrl(int id)
{
    if (QWidget* widget = GetDlgItem(id)) {
        widget->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->selectAll();
    }
}

// Clearing a tree view takes its rows but leaves its columns and their headings.
void CDialog::ResetContent(int id)
{
    CProgramChange change(m_programChange);
    QWidget* widget = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        list->clear();
    else if (auto* view = qobject_cast<QTreeWidget*>(widget))
        view->clear();
}

int CDialog::AddString(int id, const std::string& text)
{
    CProgramChange change(m_programChange);
    QWidget* widget = GetDlgItem(id);
    const QString value = QString::fromStdString(text);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Qt makes the first entry of an empty box current by itself, so the index from before, -1
        // in that case, is put back.
        const int current = combo->currentIndex();
        combo->addItem(value);
        combo->setCurrentIndex(current); // adding selects nothing
        return combo->count() - 1;
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->addItem(value);
        return list->count() - 1;
    }
    return -1;
}

// An index outside the list selects nothing; it is not moved to the nearest entry.
void CDialog::SetCurSel(int id, int index)
{
    CProgramChange change(m_programChange);
    QWidget* widget = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    else if (auto* list = qobject_cast<QListWidget*>(widget))
        list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
}

int CDialog::GetCurSel(int id) const
{
    QWidget* widget = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return list->currentRow();
    return -1;
}

int CDialog::GetCount(int id) const
{
    QWidget* widget = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->count();
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return list->count();
    if (auto* view = qobject_cast<QTreeWidget*>(widget))
        return view->topLevelItemCount();
    return 0;
}

std::string CDialog::GetItemText(int id, int index) const
{
    QWidget* widget = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->itemText(index).toStdString();
    if (auto* list = qobject_cast<QListWidget*>(widget))
        if (QListWidgetItem* item = list->item(index))
            return item->text().toStdString();
    return {};
}

// Reads out the headings and widths, puts the new one among them and sets them all again. Rows
// already there keep their texts by column number, so columns should be made before rows. Returns
// the column's place, or -1 without a view.
int CDialog::InsertColumn(int id, int column, const std::string& heading, int width)
{
    auto* view = m_controls.As<QTreeWidget>(id);
    if (!view)
        return -1;
    QStringList headings;
    for (int i = 0; i < view->columnCount(); ++i)
        headings << view->headerItem()->text(i);
    QList<int> widths;
    for (int i = 0; i < view->columnCount(); ++i)
        widths << view->columnWidth(i);
    // Clamped to the columns there are: with two columns, 5 becomes 2 and the new one goes last.
    const int at = std::clamp(column, 0, static_cast<int>(headings.size()));
    headings.insert(at, QString::fromStdString(heading));
    widths.insert(at, width);
    view->setColumnCount(static_cast<int>(headings.size()));
    view->setHeaderLabels(headings);
    for (int i = 0; i < widths.size(); ++i)
        view->setColumnWidth(i, widths[i]);
    return at;
}

int CDialog::InsertItem(int id, int row, const std::string& text)
{
    auto* view = m_controls.As<QTreeWidget>(id);
    if (!view)
        return -1;
    // A row past the end is appended. Callers have to use the returned row, which may differ from
    // the one asked for.
    const int at = std::clamp(row, 0, view->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(text));
    view->insertTopLevelItem(at, item);
    return at;
}

// A column or row that does not exist is ignored; this does not add one, unlike InsertItem and
// InsertColumn.
void CDialog::SetItemText(int id, int row, int column, const std::string& text)
{
    auto* view = m_controls.As<QTreeWidget>(id);
    if (!view || column < 0 || column >= view->columnCount())
        return;
    if (QTreeWidgetItem* item = view->topLevelItem(row))
        item->setText(column, QString::fromStdString(text));
}

std::string CDialog::GetItemText(int id, int row, int column) const
{
    auto* view = m_controls.As<QTreeWidget>(id);
    if (!view || column < 0 || column >= view->columnCount())
        return {};
    QTreeWidgetItem* item = view->topLevelItem(row);
    return item ? item->text(column).toStdString() : std::string();
}

void CDialog::SetRange(int id, int lower, int upper)
{
    // A narrower range can move the position, and that move is the program's, not the user's.
    CProgramChange change(m_programChange);
    QWidget* widget = GetDlgItem(id);
    if (auto* slider = qobject_cast<QSlider*>(widget))
        slider->setRange(lower, upper);
    else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget))
        upDown->SetRange(lower, upper);
    else if (auto* progress = qobject_cast<QProgressBar*>(widget))
        progress->setRange(lower, upper);
}

void CDialog::SetPos(int id, int pos)
{
    CProgramChange change(m_programChange);
    QWidget* widget = GetDlgItem(id);
    if (auto* slider = qobject_cast<QSlider*>(widget))
        slider->setValue(pos);
    else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget))
        // A position taken from what the user types in the buddy leaves the
        // buddy as typed: a number past the range stands there for the
        // exchange to refuse, never cut to the range's end in silence.
        upDown->SetPos(pos, m_typingIn == 0 || upDown->GetBuddy() != m_controls.As<QLineEdit>(m_typingIn));
    else if (auto* progress = qobject_cast<QProgressBar*>(widget))
        progress->setValue(pos);
}

int CDialog::GetPos(int id) const
{
    QWidget* widget = GetDlgItem(id);
    if (auto* slider = qobject_cast<QSlider*>(widget))
        return slider->sliderPosition(); // already moved while its notification runs
    if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget))
        return upDown->GetPos();
    if (auto* progress = qobject_cast<QProgressBar*>(widget))
        return progress->value();
    return 0;
}

void CDialog::LimitText(int id, int maxChars)
{
    // The width is the box's: what the user types past it stands as typed,
    // for the check that takes the value to refuse by name. A box that cut
    // it would take some other number in silence.
    if (auto* edit = m_controls.As<QLineEdit>(id))
        edit->setProperty(kTextLimitProperty, maxChars);
}

// The property is unset until LimitText has run, and an unset one reads as 0, so 0 means no limit,
// as it does for a control that is no line edit.
int TextLimit(const CDialog& dialog, int id)
{
    const QLineEdit* edit = dialog.Registry().As<QLineEdit>(id);
    return edit ? edit->property(kTextLimitProperty).toInt() : 0;
}

// Follows the Win32 convention: 0 and -1 select the whole text, a negative start selects nothing,
// and otherwise end is the first character left out. 2 and 5 select three characters.
void CDialog::SetSel(int id, int start, int end)
{
    if (auto* edit = m_controls.As<QLineEdit>(id)) {
        if (start == 0 && end == -1)
            edit->selectAll();
        else if (start < 0)
            edit->deselect();
        else
            edit->setSelection(start, end - start);
    }
}

// ---------------------------------------------------------- user actions

void CDialog::ClickItem(int id)
{
    // A user cannot click a hidden button; a disabled one ignores the click.
    if (auto* button = m_controls.As<QAbstractButton>(id))
        if (button->isVisibleTo(m_window))
            button->click();
}

void CDialog::PressEscape()
{
    const CI2CReportRun reports{CI2CReportRun::Gesture{}};
    OnCommand(IDCANCEL);
}

// Enter means the default button, the lowest id if several are marked, and IDOK if none is.
void CDialog::PressEnter()
{
    int id = IDOK;
    for (const auto& [controlId, widget] : m_controls.All()) {
        auto* button = qobject_cast<QPushButton*>(widget.data());
        if (button && button->isDefault()) {
            id = controlId;
            break;
        }
    }
    // A disabled button swallows the key. Has comes first, so a dialog without an OK button gets
    // no report and its command still goes out.
    if (m_controls.Has(id) && !IsDlgItemEnabled(id))
        return;
    const CI2CReportRun reports{CI2CReportRun::Gesture{}};
    OnCommand(id);
}

void CDialog::ChooseItem(int id, int index)
{
    QWidget* widget = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (!combo->isEnabled() || index < 0 || index >= combo->count())
            return;
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, the signal Wire listens to, so it is sent by
        // hand. A list box needs no such help: its row change notifies by itself.
        emit combo->activated(index);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        if (list->isEnabled())
            list->setCurrentRow(index);
    }
}

void CDialog::TypeText(int id, const std::string& text)
{
    if (auto* edit = m_controls.As<QLineEdit>(id)) {
        if (!edit->isEnabled() || edit->isReadOnly())
            return;
        // With the whole text selected, insert replaces it as typing would. m_programChange is not
        // raised here, so the change counts as the user's.
        edit->selectAll();
        edit->insert(QString::fromStdString(text));
    }
}

// Sends the signals of a mouse drag, press, move and release, so that Wire's handlers see one
// gesture that ends with SB_THUMBPOSITION and SB_ENDSCROLL.
void CDialog::DragSlider(int id, int pos)
{
    if (auto* slider = m_controls.As<QSlider>(id)) {
        if (!slider->isEnabled())
            return;
        slider->setSliderDown(true);
        slider->setSliderPosition(pos); // a move while down: the thumb is tracked
        slider->setSliderDown(false);
    }
}

void CDialog::StepUpDown(int id, int delta)
{
    if (auto* upDown = dynamic_cast<CUpDownCtrl*>(GetDlgItem(id)))
        if (upDown->isEnabled())
            upDown->Step(delta);
}

void CDialog::ClickListRow(int id, int row)
{
    auto* view = m_controls.As<QTreeWidget>(id);
    if (!view || !view->isEnabled())
        return;
    // Null for a row that does not exist. The current row then stays, and the click handler still
    // runs.
    QTreeWidgetItem* item = view->topLevelItem(row);
    if (item)
        view->setCurrentItem(item);
    emit view->itemClicked(item, 0);
}

// ------------------------------------------------------- message map

void CDialog::OnClicked(int id, std::function<void()> handler)
{
    // One handler for an id: a later registration replaces the earlier one. The same holds for the
    // other four kinds.
    m_clicked[id] = std::move(handler);
}

void CDialog::OnEditChange(int id, std::function<void()> handler)
{
    m_editChanged[id] = std::move(handler);
}

void CDialog::OnSelChange(int id, std::function<void()> handler)
{
    m_selChanged[id] = std::move(handler);
}

void CDialog::OnScroll(int id, std::function<void(int code, int pos)> handler)
{
    m_scrolled[id] = std::move(handler);
}

void CDialog::OnListClick(int id, std::function<void()> handler)
{
    m_listClicked[id] = std::move(handler);
}

// A registered handler takes the place of the default. One set for IDOK or IDCANCEL has to end the
// dialog itself, or call OnOK or OnCancel.
void CDialog::OnCommand(int id)
{
    const auto it = m_clicked.find(id);
    if (it != m_clicked.end() && it->second)
        it->second();
    else if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

// While m_quiet is set no handler runs here. An id without a handler is an ordinary case and
// passes in silence.
void CDialog::Notify(const std::map<int, std::function<void()>>& handlers, int id)
{
    if (m_quiet)
        return;
    const auto it = handlers.find(id);
    if (it != handlers.end() && it->second)
        it->second();
}

void CDialog::AsUser(const std::function<void()>& handler)
{
    // Counts a gesture for the outermost call alone. A handler that clicks another button stays
    // within the gesture that started it, as does what happens while a slider is held.
    if (m_gestureDepth == 0 && m_slidersDown == 0)
        ++m_gesture;
    // Where a user's gesture reaches the dialog: one run of reports for
    // all it does, whatever path it takes.
    std::optional<CI2CReportRun> reports;
    if (m_gestureDepth == 0)
        reports.emplace(CI2CReportRun::Gesture{});
    ++m_gestureDepth;
    // Lowers the depth even if the handler throws. Declared after reports, it is destroyed first,
    // so the depth is back down when the run ends.
    struct CEnd {
        int& depth;
        ~CEnd() { --depth; }
    } end{m_gestureDepth};
    handler();
}

// The Qt connections have m_window as their context, so they end with the window and their lambdas
// do not outlive it.
void CDialog::Wire(int id, QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Qt emits clicked for a click and not for setChecked, so CheckDlgButton runs no command.
        QObject::connect(button, &QAbstractButton::clicked, m_window,
                         [this, id] { AsUser([this, id] { OnCommand(id); }); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Typing is one gesture a character; the text shows what was typed.
        QObject::connect(edit, &QLineEdit::textChanged, m_window, [this, id] {
            // A change by the program still reaches the edit handler, but counts no gesture and
            // leaves m_typingIn alone.
            if (m_programChange) {
                Notify(m_editChanged, id);
                return;
            }
            AsUser([this, id] {
                // While the handler runs, m_typingIn names the box typed in, which SetPos reads to
                // leave that box's text alone. The value from before is put back, since one box's
                // handler can lead to a change in another.
                const int outer = std::exchange(m_typingIn, id);
                struct CRestore {
                    int& typingIn;
                    int outer;
                    ~CRestore() { typingIn = outer; }
                } restore{m_typingIn, outer};
                Notify(m_editChanged, id);
            });
        });
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
        QObject::connect(multi, &QPlainTextEdit::textChanged, m_window, [this, id] { Notify(m_editChanged, id); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated comes with a user's choice and not with setCurrentIndex, so m_programChange
        // need not be asked here.
        QObject::connect(combo, &QComboBox::activated, m_window,
                         [this, id] { AsUser([this, id] { Notify(m_selChanged, id); }); });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QObject::connect(list, &QListWidget::currentRowChanged, m_window, [this, id] {
            // This signal comes for the program's changes too, so those have to be held back.
            if (!m_programChange)
                AsUser([this, id] { Notify(m_selChanged, id); });
        });
    } else if (auto* view = qobject_cast<QTreeWidget*>(widget)) {
        QObject::connect(view, &QTreeWidget::itemClicked, m_window,
                         [this, id] { AsUser([this, id] { Notify(m_listClicked, id); }); });
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        // A drag is one gesture from press to release, all its moves in it.
        QObject::connect(slider, &QSlider::sliderPressed, m_window, [this, id] {
            // The gesture is counted at the press. While m_slidersDown is above 0 AsUser counts no
            // more, so a press, five moves and a release make one gesture.
            if (m_gestureDepth == 0 && m_slidersDown == 0)
                ++m_gesture;
            ++m_slidersDown;
        });
        QObject::connect(slider, &QSlider::actionTriggered, m_window, [this, id, slider](int action) {
            const auto it = m_scrolled.find(id);
            if (m_programChange || m_quiet || it == m_scrolled.end())
                return;
            AsUser([&] {
                const int code = SliderCode(action);
                // At this signal Qt has moved sliderPosition() but not yet value(), so the new
                // place has to be read from the former.
                it->second(code, slider->sliderPosition());
                // A key or page step is complete in itself, so its end follows at once. A drag
                // gets its end from sliderReleased.
                if (code != SB_THUMBTRACK)
                    it->second(SB_ENDSCROLL, slider->sliderPosition());
            });
        });
        QObject::connect(slider, &QSlider::sliderReleased, m_window, [this, id, slider] {
            const auto it = m_scrolled.find(id);
            if (it != m_scrolled.end() && !m_quiet)
                AsUser([&] {
                    it->second(SB_THUMBPOSITION, slider->sliderPosition());
                    it->second(SB_ENDSCROLL, slider->sliderPosition());
                });
            // Lowered after the handler, so that the release still belongs to the drag's gesture.
            // The floor of 0 covers a release without a counted press.
            m_slidersDown = std::max(0, m_slidersDown - 1);
        });
    } else if (auto* upDown = dynamic_cast<CUpDownCtrl*>(widget)) {
        // An up-down reports through a callback that already carries a scroll code, so no
        // translation is needed.
        upDown->SetNotify([this, id](int code, int pos) {
            const auto it = m_scrolled.find(id);
            if (it != m_scrolled.end() && !m_quiet)
                AsUser([&] { it->second(code, pos); });
        });
    }
}

// -------------------------------------------------------- data exchange

bool CDialog::OnInitDialog()
{
    // Lists have to be filled before this load, since SetCurSel turns an index past the last entry
    // into no selection.
    UpdateData(false);
    return true;
}

// With nothing exchanged UpdateData succeeds, so the default OnOK simply ends the dialog.
void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    // The exchange has already told the user what is wrong, and the dialog stays open for the
    // correction.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnActivate(int) {}

bool CDialog::UpdateData(bool saveAndValidate)
{
    if (!m_window)
        return false;
    CDataExchange dx(this, saveAndValidate);
    // Held for the whole exchange, so that controls an override sets directly count as the
    // program's changes too.
    CProgramChange change(m_programChange);
    if (!saveAndValidate)
        m_exchanged.clear();
    // Puts m_loading back however the function is left, also by an exception that is not caught
    // here.
    struct CLoading {
        bool& loading;
        ~CLoading() { loading = false; }
    } loading{m_loading};
    m_loading = !saveAndValidate;
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return false;
    }
    // Runs after the whole load, so the record holds what the controls ended up showing, with
    // ranges and list lengths applied. A load that fails keeps the earlier record.
    if (m_changedOnly && !saveAndValidate)
        TakeShownAsLoaded();
    return true;
}

// Records each live control, exchanged or not, as the state to compare with. The changed marks go
// with the old record, as they were made against it.
void CDialog::TakeShownAsLoaded()
{
    m_loadedState.clear();
    m_changedSinceLoad.clear();
    for (const auto& [id, widget] : m_controls.All())
        if (widget)
            m_loadedState[id] = ShownState(widget);
}

QString CDialog::ShownStateOf(int id) const
{
    // Has comes before Find, so that asking about an unknown id is not reported.
    QWidget* widget = m_controls.Has(id) ? m_controls.Find(id) : nullptr;
    return widget ? ShownState(widget) : QString{};
}

void CDialog::NoteExchanged(int id)
{
    // Outside a load this does nothing, so a text set by a handler does not count as exchanged.
    if (m_loading)
        m_exchanged.insert(id);
}

// Answers true wherever there is nothing to compare with: changed-only exchange is off, the
// control is missing, or no state was recorded. The save then reads the control and checks it. A
// radio group is changed if one of its buttons is, since the id names a single button while the
// choice may have moved between two others.
bool CDialog::ChangedSinceLoad(int id)
{
    if (!m_changedOnly || m_changedSinceLoad.contains(id))
        return true;
    QWidget* widget = m_controls.Has(id) ? m_controls.Find(id) : nullptr;
    if (widget == nullptr || !m_loadedState.contains(id))
        return true;
    // A radio button stands for its whole group.
    QList<QAbstractButton*> group;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->group())
        group = button->group()->buttons();
    bool changed = false;
    if (group.isEmpty()) {
        changed = m_loadedState[id] != ShownState(widget);
    } else {
        for (QAbstractButton* member : group) {
            const auto shown = m_loadedState.find(member->group()->id(member));
            changed = changed || shown == m_loadedState.end() || shown->second != ShownState(member);
        }
    }
    // Remembered until the next complete load, so a control once found changed is still read by a
    // later save, even if it shows its loaded value again.
    if (changed)
        m_changedSinceLoad.insert(id);
    return changed;
}
