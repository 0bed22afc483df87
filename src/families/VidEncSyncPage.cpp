/*
 * Pairs the synchronization controls with field numbers and input limits, and leaves their
 * handling to the base page.
 */
#include "families/VidEncSyncPage.h"

#include "res/EncoderIds.h"

namespace {

// The rows are not in field order: 65 comes first and 58 fifth, so a row's position says nothing
// about its field.
const CVidEncBinding kVidEncSyncBindings[] = {
    {IDC_SY_V_TRIGGER, VidEncControl::Number, 65, IDC_SY_V_TRIGGER_SPIN, 0, 31, 2},
    {IDC_SY_FIRST_LINE, VidEncControl::Number, 60, IDC_SY_FIRST_LINE_SPIN, 0, 511, 3},
    {IDC_SY_LAST_LINE, VidEncControl::Number, 61, IDC_SY_LAST_LINE_SPIN, 0, 511, 3},
    {IDC_SY_V_BLANK_MODE, VidEncControl::Combo, 62, 0, 0, 0, 0, -1},
    {IDC_SY_H_TRIGGER, VidEncControl::Number, 58, IDC_SY_H_TRIGGER_SPIN, 0, 2047, 4},
    {IDC_SY_HALF_LINES, VidEncControl::Number, 59, IDC_SY_HALF_LINES_SPIN, 0, 1023, 4},
    {IDC_SY_BLANK_SHAPING, VidEncControl::Check, 64},
    {IDC_SY_ACTIVE_VIDEO_MODE, VidEncControl::Combo, 63, 0, 0, 0, 0, -1},
};

} // namespace

CVidEncSyncPage::CVidEncSyncPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidEncPage(IDD_VIDENC_SYNC, device, pageIndex, sheet, kVidEncSyncBindings)
{
}

std::span<const CVidEncBinding> CVidEncSyncPage::Table()
{
    // The base constructor gets this same array, so both see one table.
    return kVidEncSyncBindings;
}
