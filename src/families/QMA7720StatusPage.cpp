/*
 * Shows eight status bits and a revision number as text. UpdateControls copies the fields into
 * members, and DoDataExchange turns those members into text, so an exchange that runs before it
 * shows the zeros they start with.
 */
#include "families/QMA7720StatusPage.h"

#include "common/DataExchange.h"
#include "families/QMA7720Fields.h"
#include "res/QMA7720Ids.h"

#include <cstdio>

namespace {

// Fields 48 to 55 in order: the box and its texts for 1 and 0.
struct CStatusText {
    int id;
    const char* set;
    const char* clear;
};
// Row i describes field kStatusFirst + i, so a row that moves puts its words beside the wrong bit,
// and the table needs at least kStatusBits rows.
constexpr CStatusText kTexts[] = {
    {IDC_STATUS_HSYNC_DETECTED, "DETECTED", "NOT DETECTED"},
    {IDC_STATUS_HSYNC_POLARITY, "ACTIVE HIGH", "ACTIVE LOW"},
    {IDC_STATUS_HSYNC_SOURCE, "FROM SOG", "FROM HSYNC"},
    {IDC_STATUS_VSYNC_DETECTED, "DETECTED", "NOT DETECTED"},
    {IDC_STATUS_VSYNC_POLARITY, "ACTIVE HIGH", "ACTIVE LOW"},
    {IDC_STATUS_VSYNC_SOURCE, "FROM SYNC SEP", "FROM VSYNC"},
    {IDC_STATUS_SOG_DETECTED, "DETECTED", "NOT DETECTED"},
    {IDC_STATUS_COAST_POLARITY, "ACTIVE HIGH", "ACTIVE LOW"},
};

} // namespace

using namespace QMA7720Field;

CQMA7720StatusPage::CQMA7720StatusPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMA7720Page(IDD_QMA7720_STATUS, device, pageIndex, sheet)
{
}

void CQMA7720StatusPage::UpdateFields() {}

void CQMA7720StatusPage::UpdateControls()
{
    for (int i = 0; i < kStatusBits; ++i)
        m_status[i] = Field(kStatusFirst + static_cast<DWORD>(i));
    m_revision = Field(kRevision);
}

// The texts only ever show what the chip said.
void CQMA7720StatusPage::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate)
        return;
    for (int i = 0; i < kStatusBits; ++i)
        SetControlText(m_status[i] ? kTexts[i].set : kTexts[i].clear, kTexts[i].id);
    char revision[16];
    // Pads to two upper-case hex digits, so revision 5 is shown as 05.
    std::snprintf(revision, sizeof revision, "%2.2X", m_revision);
    SetControlText(revision, IDC_STATUS_REVISION);
}
