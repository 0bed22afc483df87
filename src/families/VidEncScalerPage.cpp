/*
 * Lists which control of the scaler and caption page goes with which field number and limits, and
 * hands that list to the base page; the class adds no behaviour of its own.
 */
#include "families/VidEncScalerPage.h"

#include "res/EncoderIds.h"

namespace {

// The two caption strings carry -1 where the other rows have a field number. In the number rows
// the digit count fits the upper limit: 1022 goes with 4, 255 with 3.
const CVidEncBinding kVidEncScalerBindings[] = {
    {IDC_SC_V_MODE, VidEncControl::Combo, 29, 0, 0, 0, 0, -1},
    {IDC_SC_SRC_LINES, VidEncControl::Number, 30, IDC_SC_SRC_LINES_SPIN, 0, 1022, 4},
    {IDC_SC_DST_LINES, VidEncControl::Number, 31, IDC_SC_DST_LINES_SPIN, 0, 1022, 4},
    {IDC_SC_V_RATIO, VidEncControl::Number, 32, 0, 0, 65535, 5},
    {IDC_SC_V_OFFSET, VidEncControl::Number, 33, IDC_SC_V_OFFSET_SPIN, 0, 255, 3},
    {IDC_SC_H_MODE, VidEncControl::Combo, 34, 0, 0, 0, 0, -1},
    {IDC_SC_SRC_PIXELS, VidEncControl::Number, 35, IDC_SC_SRC_PIXELS_SPIN, 0, 1022, 4},
    {IDC_SC_DST_PIXELS, VidEncControl::Number, 36, IDC_SC_DST_PIXELS_SPIN, 0, 1022, 4},
    {IDC_SC_H_RATIO, VidEncControl::Number, 37, 0, 0, 65535, 5},
    {IDC_SC_H_OFFSET, VidEncControl::Number, 38, IDC_SC_H_OFFSET_SPIN, 0, 255, 3},
    {IDC_SC_FIELD_SWAP, VidEncControl::Check, 39},
    {IDC_SC_LINE_SELECT, VidEncControl::Number, 40, 0, 0, 31, 2, 17},
    {IDC_SC_LINE21_MODE, VidEncControl::Combo, 41, 0, 0, 0, 0, -1},
    {IDC_SC_ODD_CC, VidEncControl::Text, -1, 0, 0, 0, 100},
    {IDC_SC_EVEN_CC, VidEncControl::Text, -1, 0, 0, 0, 100},
};

} // namespace

CVidEncScalerPage::CVidEncScalerPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidEncPage(IDD_VIDENC_SCALER, device, pageIndex, sheet, kVidEncScalerBindings)
{
}

std::span<const CVidEncBinding> CVidEncScalerPage::Table()
{
    // The span is a view of the static array, so it stays valid after the page is gone.
    return kVidEncScalerBindings;
}
