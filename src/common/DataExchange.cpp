/*
 * Moves values between a dialog's controls and its members with DDX_ calls and checks them with
 * DDV_ calls. A DDX_ call first runs PrepareCtrl or PrepareEditCtrl, which records the control's
 * id and, on a save, whether its member is to be kept. The DDV_ calls take no id and rely on that
 * record, so a check must directly follow the exchange of its control. A refusal shows a message
 * and throws CUserException, which CDialog::UpdateData turns into false. ControlName works out the
 * name that such a message starts with from the rows and frames of the template.
 */
#include "common/DataExchange.h"

#include "common/Dialog.h"
#include "common/DialogBuilder.h"
#include "common/NumberText.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "platform/UserException.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

const char* const kParseInt = "Please enter an integer.";
const char* const kParseUInt = "Please enter a positive integer.";
const std::string kParseReal = "Please enter a number.";

// The text names the box it is about: a window holds many.
void FailWith(CDataExchange* pDX, const std::string& text)
{
    const std::string name = pDX->m_pDlgWnd->BoxName(pDX->m_idLastControl);
    Ctx().Ui().MessageBox(name.empty() ? text : name + ": " + text, MsgIcon::Exclamation);
    // Fail throws, so code after a FailWith call does not run. That is why callers need no return
    // behind it.
    pDX->Fail();
}

// A label as one line: its line breaks as blanks, no blank at either end,
// no colon at its end.
std::string OneLine(std::string text)
{
    std::ranges::replace(text, '\n', ' ');
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // At least one character other than a blank is left here, so back() has something to read.
    // "\nGain:\n" has become "Gain:" and ends as "Gain".
    if (text.back() == ':')
        text.pop_back();
    return text;
}

// Takes blanks and tabs off both ends. A text of nothing else comes back empty, which the integer
// parsers below refuse.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Whole-text number parsing: blanks around the number are allowed, anything
// else makes the text no number.
template <typename T>
bool ParseSigned(const std::string& text, T& out)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    // strtoll tells of an overflow through errno, which it does not reset itself, so it is cleared
    // first. end stops at the first character not read: for "12a" it points to 'a' and the text is
    // refused. The limits matter where T is narrower than long long, as int is.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(value);
    return true;
}

// strtoull accepts a minus sign and wraps the value round, "-1" giving the largest number there
// is, so a leading minus is refused before the call. Zero passes.
template <typename T>
bool ParseUnsigned(const std::string& text, T& out)
{
    const std::string t = Trimmed(text);
    if (t.empty() || t[0] == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(value);
    return true;
}

// The common path of the integer boxes. The parsers write value on success alone, so a refused
// text leaves the member as it was.
template <typename T, typename Parse>
void ExchangeNumber(CDataExchange* pDX, int id, T& value, Parse parse, const char* failure)
{
    pDX->PrepareEditCtrl(id);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate) {
        if (!parse(pDX->m_pDlgWnd->GetDlgItemText(id), value))
            FailWith(pDX, failure);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, std::to_string(value));
    }
}

// Numbers are typed with a decimal point in every locale: a number written
// with a decimal comma is told so.
std::string DecimalMarkHint(const std::string& text)
{
    // A decimal comma means one comma and no point: "1,5" is tried as "1.5" and, once that parses,
    // gets the hint. "1,234,567" and "1,234.5" get none.
    if (std::ranges::count(text, ',') != 1 || text.find('.') != std::string::npos)
        return {};
    std::string pointed = Trimmed(text);
    std::ranges::replace(pointed, ',', '.');
    double value = 0.0;
    if (!ParseWholeNumber(pointed, &value))
        return {};
    return " The decimal mark is a point: " + pointed + ", not " + Trimmed(text) + ".";
}

// DBL_DIG significant digits are as many as a double is sure to hold, so 0.1 shows as 0.1 and not
// with the digits of its binary rounding.
std::string FormatDouble(double value)
{
    return FormatNumber("%.*g", DBL_DIG, value);
}

// The ends come in as text so that integers, doubles and the ready-made ends of DDV_Between can
// share one sentence.
std::string RangeText(const char* what, const std::string& low, const std::string& high)
{
    return std::string("Please enter ") + what + " between " + low + " and " + high + ".";
}

// Both ends are allowed values. The three numbers share one T, so a call that mixes signed and
// unsigned does not compile.
template <typename T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal)
{
    if (pDX->m_bSaveAndValidate && !pDX->KeepsMember() && (value < minVal || value > maxVal))
        FailWith(pDX, RangeText("an integer", std::to_string(minVal), std::to_string(maxVal)));
}

} // namespace

namespace {

using ControlDefs = std::vector<CControlDef>;

// What a label or frame shows: a label the program names at run time shows
// its own text.
std::string ShownCaption(const CDialog& dialog, const CControlDef& c)
{
    // Controls with IDC_STATIC have no id of their own to look up, so the template's caption
    // serves for them, as it does where the live text is blank.
    const std::string shown = c.id != IDC_STATIC ? OneLine(dialog.GetDlgItemText(c.id)) : std::string();
    return shown.empty() ? OneLine(LabelText(c.caption).toStdString()) : shown;
}

// The label before the box in its row, past the up-downs beside it (past
// sliders too when `pastSliders`); another box between them has it for its
// own.
std::string RowLabel(const CDialog& dialog, const ControlDefs& controls, ControlDefs::const_iterator at,
                     bool pastSliders)
{
    // Walks back in template order and stops at the first control of another row or frame, so a
    // label is found only if it stands before its box with the row's controls together.
    for (auto before = at; before != controls.begin();) {
        --before;
        if (before->row != at->row || before->group != at->group)
            break;
        if (before->kind == CtlKind::Static)
            return ShownCaption(dialog, *before);
        if (before->kind != CtlKind::UpDown && !(pastSliders && before->kind == CtlKind::Slider))
            break;
    }
    return {};
}

// The caption of the frame that holds the control.
std::string FrameName(const CDialog& dialog, const ControlDefs& controls, ControlDefs::const_iterator at)
{
    // A control's group is the id of the frame that holds it, 0 for none.
    if (at->group == 0)
        return {};
    const auto box = std::ranges::find_if(controls, [&at](const CControlDef& c) { return c.id == at->group; });
    return box != controls.end() ? ShownCaption(dialog, *box) : std::string();
}

// The row of labels nearest above the box in its frame, a row with no box:
// its one label as a heading, or, where it holds one label for each box of
// the box's row, the one over the box's column.
struct CHeading {
    // Filled when the heading row has exactly one label.
    std::string label;
    // Filled when the heading row has as many labels as the box's row has edit boxes. With one of
    // each, both fields are filled.
    std::string column;
};
CHeading HeadingOver(const CDialog& dialog, const ControlDefs& controls, ControlDefs::const_iterator at)
{
    const auto inRow = [&](int row, CtlKind kind) {
        std::vector<ControlDefs::const_iterator> found;
        for (auto c = controls.begin(); c != controls.end(); ++c)
            if (c->group == at->group && c->row == row && c->kind == kind)
                found.push_back(c);
        return found;
    };
    const auto boxes = inRow(at->row, CtlKind::Edit);
    // The box's place among the edit boxes of its row, from 0. The box must itself be an Edit, as
    // ControlName makes sure; for another kind this would be one past the last and index outside
    // labels below.
    const auto column = std::ranges::find(boxes, at) - boxes.begin();
    // Goes upwards past rows that hold a box or no label. For a box in row 4 that is second of
    // three, a row 2 with three labels and no box gives its second label as the column. The first
    // row that qualifies decides, even if its label count fits neither case.
    for (int row = at->row - 1; row >= 0; --row) {
        const auto labels = inRow(row, CtlKind::Static);
        if (labels.empty() || !inRow(row, CtlKind::Edit).empty())
            continue;
        CHeading heading;
        if (labels.size() == 1)
            heading.label = ShownCaption(dialog, *labels.front());
        if (labels.size() == boxes.size())
            heading.column = ShownCaption(dialog, *labels[static_cast<std::size_t>(column)]);
        return heading;
    }
    return {};
}

// The first label of the box's row.
std::string FirstRowLabel(const CDialog& dialog, const ControlDefs& controls, ControlDefs::const_iterator at)
{
    const auto label = std::ranges::find_if(controls, [&at](const CControlDef& c) {
        return c.group == at->group && c.row == at->row && c.kind == CtlKind::Static;
    });
    return label != controls.end() ? ShownCaption(dialog, *label) : std::string();
}

// The box's label, else its frame's caption (`fromFrame` says which).
std::string OwnName(const CDialog& dialog, const ControlDefs& controls, ControlDefs::const_iterator at,
                    bool* fromFrame)
{
    *fromFrame = false;
    // A slider between label and box ends this search, as the label then counts as the slider's.
    // ControlName looks past sliders later, when the frame's caption turns out to be shared.
    if (std::string name = RowLabel(dialog, controls, at, false); !name.empty())
        return name;
    *fromFrame = true;
    return FrameName(dialog, controls, at);
}

} // namespace

// Starts with the box's own name and adds to it only if another edit box of the template comes out
// with the same one. Position comes from the template, wording from the live controls where they
// have text. Controls other than edit boxes get their plain name, shared or not.
std::string ControlName(const CDialog& dialog, int id)
{
    // An exchange that has prepared no control yet holds id 0; a refusal then goes out without a
    // name.
    if (id <= 0)
        return {};
    const ControlDefs& controls = dialog.Template().controls;
    const auto at = std::ranges::find_if(controls, [id](const CControlDef& c) { return c.id == id; });
    if (at == controls.end())
        return {};
    bool fromFrame = false;
    const std::string name = OwnName(dialog, controls, at, &fromFrame);
    if (name.empty() || at->kind != CtlKind::Edit)
        return name;
    // A name another box of the window has too is told apart by the frame
    // ("Multiply G / Y"), or by the row's label ("AFE Coarse Gain, CH 2").
    bool shared = false;
    for (auto other = controls.begin(); other != controls.end() && !shared; ++other) {
        bool otherFromFrame = false;
        shared = other != at && other->kind == CtlKind::Edit && other->id > 0 &&
                 OwnName(dialog, controls, other, &otherFromFrame) == name;
    }
    if (!shared)
        return name;
    if (!fromFrame) {
        // A frame without a caption leaves it to the heading over the rows
        // ("Scaled EAV DID Field 1").
        std::string frame = FrameName(dialog, controls, at);
        if (frame.empty())
            frame = HeadingOver(dialog, controls, at).label;
        return frame.empty() ? name : frame + " " + name;
    }
    // From here on the shared name is the frame's caption, so what tells the boxes apart has to
    // come from the row.
    if (const std::string label = RowLabel(dialog, controls, at, true); !label.empty())
        return name + ", " + label;
    // A box in a grid: its column's heading and its row's label ("YCbCr
    // Output Amplitude CbCr, During SYNC_LOW state").
    const std::string column = HeadingOver(dialog, controls, at).column;
    const std::string row = FirstRowLabel(dialog, controls, at);
    // Both parts are needed to place a box in a grid; if one is missing the shared name stands
    // alone.
    return column.empty() || row.empty() ? name : name + " " + column + ", " + row;
}

// Has to run before the control is read or written. A load notes the control as exchanged; a save
// asks the dialog whether the user changed it.
void CDataExchange::PrepareCtrl(int id)
{
    if (!m_bSaveAndValidate)
        m_pDlgWnd->NoteExchanged(id);
    m_idLastControl = id;
    m_bEditLastControl = false;
    // False on a load, so a load writes each control it lists, whatever the save before it left
    // here.
    m_bKeepLastMember = m_bSaveAndValidate && !m_pDlgWnd->ChangedSinceLoad(id);
}

// PrepareCtrl clears the edit flag, so the flag is set after it. It makes Fail select the text.
void CDataExchange::PrepareEditCtrl(int id)
{
    PrepareCtrl(id);
    m_bEditLastControl = true;
}

void CDataExchange::Fail()
{
    // Id 0 means that no control was prepared, so there is nothing to put the focus on.
    if (m_idLastControl != 0) {
        m_pDlgWnd->GotoDlgCtrl(m_idLastControl);
        if (m_bEditLastControl)
            m_pDlgWnd->SetSel(m_idLastControl, 0, -1);
    }
    // Unwinds DoDataExchange at the failing control. Members saved before it keep their new
    // values, and those after it are not read.
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    ExchangeNumber(pDX, id, value, ParseSigned<int>, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int id, long& value)
{
    ExchangeNumber(pDX, id, value, ParseSigned<long>, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int id, unsigned& value)
{
    ExchangeNumber(pDX, id, value, ParseUnsigned<unsigned>, kParseUInt);
}

void DDX_Text(CDataExchange* pDX, int id, unsigned long& value)
{
    ExchangeNumber(pDX, id, value, ParseUnsigned<unsigned long>, kParseUInt);
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    pDX->PrepareEditCtrl(id);
    if (pDX->KeepsMember())
        return;
    if (!pDX->m_bSaveAndValidate) {
        pDX->m_pDlgWnd->SetDlgItemText(id, FormatDouble(value));
        return;
    }
    const std::string text = pDX->m_pDlgWnd->GetDlgItemText(id);
    // Parsed into a local first, so that a refused text leaves the member unchanged.
    double parsed = 0.0;
    if (!ParseWholeNumber(text, &parsed))
        FailWith(pDX, kParseReal + DecimalMarkHint(text));
    value = parsed;
}

// The text has to be that of the control prepared last, since a refusal names and focuses that
// one. The parsed number is dropped; the caller keeps its text.
void DDV_NumberText(CDataExchange* pDX, const std::string& text, bool integer)
{
    if (!pDX->m_bSaveAndValidate || pDX->KeepsMember())
        return;
    if (integer) {
        long parsed = 0;
        if (!ParseSigned(text, parsed))
            FailWith(pDX, kParseInt);
        return;
    }
    double parsed = 0.0;
    if (!ParseWholeNumber(text, &parsed))
        FailWith(pDX, kParseReal + DecimalMarkHint(text));
}

// The first call throws on a text that is no number, so the range test meets only numbers. On a
// load, or for a kept member, neither check does anything.
void DDV_NumberText(CDataExchange* pDX, const std::string& text, double minVal, double maxVal)
{
    DDV_NumberText(pDX, text, false);
    double value = 0.0;
    if (pDX->m_bSaveAndValidate && !pDX->KeepsMember() && ParseWholeNumber(text, &value))
        DDV_MinMaxDouble(pDX, value, minVal, maxVal);
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value)
{
    pDX->PrepareEditCtrl(id);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

// A save gives 0 or 1; on a load a value other than 0 checks the button.
void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->IsDlgButtonChecked(id);
    else
        pDX->m_pDlgWnd->CheckDlgButton(id, value);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    if (pDX->KeepsMember())
        return;
    auto* first = qobject_cast<QAbstractButton*>(pDX->m_pDlgWnd->GetDlgItem(id));
    // Without a button group the member and the buttons are left alone.
    QButtonGroup* group = first ? first->group() : nullptr;
    if (!group)
        return;
    const QList<QAbstractButton*> buttons = group->buttons();
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 if no button is checked. The value is a place in the group's list, not an id:
        // the second of three buttons gives 1.
        value = -1;
        for (qsizetype i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked())
                value = static_cast<int>(i);
    } else {
        // A value outside the list, such as -1, equals no index, so the whole group ends up
        // unchecked. The group's ids have to be the control ids for CheckDlgButton to find the
        // buttons.
        for (qsizetype i = 0; i < buttons.size(); ++i)
            pDX->m_pDlgWnd->CheckDlgButton(group->id(buttons[i]), i == value);
    }
}

// -1 stands for no selection both ways, and SetCurSel also turns an index past the last entry into
// it.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    pDX->PrepareCtrl(id);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate)
        index = pDX->m_pDlgWnd->GetCurSel(id);
    else
        pDX->m_pDlgWnd->SetCurSel(id, index);
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value)
{
    pDX->PrepareCtrl(id);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate) {
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
        return;
    }
    // Selects the first entry that begins with the text, as a combo box does.
    CDialog* dlg = pDX->m_pDlgWnd;
    // rfind from position 0 can match only at the start, which makes this a prefix test: "PAL"
    // takes "PAL-M" if that comes first in the list. An empty value takes the first entry.
    for (int i = 0; i < dlg->GetCount(id); ++i) {
        if (dlg->GetItemText(id, i).rfind(value, 0) == 0) {
            dlg->SetCurSel(id, i);
            return;
        }
    }
    dlg->SetDlgItemText(id, value);
}

// GetCurSel and SetCurSel handle list boxes and combo boxes alike, so one exchange does for both.
void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    DDX_CBIndex(pDX, id, index);
}

void DDX_Slider(CDataExchange* pDX, int id, int& value)
{
    pDX->PrepareCtrl(id);
    if (pDX->KeepsMember())
        return;
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetPos(id);
    else
        pDX->m_pDlgWnd->SetPos(id, value);
}

// This and the three checks after it only fix the number type for CheckRange.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxDWord(CDataExchange* pDX, unsigned long value, unsigned long minVal, unsigned long maxVal)
{
    CheckRange(pDX, value, minVal, maxVal);
}

// The full value is compared, while the message shows the ends as FormatDouble rounds them.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    if (pDX->m_bSaveAndValidate && !pDX->KeepsMember() && (value < minVal || value > maxVal))
        FailWith(pDX, RangeText("a number", FormatDouble(minVal), FormatDouble(maxVal)));
}

void DDV_Between(CDataExchange* pDX, bool within, bool integer, const std::string& low, const std::string& high)
{
    if (pDX->m_bSaveAndValidate && !pDX->KeepsMember() && !within)
        FailWith(pDX, RangeText(integer ? "an integer" : "a number", low, high));
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars)
{
    if (pDX->m_bSaveAndValidate && !pDX->KeepsMember() && static_cast<int>(value.size()) > maxChars)
        FailWith(pDX, "Please enter no more than " + std::to_string(maxChars) + " characters.");
    // On a load this hands the width to the control prepared last, so the call has to follow that
    // control's DDX_Text on loads as well as saves.
    if (!pDX->m_bSaveAndValidate)
        pDX->m_pDlgWnd->LimitText(pDX->m_idLastControl, maxChars);
}
