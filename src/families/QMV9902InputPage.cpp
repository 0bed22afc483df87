/*
 * Binds the input page's controls to chip fields through a table that the base class moves, checks
 * and writes. The class itself adds only the format read-out, which needs words instead of a
 * number: UpdateControls turns the field into m_formatText and DoDataExchange puts that text on
 * the page. This read-out and the last two table rows depend on the revision that GetRomVersion
 * returns.
 */
#include "families/QMV9902InputPage.h"

#include "common/DataExchange.h"
#include "device/DataXfer.h"
#include "device/Device.h"
#include "families/QMV9902.h"
#include "res/DacIds.h"

namespace {

constexpr int kFormatField = 162;
constexpr int kRevisionWithReadOuts = 4;

// The zeros in the last two rows fill spin, min, max and chars, so that the revision limit lands
// in minRevision.
const CFieldBinding kQmv9902InputBindings[] = {
    {CBindKind::Combo, IDC_IN_FORMAT, 45},
    {CBindKind::Radio, IDC_IN_SYNC_SEPARATE, 143},
    {CBindKind::Radio, IDC_IN_FID_EXT, 158},
    {CBindKind::Toggle, IDC_IN_HS_POL, 138},
    {CBindKind::Toggle, IDC_IN_VS_POL, 139},
    {CBindKind::Toggle, IDC_IN_FID_POL, 140},
    {CBindKind::SpinEdit, IDC_IN_HS_DELAY, 136, IDC_IN_HS_DELAY_SPIN, 0, 8191, 4},
    {CBindKind::SpinEdit, IDC_IN_VS_DELAY, 137, IDC_IN_VS_DELAY_SPIN, 0, 2047, 4},
    {CBindKind::Radio, IDC_IN_SLAVE, 9},
    {CBindKind::Radio, IDC_IN_FSADJ1, 49},
    {CBindKind::Check, IDC_IN_DLL_VESA, 15},
    {CBindKind::Check, IDC_IN_DLL_2X, 14},
    {CBindKind::Radio, IDC_IN_DLL_HIGH, 12},
    {CBindKind::Check, IDC_IN_DAC_POWER_DOWN, 11},
    {CBindKind::Check, IDC_IN_CHIP_POWER_DOWN, 10},
    {CBindKind::Check, IDC_IN_BYPASS_FIR12, 48},
    {CBindKind::Check, IDC_IN_BYPASS_FIR345, 47},
    {CBindKind::ReadOnly, IDC_IN_PIXEL_COUNT, 159},
    {CBindKind::ReadOnly, IDC_IN_LINE_COUNT, 160},
    {CBindKind::ReadOnly, IDC_IN_HS_HIGH, 166, 0, 0, 0, 0, kRevisionWithReadOuts},
    {CBindKind::ReadOnly, IDC_IN_VS_HIGH, 167, 0, 0, 0, 0, kRevisionWithReadOuts},
};

// Shown only for revision-4 parts and later.
constexpr int kRevision4Controls[] = {IDC_IN_FORMAT_OUT,    IDC_IN_HS_HIGH,       IDC_IN_VS_HIGH,
                                      IDC_IN_FORMAT_LABEL, IDC_IN_HS_HIGH_LABEL, IDC_IN_VS_HIGH_LABEL};

} // namespace

CQMV9902InputPage::CQMV9902InputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMV9902TablePage(IDD_QMV9902_INPUT, device, pageIndex, sheet, kQmv9902InputBindings)
{
    OnClicked(IDC_IN_RESET, [this] { OnReset(); });
}

void CQMV9902InputPage::UpdateControls()
{
    CQMV9902TablePage::UpdateControls();
    // Below revision 4 the field is not read and m_formatText stays empty.
    if (m_device->GetRomVersion() >= kRevisionWithReadOuts)
        m_formatText = m_bank0->GetField(kFormatField) ? "Interlaced" : "Progressive";
}

int CQMV9902InputPage::OnReset()
{
    return CQMV9902::SoftwareReset(*m_device, kResetMs);
}

bool CQMV9902InputPage::OnInitDialog()
{
    // HasReadOut applies the same limit to the two table rows, so hiding and filling must change
    // together.
    if (m_device->GetRomVersion() < kRevisionWithReadOuts)
        for (int id : kRevision4Controls)
            ShowControl(0, id);
    return CQMV9902TablePage::OnInitDialog();
}

void CQMV9902InputPage::DoDataExchange(CDataExchange* pDX)
{
    CQMV9902TablePage::DoDataExchange(pDX);
    // The text goes to the page only, so a save leaves m_formatText as UpdateControls set it.
    if (!pDX->m_bSaveAndValidate)
        DDX_Text(pDX, IDC_IN_FORMAT_OUT, m_formatText);
}
