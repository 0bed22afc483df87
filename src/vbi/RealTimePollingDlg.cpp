/*
 * Decides which of three polling features the installed chips allow, and runs the dialog that
 * switches the first two on and off. The chip numbers found through the device manager form one
 * row of four, and a feature is available when its table holds exactly that row. What was
 * requested is kept apart from what is active: a feature becomes active when it is requested and
 * its row is found. The third feature has no button here and is switched through EnablePolling
 * alone. The access mode is read from the view when the dialog opens and handed back on OK.
 */
#include "vbi/RealTimePollingDlg.h"

#include "common/DataExchange.h"
#include "device/DeviceManager.h"
#include "res/VbiIds.h"
#include "shell/LumbraView.h"

#include <vector>

namespace {

// One row: the chip numbers of the video decoder, video encoder, QMD8804 and
// video DAC, 0 for a family without a device.
using CChipRow = std::array<DWORD, 4>;
// The order must match the columns of CChipRow, since one index addresses both when the installed
// chips are looked up.
constexpr DWORD kFamilies[4] = {kFamilyVidDec, kFamilyVidEnc, kFamilyQMD8804, kFamilyQMV9902};
constexpr DWORD kDecoderChips = 11;
// The QME1205 encoder is chip 3; 1 and 2 are the external encoder modules.
constexpr DWORD kAllEncoders[] = {3, 1, 2};
constexpr DWORD kQme1205Only[] = {3};

// Adds two rows per encoder, without and then with the DAC, so a list of three encoders gives six
// rows. N is deduced from the array, which lets lists of different length share this code.
template <std::size_t N>
void AddRows(std::vector<CChipRow>& rows, DWORD decoder, DWORD qmd8804, const DWORD (&encoders)[N])
{
    for (DWORD encoder : encoders)
        for (DWORD dac = 0; dac <= 1; ++dac)
            rows.push_back({decoder, encoder, qmd8804, dac});
}

// Every decoder, then the QMD8804, each with every encoder of the list.
template <std::size_t N>
std::vector<CChipRow> DecoderRowsWith(const DWORD (&encoders)[N])
{
    std::vector<CChipRow> rows;
    for (DWORD decoder = 1; decoder <= kDecoderChips; ++decoder)
        AddRows(rows, decoder, 0, encoders);
    AddRows(rows, 0, 1, encoders);
    return rows;
}

// Unlike the other tables, this one also accepts a decoder with no other chip, and it has no row
// for the QMD8804. Each decoder gives 1 + 6 rows, 77 in all.
std::vector<CChipRow> CaptureRows()
{
    std::vector<CChipRow> rows;
    for (DWORD decoder = 1; decoder <= kDecoderChips; ++decoder) {
        rows.push_back({decoder, 0, 0, 0});
        AddRows(rows, decoder, 0, kAllEncoders);
    }
    return rows;
}

// Expects n from 1 to 3 and does not check it, so callers test the range first. The tables are
// built once, on the first call.
const std::vector<CChipRow>& FeatureTable(int n)
{
    static const std::vector<CChipRow> tables[CRealTimePollingDlg::kFeatureCount] = {
        DecoderRowsWith(kAllEncoders), DecoderRowsWith(kQme1205Only), CaptureRows()};
    return tables[n - 1];
}

constexpr int kButtons[2] = {IDC_POLL_STANDARD_BUTTON, IDC_POLL_LINE_COUNT_BUTTON};
constexpr DWORD kFourChannelDecoder = 11;

const char* ButtonText(bool on)
{
    return on ? "ENABLED" : "DISABLED";
}

} // namespace

CRealTimePollingDlg::CRealTimePollingDlg(CDeviceManager* manager, QWidget* parent)
    : CDialog(IDD_REAL_TIME_POLLING, parent), m_manager(manager)
{
}

// A manager given to the dialog takes precedence over the view's. The result is null when there is
// neither, so callers must test it.
CDeviceManager* CRealTimePollingDlg::Manager() const
{
    if (m_manager != nullptr)
        return m_manager;
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr ? view->GetDeviceManager() : nullptr;
}

bool CRealTimePollingDlg::IsPollingEnabled(int n) const
{
    return n >= 1 && n <= kFeatureCount && m_active[static_cast<std::size_t>(n - 1)];
}

bool CRealTimePollingDlg::IsAnyPollingEnabled() const
{
    return IsPollingEnabled(1) || IsPollingEnabled(2) || IsPollingEnabled(3);
}

// For features 1 and 2 the request is remembered even if the chips do not allow it, and
// OnInitDialog tests it again. Switching off skips the chip lookup, which leaves m_matchedRow as
// it was.
void CRealTimePollingDlg::EnablePolling(int n, bool on)
{
    if (n < 1 || n > kFeatureCount)
        return;
    if (n <= 2)
        m_requested[static_cast<std::size_t>(n - 1)] = on;
    m_active[static_cast<std::size_t>(n - 1)] = on && IsFeatureAvailable(n);
}

// Looks the chips up afresh on each call and overwrites m_familyPresent and m_matchedRow, which
// therefore describe the last feature asked about. For example, decoder 2 with encoder 1 and the
// DAC gives {2, 1, 0, 1}, which is row 9 of the first table: six rows for decoder 1, two for
// encoder 3, then the second row of encoder 1.
bool CRealTimePollingDlg::IsFeatureAvailable(int n)
{
    CChipRow chips{};
    CDeviceManager* manager = Manager();
    for (std::size_t k = 0; k < 4; ++k) {
        DWORD slot = 0;
        m_familyPresent[k] = manager != nullptr && manager->FindFamily(kFamilies[k], &slot);
        if (m_familyPresent[k])
            if (CDevice* device = manager->GetDevice(slot))
                chips[k] = device->GetChipNumber();
    }
    // Reset before the range check, so a bad n or a failed search leaves -1 and not an earlier
    // match.
    m_matchedRow = -1;
    if (n < 1 || n > kFeatureCount)
        return false;
    const std::vector<CChipRow>& table = FeatureTable(n);
    for (std::size_t row = 0; row < table.size(); ++row)
        if (table[row] == chips) {
            m_matchedRow = static_cast<int>(row);
            return true;
        }
    return false;
}

int CRealTimePollingDlg::GetJobSlotCount(int n)
{
    return n == 1 || n == 3 ? 1 : n == 2 ? 2 : 0;
}

bool CRealTimePollingDlg::OnInitDialog()
{
    CDeviceManager* manager = Manager();
    DWORD slot = 0;
    const bool fourChannel = manager != nullptr && manager->FindFamily(kFamilyVidDec, &slot) &&
                             manager->GetDevice(slot) != nullptr &&
                             manager->GetDevice(slot)->GetChipNumber() == kFourChannelDecoder;
    for (int id : {IDC_POLL_ACCESS_GROUP, IDC_POLL_DIRECT_ACCESS, IDC_POLL_INDIRECT_ACCESS})
        ShowDlgItem(id, fourChannel);
    // The mode has to be fetched before UpdateData(false), which copies the members into the
    // controls.
    if (CLumbraView* view = CLumbraView::Get())
        m_accessMode = view->GetPollAccessMode();
    UpdateData(false);
    for (int n = 1; n <= 2; ++n) {
        const bool available = IsFeatureAvailable(n);
        // Set before ShowFeature, which takes the button's text from the active state.
        m_active[static_cast<std::size_t>(n - 1)] = m_requested[static_cast<std::size_t>(n - 1)] && available;
        ShowFeature(n, available);
    }
    OnClicked(IDC_POLL_STANDARD_BUTTON, [this] { Toggle(1); });
    OnClicked(IDC_POLL_LINE_COUNT_BUTTON, [this] { Toggle(2); });
    OnClicked(IDC_POLL_ENABLE_ALL, [this] { SetAll(true); });
    OnClicked(IDC_POLL_DISABLE_ALL, [this] { SetAll(false); });
    return CDialog::OnInitDialog();
}

void CRealTimePollingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_POLL_STANDARD_DEVICE, m_standardDevice);
    DDX_CBIndex(pDX, IDC_POLL_LINE_COUNT_DEVICE, m_lineCountDevice);
    DDX_Radio(pDX, IDC_POLL_DIRECT_ACCESS, m_accessMode);
}

void CRealTimePollingDlg::ShowFeature(int n, bool enableButton)
{
    SetDlgItemText(kButtons[n - 1], ButtonText(IsPollingEnabled(n)));
    EnableDlgItem(kButtons[n - 1], enableButton);
}

// Flips the request, not the active state: if the chips no longer match, the request turns on
// while the button still reads DISABLED.
void CRealTimePollingDlg::Toggle(int n)
{
    const std::size_t i = static_cast<std::size_t>(n - 1);
    m_requested[i] = !m_requested[i];
    m_active[i] = m_requested[i] && IsFeatureAvailable(n);
    SetDlgItemText(kButtons[i], ButtonText(m_active[i]));
}

void CRealTimePollingDlg::SetAll(bool on)
{
    for (int n = 1; n <= 2; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const bool available = IsFeatureAvailable(n);
        // A feature that the chips do not allow keeps its earlier request, and just its button is
        // disabled.
        if (available) {
            m_requested[i] = on;
            m_active[i] = on;
            SetDlgItemText(kButtons[i], ButtonText(on));
        }
        EnableDlgItem(kButtons[i], available);
    }
}

void CRealTimePollingDlg::OnOK()
{
    CDialog::OnOK();
    // The base class may leave the dialog open, and the view's access mode must then stay
    // unchanged.
    if (!HasEnded())
        return;
    if (CLumbraView* view = CLumbraView::Get())
        view->SetPollAccessMode(m_accessMode);
}
