#pragma once
// The base of every dialog: a window built from a template, the controls
// addressed by id, a message map from control notifications to handlers,
// data exchange between members and controls, and modal running through the
// user-interface services (so tests can answer it).
//
// The object lives as long as its owner wants; its window exists only from
// Create() until it is destroyed.
#include "common/ControlRegistry.h"
#include "common/DialogBuilder.h"
#include "common/DialogTemplate.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDataExchange;

// Activation states handed to CDialog::OnActivate.
constexpr int WA_INACTIVE = 0;
constexpr int WA_ACTIVE = 1;
constexpr int WA_CLICKACTIVE = 2;

class CDialog {
public:
    CDialog(int templateId, QWidget* parent = nullptr);
    // A dialog on a template of its own, not in the program's table.
    CDialog(const CDialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally through the user-interface services; returns
    // the code it ended with.
    int DoModal();

    // Builds the window from the template and runs OnInitDialog once.
    void Create();
    bool IsCreated() const { return m_window != nullptr; }
    QDialog* Window() const { return m_window; }
    void DestroyWindow();
    // Shows the built window and runs its event loop until it ends.
    int RunModalLoop();

    void EndDialog(int result);
    bool HasEnded() const { return m_ended; }
    int GetModalResult() const { return m_result; }
    int GetTemplateId() const { return m_templateId; }
    // The dialog whose window (or page) `widget` is; null for any other
    // widget. What walks the open windows finds their controls through it.
    static CDialog* FromWindow(QWidget* widget);
    // The window's controls by id, to look at.
    const CControlRegistry& Registry() const { return m_controls; }
    const CDialogTemplate& Template() const { return *m_template; }
    // What a test script records of this dialog: its caption and its texts.
    virtual std::string ScriptText() const;
    // The name a message about box `id` gives it: its label, or the frame
    // that holds it (ControlName); a window whose labels do not tell its
    // boxes apart names them itself.
    virtual std::string BoxName(int id) const;

    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

    // Controls by id.
    QWidget* GetDlgItem(int id) const;
    // The ids of every control the window holds, in order.
    std::vector<int> ControlIds() const;
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value);
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void EnableDlgItem(int id, bool enable);
    bool IsDlgItemEnabled(int id) const;
    void ShowDlgItem(int id, bool show);
    bool IsDlgItemVisible(int id) const;
    void GotoDlgCtrl(int id);
    // Combo and list boxes.
    void ResetContent(int id);
    int AddString(int id, const std::string& text);
    void SetCurSel(int id, int index);
    int GetCurSel(int id) const;
    int GetCount(int id) const;
    std::string GetItemText(int id, int index) const;
    // List views: ResetContent empties and GetCount counts their rows too.
    // InsertColumn and InsertItem return the position they took.
    int InsertColumn(int id, int column, const std::string& heading, int width);
    int InsertItem(int id, int row, const std::string& text);
    void SetItemText(int id, int row, int column, const std::string& text);
    std::string GetItemText(int id, int row, int column) const;
    // Sliders, up-down controls and progress bars.
    void SetRange(int id, int lower, int upper);
    void SetPos(int id, int pos);
    int GetPos(int id) const;
    // Edit boxes: the width the box's number takes (TextLimit reads it). It
    // cuts nothing: what the user types past it stands as typed, and the
    // check that takes the value refuses it naming the box.
    void LimitText(int id, int maxChars);
    void SetSel(int id, int start, int end);

    // What the user does, through the same path: clicking a button (not
    // when it is hidden or disabled),
    // pressing Escape or Enter, choosing a combo entry, typing, dragging a
    // slider, stepping an up-down control.
    void ClickItem(int id);
    void PressEscape();
    void PressEnter();
    void ChooseItem(int id, int index);
    void TypeText(int id, const std::string& text);
    void DragSlider(int id, int pos);
    void StepUpDown(int id, int delta);
    // A click on row `row` of a report-view list: selects it and notifies.
    void ClickListRow(int id, int row);

protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    // The window became active (WA_ACTIVE) or inactive (WA_INACTIVE).
    virtual void OnActivate(int state);
    bool UpdateData(bool saveAndValidate = true);
    // A dialog that shows what a chip holds: from now on, a save exchanges
    // (and checks) only the controls whose state differs from what the last
    // load showed; the others leave their members as they are.
    void ExchangeChangedOnly() { m_changedOnly = true; }
    // The controls as they stand now count as what the last load showed,
    // for a dialog that could not load them.
    void TakeShownAsLoaded();
    // What control `id` shows, as one comparable text ("" for an id the
    // dialog lacks).
    QString ShownStateOf(int id) const;

    // The controls a load put a value into (by an exchange, or by a text set
    // while the dialog loads), as the last load found them.
    const std::set<int>& ExchangedControls() const { return m_exchanged; }
    // Shows no value in these controls: no list entry, no radio button, no
    // text, a check box in neither state; a slider or up-down keeps its
    // place and its buddy shows no text. No handler hears of it.
    void BlankControls(const std::set<int>& ids);
    // These controls stay greyed whatever the dialog enables meanwhile;
    // those held before and not now take the state the dialog gave them.
    void HoldDisabled(const std::set<int>& ids);
    bool IsHeldDisabled(int id) const { return m_held.contains(id); }

public:
    // Whether the control shows something other than what the last load
    // put there, or did so at an exchange since (always true for a dialog
    // that exchanges every control).
    bool ChangedSinceLoad(int id);
    // The user's gesture in progress, as a number that changes from one to
    // the next: a click, a choice, a typed change, an up-down step, or a
    // slider drag from press to release with all its moves. 0 while none
    // is (the program acts on its own).
    int UserGesture() const { return m_gestureDepth > 0 || m_slidersDown > 0 ? m_gesture : 0; }
    // The exchange of a load reached control `id` (CDataExchange tells).
    void NoteExchanged(int id);

    // Every control as it stands (what it shows, its entries, range and
    // place, whether it is enabled and shown) with the dialog's record of
    // its last load and of the controls it holds greyed (DialogStates.cpp).
    // RestoreControlStates puts it all back, no handler hearing of it, and
    // returns the controls whose state differed: what a move tried over a
    // page's shadow changed goes back so.
    struct CControlStates;
    std::shared_ptr<const CControlStates> SaveControlStates() const;
    std::set<int> RestoreControlStates(const CControlStates& states);
    // A save takes the members of these controls from them, whatever the
    // last load showed.
    void MarkChangedSinceLoad(const std::set<int>& ids);

protected:

    // The message map.
    void OnClicked(int id, std::function<void()> handler);
    void OnEditChange(int id, std::function<void()> handler);
    void OnSelChange(int id, std::function<void()> handler);
    void OnScroll(int id, std::function<void(int code, int pos)> handler);
    // A click in a report-view list (on a row or beside the rows).
    void OnListClick(int id, std::function<void()> handler);
    // A command, as a click of control `id` sends it.
    void OnCommand(int id);

    QWidget* ParentWidget() const { return m_parent; }
    // Where the window is built next time (a page builds inside its sheet).
    void SetParentWidget(QWidget* parent) { m_parent = parent; }
    CControlRegistry& Controls() { return m_controls; }
    const CControlRegistry& Controls() const { return m_controls; }

private:
    class CWindow;
    friend class CWindow;
    void Wire(int id, QWidget* widget);
    void Notify(const std::map<int, std::function<void()>>& handlers, int id);
    // Runs a handler of what the user did to control `id`.
    void AsUser(const std::function<void()>& handler);

    int m_templateId;
    const CDialogTemplate* m_template;
    QPointer<QWidget> m_parent;
    QPointer<QDialog> m_window;
    CControlRegistry m_controls;
    std::map<int, std::function<void()>> m_clicked;
    std::map<int, std::function<void()>> m_editChanged;
    std::map<int, std::function<void()>> m_selChanged;
    std::map<int, std::function<void(int, int)>> m_scrolled;
    std::map<int, std::function<void()>> m_listClicked;
    std::map<int, int> m_sliderCode;
    int m_programChange = 0;
    // The edit box whose typing the edit-change handlers hear now (0: none).
    int m_typingIn = 0;
    bool m_changedOnly = false;
    // Control id -> its state as the last load left it.
    std::map<int, QString> m_loadedState;
    // Controls found changed since the last load: a refused save may have
    // taken their values into members, which a later save puts right.
    std::set<int> m_changedSinceLoad;
    // Controls the last load put a value into, and whether a load's
    // exchange runs now.
    std::set<int> m_exchanged;
    bool m_loading = false;
    // Controls held greyed, with the state the dialog gave each meanwhile.
    std::map<int, bool> m_held;
    int m_gesture = 0;
    int m_gestureDepth = 0;
    int m_slidersDown = 0;
    // Restoring: handlers hear nothing.
    bool m_quiet = false;
    bool m_ended = false;
    int m_result = 0;
};
