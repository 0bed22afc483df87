#pragma once
// Data exchange between a dialog's members and its controls. Loading
// (saveAndValidate false) puts member values into the controls; saving reads
// and validates them in the order DoDataExchange lists them. The first
// failure tells the user, puts the focus on the control (with its text
// selected) and stops the exchange. A dialog that exchanges only changed
// controls (CDialog::ExchangeChangedOnly) keeps, on a save, the member of
// every control that still shows what the last load put there, and checks
// nothing of it.
#include <string>

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate)
    {
    }

    // Remembers the control that a following DDV_ checks.
    void PrepareCtrl(int id);
    void PrepareEditCtrl(int id);
    // Saving, a control that shows what the last load put there: its member
    // stays as it is. Set by the Prepare calls.
    bool KeepsMember() const { return m_bKeepLastMember; }
    // Puts the focus back on the last control and ends the exchange.
    [[noreturn]] void Fail();

    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
    bool m_bKeepLastMember = false;
};

// The name the user reads for control `id`: the label before it in its row,
// else the caption of the frame that holds it; empty when it has neither.
// Refusals name a box by CDialog::BoxName, which defaults to this.
std::string ControlName(const CDialog& dialog, int id);

void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);
void DDX_Text(CDataExchange* pDX, int id, long& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned long& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// id is the first radio button of its group; value the index of the checked
// one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_Slider(CDataExchange* pDX, int id, int& value);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, unsigned long value, unsigned long minVal, unsigned long maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
// Refuses the last box's number naming the box unless it is `within` the
// range low to high (as the window shows those ends): an integer's range
// when `integer`, else a number's.
void DDV_Between(CDataExchange* pDX, bool within, bool integer, const std::string& low, const std::string& high);
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);
// A box whose number the window keeps as text (formatted its own way): on a
// save its text is checked by the one parser of number boxes, a whole
// number (an integer when `integer`), and, with a range, within it; else
// refused naming the box.
void DDV_NumberText(CDataExchange* pDX, const std::string& text, bool integer = false);
void DDV_NumberText(CDataExchange* pDX, const std::string& text, double minVal, double maxVal);
