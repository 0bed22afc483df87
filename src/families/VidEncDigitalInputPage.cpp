/*
 * Supplies the binding table and the constructor of a page whose behaviour comes from CVidEncPage,
 * which walks the table to fill, check and store the controls.
 */
#include "families/VidEncDigitalInputPage.h"

#include "res/EncoderIds.h"

namespace {

// Combo boxes start at -1, no selection, until the fields are read. The latching mode row keeps
// the default field of -1, so no field is read or written for it. A limit of 3 characters fits the
// largest gain, 511.
const CVidEncBinding kVidEncDigitalInputBindings[] = {
    {IDC_DI_SAMPLING_RATE, VidEncControl::Combo, 1, 0, 0, 0, 0, -1},
    {IDC_DI_INPUT_FORMAT, VidEncControl::Combo, 3, 0, 0, 0, 0, -1},
    {IDC_DI_INPUT_PORT, VidEncControl::Combo, 4, 0, 0, 0, 0, -1},
    {IDC_DI_LATCHING_MODE, VidEncControl::Text},
    {IDC_DI_Y_GAIN, VidEncControl::Number, 9, IDC_DI_Y_GAIN_SPIN, 0, 511, 3},
    {IDC_DI_CR_GAIN, VidEncControl::Number, 6, IDC_DI_CR_GAIN_SPIN, 0, 511, 3},
    {IDC_DI_CB_GAIN, VidEncControl::Number, 7, IDC_DI_CB_GAIN_SPIN, 0, 511, 3},
    {IDC_DI_FIELD_RATE, VidEncControl::Combo, 2, 0, 0, 0, 0, -1},
    {IDC_DI_Y_FORMAT, VidEncControl::Combo, 8, 0, 0, 0, 0, -1},
    {IDC_DI_CRCB_FORMAT, VidEncControl::Combo, 5, 0, 0, 0, 0, -1},
    {IDC_DI_NEWLINE_DELAY, VidEncControl::Number, 16, IDC_DI_NEWLINE_DELAY_SPIN, 0, 255, 3},
    {IDC_DI_FV_DETECT, VidEncControl::Combo, 13, 0, 0, 0, 0, -1},
    {IDC_DI_PAL, VidEncControl::Check, 0},
    {IDC_DI_GENLOCK, VidEncControl::Check, 10},
    {IDC_DI_FREE_RUN, VidEncControl::Check, 11},
    {IDC_DI_PATTERN, VidEncControl::Check, 12},
    {IDC_DI_IGNORE_PROT, VidEncControl::Check, 14},
    {IDC_DI_PHASE_INVERSION, VidEncControl::Check, 15},
};

} // namespace

// The base class keeps a view of the table, not a copy; static storage keeps it valid.
CVidEncDigitalInputPage::CVidEncDigitalInputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidEncPage(IDD_VIDENC_DIGITAL_INPUT, device, pageIndex, sheet, kVidEncDigitalInputBindings)
{
}

std::span<const CVidEncBinding> CVidEncDigitalInputPage::Table()
{
    return kVidEncDigitalInputBindings;
}
