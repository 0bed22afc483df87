/*
 * Carries the clamp settings between the dialog's controls, the page's members and the chip's bit
 * fields. UpdateControls fills the members from the fields, and UpdateFields writes them back.
 * DoDataExchange moves them between members and controls, in the direction pDX gives. The members
 * are the only link between the two sides, so a new setting needs a line in all three methods.
 */
#include "families/QMA7720ClampPage.h"

#include "common/DataExchange.h"
#include "families/QMA7720Fields.h"
#include "res/QMA7720Ids.h"

namespace {
// Index c is red, green, blue in these tables, the same order as the field numbers, so one index
// serves both the control and its field.
constexpr int kCoarseIds[3] = {IDC_CLAMP_COARSE_R, IDC_CLAMP_COARSE_G, IDC_CLAMP_COARSE_B};
constexpr int kFineIds[3] = {IDC_CLAMP_FINE_R, IDC_CLAMP_FINE_G, IDC_CLAMP_FINE_B};
constexpr int kLevelIds[3] = {IDC_CLAMP_LEVEL_R, IDC_CLAMP_LEVEL_G, IDC_CLAMP_LEVEL_B};
const char* const kMiddle = "MIDDLE";
const char* const kBottom = "BOTTOM";
const char* const kExternal = "EXTERNAL";
const char* const kInternal = "INTERNAL";
} // namespace

using namespace QMA7720Field;

CQMA7720ClampPage::CQMA7720ClampPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMA7720Page(IDD_QMA7720_CLAMP, device, pageIndex, sheet)
{
    for (int c = 0; c < 3; ++c)
        BindToggle(kLevelIds[c], &m_level[c], kMiddle, kBottom);
    BindToggle(IDC_CLAMP_SOURCE, &m_source, kExternal, kInternal);
    BindSpinBox(IDC_CLAMP_START_SPIN, IDC_CLAMP_START);
    BindSpinBox(IDC_CLAMP_WIDTH_SPIN, IDC_CLAMP_WIDTH);
}

bool CQMA7720ClampPage::OnInitDialog()
{
    SetSpinRange(IDC_CLAMP_START_SPIN, 0, 255, IDC_CLAMP_START, 3);
    SetSpinRange(IDC_CLAMP_WIDTH_SPIN, 0, 255, IDC_CLAMP_WIDTH, 3);
    return CMyPage::OnInitDialog();
}

void CQMA7720ClampPage::DoDataExchange(CDataExchange* pDX)
{
    for (int c = 0; c < 3; ++c) {
        DDX_Check(pDX, kCoarseIds[c], m_coarse[c]);
        DDX_Check(pDX, kFineIds[c], m_fine[c]);
        DDX_ToggleText(this, pDX, kLevelIds[c], &m_level[c], kMiddle, kBottom);
    }
    DDX_ToggleText(this, pDX, IDC_CLAMP_SOURCE, &m_source, kExternal, kInternal);
    DDX_Radio(pDX, IDC_CLAMP_POL_HIGH, m_polarity);
    DDX_CBIndex(pDX, IDC_CLAMP_CHARGE_PUMP, m_chargePump);
    DDX_Radio(pDX, IDC_CLAMP_PLACE_TRAILING, m_placement);
    DDX_SpinPos(this, pDX, IDC_CLAMP_START_SPIN, &m_start);
    DDX_SpinPos(this, pDX, IDC_CLAMP_WIDTH_SPIN, &m_width);
}

void CQMA7720ClampPage::UpdateControls()
{
    // The three channels' fields are consecutive: kClampLevel + 2 is field 26, blue.
    for (DWORD c = 0; c < 3; ++c) {
        m_coarse[c] = static_cast<int>(Field(kCoarseClamp + c));
        m_fine[c] = static_cast<int>(Field(kFineClamp + c));
        m_level[c] = Field(kClampLevel + c) != 0;
    }
    m_source = Field(kClampSource) != 0;
    m_polarity = static_cast<int>(Field(kClampPolarity));
    m_chargePump = static_cast<int>(Field(kClampChargePump));
    m_placement = static_cast<int>(Field(kClampPlacement));
    m_start = Field(kClampStart);
    m_width = Field(kClampWidth);
}

void CQMA7720ClampPage::UpdateFields()
{
    for (DWORD c = 0; c < 3; ++c) {
        SetFieldValue(kCoarseClamp + c, m_coarse[c] ? 1 : 0);
        SetFieldValue(kFineClamp + c, m_fine[c] ? 1 : 0);
        SetFieldValue(kClampLevel + c, m_level[c] ? 1 : 0);
    }
    SetFieldValue(kClampSource, m_source ? 1 : 0);
    // A negative index means that no button or list entry is selected. The field then keeps its
    // value; cast to DWORD, -1 would become 0xFFFFFFFF.
    if (m_polarity >= 0)
        SetFieldValue(kClampPolarity, static_cast<DWORD>(m_polarity));
    if (m_chargePump >= 0)
        SetFieldValue(kClampChargePump, static_cast<DWORD>(m_chargePump));
    if (m_placement >= 0)
        SetFieldValue(kClampPlacement, static_cast<DWORD>(m_placement));
    SetFieldValue(kClampStart, m_start);
    SetFieldValue(kClampWidth, m_width);
}
