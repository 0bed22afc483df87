/*
 * Gives the base page a table of status controls and their field numbers; every row is of the
 * StatusText kind, so none carries limits or a spin control.
 */
#include "families/VidEncStatusPage.h"

#include "res/EncoderIds.h"

namespace {

const CVidEncBinding kVidEncStatusBindings[] = {
    {IDC_ST_DEVICE_ID, VidEncControl::StatusText, 66},
    {IDC_ST_REVISION_ID, VidEncControl::StatusText, 72},
    {IDC_ST_FIELD_SEQUENCE, VidEncControl::StatusText, 71},
    {IDC_ST_SVIDEO, VidEncControl::StatusText, 67},
    {IDC_ST_COMPOSITE, VidEncControl::StatusText, 68},
    {IDC_ST_CC_EVEN, VidEncControl::StatusText, 69},
    {IDC_ST_CC_ODD, VidEncControl::StatusText, 70},
};

} // namespace

CVidEncStatusPage::CVidEncStatusPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidEncPage(IDD_VIDENC_STATUS, device, pageIndex, sheet, kVidEncStatusBindings)
{
}

std::span<const CVidEncBinding> CVidEncStatusPage::Table()
{
    // The span refers to the static array, which outlives the page.
    return kVidEncStatusBindings;
}
