/*
 * Turns one decoder number for reads and four on/off flags for writes into bit masks for the I2C
 * bus, where bit n stands for decoder n. A click updates the member and the bus together, and
 * window initialization sends the whole state again. The bus is looked up at each use; without
 * one, the choice is still kept in the members.
 */
#include "chips/SelectDecoderDlg.h"

#include "common/DataExchange.h"
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "res/ChipIds.h"
#include "shell/MainFrame.h"

#include <QDialog>

namespace {

constexpr const char* kEnabledText = "Enabled";
constexpr const char* kDisabledText = "Disabled";

DWORD Bit(int decoder)
{
    return DWORD{1} << decoder;
}

} // namespace

CSelectDecoderDlg::CSelectDecoderDlg(QWidget* parent) : CDialog(IDD_SELECT_DECODER, parent)
{
    // Each handler needs its own copy of n, since the loop variable is gone by the time a click
    // arrives.
    for (int n = 0; n < kDecoders; ++n)
        OnClicked(IDC_SELECT_WRITE_ENABLE[n], [this, n] { OnWriteEnable(n); });
    for (int n = 0; n < kDecoders; ++n)
        OnClicked(IDC_SELECT_READ_DECODER[n], [this, n] { OnReadDecoder(n); });
    if (CI2CBus* bus = Ctx().Bus()) {
        // Both masks must agree with the member initializers: read decoder 0, and only write flag
        // 0 set.
        bus->SetReadChannelMask(1);
        bus->SetWriteChannelMask(1);
    }
}

CSelectDecoderDlg::~CSelectDecoderDlg()
{
    Destroy();
}

bool CSelectDecoderDlg::CreateModeless()
{
    Create();
    if (!IsCreated())
        return false;
    Window()->show();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->AddWindow(QString::fromUtf8(kTitle), Window(), m_windowId);
    return true;
}

bool CSelectDecoderDlg::Destroy()
{
    if (!IsCreated())
        return false;
    DestroyWindow();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->RemoveWindow(m_windowId);
    // Reset only after RemoveWindow, which needs the old id.
    m_windowId = -1;
    return true;
}

void CSelectDecoderDlg::Hide()
{
    if (QDialog* window = Window())
        window->hide();
}

bool CSelectDecoderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CI2CBus* bus = Ctx().Bus()) {
        bus->SetReadChannelMask(Bit(m_readDecoder));
        // Flags 1, 0, 1, 0 give 1 | 4 = 5.
        DWORD mask = 0;
        for (int n = 0; n < kDecoders; ++n)
            mask |= m_writeEnable[static_cast<std::size_t>(n)] != 0 ? Bit(n) : 0;
        bus->SetWriteChannelMask(mask);
    }
    return true;
}

void CSelectDecoderDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_SELECT_READ_DECODER[0], m_readDecoder);
    for (int n = 0; n < kDecoders; ++n) {
        int& state = m_writeEnable[static_cast<std::size_t>(n)];
        // The button's text carries the state, so any other text reads back as disabled.
        if (pDX->m_bSaveAndValidate)
            state = GetDlgItemText(IDC_SELECT_WRITE_ENABLE[n]) == kEnabledText ? 1 : 0;
        else
            SetDlgItemText(IDC_SELECT_WRITE_ENABLE[n], state != 0 ? kEnabledText : kDisabledText);
    }
}

void CSelectDecoderDlg::OnWriteEnable(int decoder)
{
    int& state = m_writeEnable[static_cast<std::size_t>(decoder)];
    state = state != 0 ? 0 : 1;
    SetDlgItemText(IDC_SELECT_WRITE_ENABLE[decoder], state != 0 ? kEnabledText : kDisabledText);
    if (CI2CBus* bus = Ctx().Bus()) {
        // The other decoders' bits come from the bus, not from the flags: with mask 5, enabling
        // decoder 1 gives 7.
        const DWORD others = bus->GetWriteChannelMask() & ~Bit(decoder);
        bus->SetWriteChannelMask(others | (state != 0 ? Bit(decoder) : 0));
    }
}

void CSelectDecoderDlg::OnReadDecoder(int decoder)
{
    m_readDecoder = decoder;
    if (CI2CBus* bus = Ctx().Bus())
        bus->SetReadChannelMask(Bit(decoder));
}
