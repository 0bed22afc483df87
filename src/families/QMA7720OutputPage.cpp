/*
 * Carries the output settings between controls, members and bit fields: UpdateControls loads the
 * members, DoDataExchange exchanges them with the dialog, and UpdateFields stores them. Two
 * settings are inverted on the way, the output order on the DVB board and power down on both
 * boards, so the two Update methods must stay mirror images.
 */
#include "families/QMA7720OutputPage.h"

#include "common/DataExchange.h"
#include "families/QMA7720Fields.h"
#include "res/QMA7720Ids.h"

namespace {
const char* const kActiveHigh = "ACTIVE HIGH";
const char* const kActiveLow = "ACTIVE LOW";
const char* const kInverted = "INVERTED";
const char* const kNotInverted = "NOT INVERTED";
} // namespace

using namespace QMA7720Field;

CQMA7720OutputPage::CQMA7720OutputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMA7720Page(IDD_QMA7720_OUTPUT, device, pageIndex, sheet)
{
    BindSpinBox(IDC_OUT_HSYNC_START_SPIN, IDC_OUT_HSYNC_START);
    BindSpinBox(IDC_OUT_HSYNC_WIDTH_SPIN, IDC_OUT_HSYNC_WIDTH);
    BindToggle(IDC_OUT_HSYNC_POLARITY, &m_hsyncPolarity, kActiveHigh, kActiveLow);
    BindToggle(IDC_OUT_VSYNC_POLARITY, &m_vsyncPolarity, kInverted, kNotInverted);
}

bool CQMA7720OutputPage::OnInitDialog()
{
    SetSpinRange(IDC_OUT_HSYNC_START_SPIN, 0, 255, IDC_OUT_HSYNC_START, 3);
    SetSpinRange(IDC_OUT_HSYNC_WIDTH_SPIN, 0, 255, IDC_OUT_HSYNC_WIDTH, 3);
    // Only the button is disabled; m_format is still read and written on this board.
    if (IsDvbBoard())
        EnableControl(false, IDC_OUT_FORMAT_422);
    return CMyPage::OnInitDialog();
}

void CQMA7720OutputPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_SpinPos(this, pDX, IDC_OUT_HSYNC_START_SPIN, &m_hsyncStart);
    DDX_SpinPos(this, pDX, IDC_OUT_HSYNC_WIDTH_SPIN, &m_hsyncWidth);
    DDX_Radio(pDX, IDC_OUT_FORMAT_444, m_format);
    DDX_Radio(pDX, IDC_OUT_ORDER_CRCB, m_order);
    DDX_ToggleText(this, pDX, IDC_OUT_HSYNC_POLARITY, &m_hsyncPolarity, kActiveHigh, kActiveLow);
    DDX_ToggleText(this, pDX, IDC_OUT_VSYNC_POLARITY, &m_vsyncPolarity, kInverted, kNotInverted);
    DDX_Check(pDX, IDC_OUT_POWER_DOWN, m_powerDown);
}

void CQMA7720OutputPage::UpdateControls()
{
    m_hsyncStart = Field(kHsyncOutStart);
    m_hsyncWidth = Field(kHsyncOutWidth);
    m_format = static_cast<int>(Field(kOutputFormat));
    const int order = static_cast<int>(Field(kOutputOrder));
    // Field value 1 becomes button 0 on the DVB board and button 1 on the other. 1 - x undoes
    // itself, so UpdateFields uses the same expression.
    m_order = IsDvbBoard() ? 1 - order : order;
    m_hsyncPolarity = Field(kHsyncOutPolarity) != 0;
    m_vsyncPolarity = Field(kVsyncOutPolarity) != 0;
    // The field is 1 when powered up, while the box is checked for power down.
    m_powerDown = Field(kPoweredUp) == 0 ? 1 : 0;
}

void CQMA7720OutputPage::UpdateFields()
{
    SetFieldValue(kHsyncOutStart, m_hsyncStart);
    SetFieldValue(kHsyncOutWidth, m_hsyncWidth);
    if (m_format >= 0)
        SetFieldValue(kOutputFormat, static_cast<DWORD>(m_format));
    // The test must come before the inversion: with no button selected, 1 - (-1) would give 2.
    if (m_order >= 0)
        SetFieldValue(kOutputOrder, static_cast<DWORD>(IsDvbBoard() ? 1 - m_order : m_order));
    SetFieldValue(kHsyncOutPolarity, m_hsyncPolarity ? 1 : 0);
    SetFieldValue(kVsyncOutPolarity, m_vsyncPolarity ? 1 : 0);
    SetFieldValue(kPoweredUp, m_powerDown ? 0 : 1);
}
