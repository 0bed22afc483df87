/*
 * Connects the combo boxes, edits and up-down controls of the page to a CVidEncProgIO model that
 * makes the decisions. Direction and signal selections go to the model at once and the pins and
 * bits are redrawn from it, while polarities and window edges are collected only when the page's
 * data is saved. UpdateFields and UpdateControls carry the model to and from m_bank0. Opening or
 * activating the page drops the pins' signals and redraws them, provided the registers are known.
 */
#include "families/VidEncProgIOPage.h"

#include "common/DataExchange.h"
#include "common/ScrollCodes.h"
#include "device/DataXfer.h"
#include "res/EncoderIds.h"
#include "res/RegEditIds.h"

namespace {

using Model = CVidEncProgIO;

struct CPinControls {
    Model::Pin pin;
    int direction; // 0 for RCM1, which has none
    int polarity;
    int signal;
};
// A control id of 0 marks what RCM1 lacks, and the loops below test for it before touching the
// control.
constexpr CPinControls kPins[] = {
    {Model::kRcm1, 0, 0, IDC_PIO_RCM1_SIGNAL},
    {Model::kRcm2, IDC_PIO_RCM2_DIRECTION, IDC_PIO_RCM2_POLARITY, IDC_PIO_RCM2_SIGNAL},
    {Model::kRcv1, IDC_PIO_RCV1_DIRECTION, IDC_PIO_RCV1_POLARITY, IDC_PIO_RCV1_SIGNAL},
    {Model::kRcv2, IDC_PIO_RCV2_DIRECTION, IDC_PIO_RCV2_POLARITY, IDC_PIO_RCV2_SIGNAL},
};

// The window edges in the order of the model's windows.
struct CWindowControls {
    int edit;
    int spin;
};
// The index is also the model's window number: entry 2, the RCM2 start, is Window(2) and ends up
// in field 50.
constexpr CWindowControls kWindows[] = {
    {IDC_PIO_RCV2_START, IDC_PIO_RCV2_START_SPIN},
    {IDC_PIO_RCV2_END, IDC_PIO_RCV2_END_SPIN},
    {IDC_PIO_RCM2_START, IDC_PIO_RCM2_START_SPIN},
    {IDC_PIO_RCM2_END, IDC_PIO_RCM2_END_SPIN},
};
// Enough for the largest edge, 2047.
constexpr int kWindowChars = 4;

// The pointers borrow from the given strings, which must outlive their use; ShowPins therefore
// keeps its lists in named locals.
std::vector<const char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<const char*> out;
    for (const std::string& text : texts)
        out.push_back(text.c_str());
    return out;
}

} // namespace

CVidEncProgIOPage::CVidEncProgIOPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CMyPage(IDD_VIDENC_PROG_IO, device, pageIndex, sheet)
{
    for (const CPinControls& p : kPins) {
        // The pin is captured by value, because the loop variable is gone when the handler runs.
        // Polarity boxes get no handler: their selection is read on saving.
        if (p.direction != 0)
            OnSelChange(p.direction, [this, pin = p.pin] { OnDirectionChanged(pin); });
        OnSelChange(p.signal, [this, pin = p.pin] { OnSignalChanged(pin); });
    }
    for (const CWindowControls& w : kWindows)
        OnScroll(w.spin, [this, spin = w.spin](int code, int) {
            // Waits for the end of the click, so the page is applied once and not for the position
            // message as well.
            if (code != SB_ENDSCROLL)
                return;
            OnVScroll(code, GetPos(spin), spin);
            ApplyToDevice();
        });
    OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
}

std::vector<DWORD> CVidEncProgIOPage::Fields()
{
    std::vector<DWORD> fields;
    // Both ends are included, giving the 16 fields 42 to 57.
    for (DWORD f = CVidEncProgIO::kFirstField; f <= CVidEncProgIO::kLastField; ++f)
        fields.push_back(f);
    return fields;
}

void CVidEncProgIOPage::UpdateFields()
{
    // This also changes the model: bits without a requirement take the register value, and chosen
    // signals are replaced by what the bits carry.
    m_model.StoreToFields(*m_bank0);
}

void CVidEncProgIOPage::UpdateControls()
{
    m_model.LoadFromFields(*m_bank0);
}

bool CVidEncProgIOPage::OnInitDialog()
{
    for (const CWindowControls& w : kWindows)
        SetSpinRange(w.spin, 0, CVidEncProgIO::kWindowMax, w.edit, kWindowChars);
    CMyPage::OnInitDialog();
    ShowPinsAfresh();
    return true;
}

bool CVidEncProgIOPage::OnSetActive()
{
    CMyPage::OnSetActive();
    // Signals chosen earlier are gone after coming back to the page, except that an input RCM2
    // gets its single signal again.
    ShowPinsAfresh();
    return true;
}

// While a register of the page is not known (a read failed), the pins stay
// as they were.
void CVidEncProgIOPage::ShowPinsAfresh()
{
    if (!ShadowKnown())
        return;
    m_model.ClearSignals();
    ShowPins();
}

void CVidEncProgIOPage::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        for (const CPinControls& p : kPins)
            if (p.polarity != 0 && m_model.InUse(p.pin))
                m_model.SetPolarity(p.pin, GetCurSel(p.polarity));
    } else {
        ShowPins();
        ShowBits();
    }
    // Each edge is stored before the next is checked. If the third is refused, the polarities and
    // the first two edges are already in the model.
    for (int i = 0; i < CVidEncProgIO::kWindowCount; ++i) {
        const CWindowControls& w = kWindows[i];
        DWORD position = static_cast<DWORD>(m_model.Window(i));
        // On saving, the up-down position is read first and the text of the edit box then replaces
        // it.
        DDX_SpinPos(this, pDX, w.spin, &position);
        int value = static_cast<int>(position);
        DDX_Text(pDX, w.edit, value);
        DDV_MinMaxInt(pDX, value, 0, CVidEncProgIO::kWindowMax); // a refused value stays out of the model
        m_model.SetWindow(i, value);
    }
}

void CVidEncProgIOPage::OnDirectionChanged(CVidEncProgIO::Pin pin)
{
    // The result is not needed: after a refusal the model already holds the restored state, and
    // the redraw shows it.
    for (const CPinControls& p : kPins)
        if (p.pin == pin)
            m_model.ChooseDirection(pin, GetCurSel(p.direction));
    ShowPins();
    ShowBits();
}

void CVidEncProgIOPage::OnSignalChanged(CVidEncProgIO::Pin pin)
{
    for (const CPinControls& p : kPins)
        if (p.pin == pin)
            m_model.ChooseSignal(pin, GetCurSel(p.signal));
    // Redrawing puts the box back to the former signal when the choice was refused.
    ShowPins();
    ShowBits();
}

// Each pin's direction, and its lists filled for that direction with its
// signal and polarity selected.
void CVidEncProgIOPage::ShowPins()
{
    // The model can change before the window exists; there are no controls to fill then.
    if (!IsCreated())
        return;
    for (const CPinControls& p : kPins) {
        if (p.direction == 0) {
            // Only the selection is set, since RCM1's list does not depend on a direction.
            SetCurSel(p.signal, m_model.Signal(p.pin));
            continue;
        }
        const int direction = m_model.Direction(p.pin);
        SetCurSel(p.direction, direction);
        const std::vector<std::string> signalNames = CVidEncProgIO::SignalNames(p.pin, direction);
        const std::vector<std::string> polarities = CVidEncProgIO::PolarityNames(direction);
        FillComboBox(p.signal, Pointers(signalNames).data(), static_cast<int>(signalNames.size()), m_model.Signal(p.pin));
        // Not Used has no polarity names, and -1 leaves the empty box without a selection.
        FillComboBox(p.polarity, Pointers(polarities).data(), static_cast<int>(polarities.size()),
                     polarities.empty() ? -1 : m_model.Polarity(p.pin));
    }
}

void CVidEncProgIOPage::ShowBits()
{
    // Relies on the six text controls having consecutive ids in the order of the Bit enum.
    for (int b = 0; b < CVidEncProgIO::kBitCount; ++b)
        SetControlText(m_model.BitText(static_cast<CVidEncProgIO::Bit>(b)), IDC_PIO_BIT_FIRST + b);
}
