// The decoder chips' own windows: the four-channel decoder's selection.
#include "res/ChipIds.h"
#include "res/Templates.h"

namespace {

// Two framed rows, one column per decoder: the write toggles above the
// read radios that name the columns.
CDialogTemplate SelectDecoderTemplate()
{
    // The control list starts empty, so that the loops below can append one control per decoder.
    // Each box goes in before the controls that name it in .group.
    CDialogTemplate select{IDD_SELECT_DECODER, "QMD2290: Select Video Decoder", {}};
    select.controls.push_back({.id = IDC_SELECT_WRITE_GROUP,
                               .kind = CtlKind::GroupBox,
                               .caption = "QMD2290 I2C Write Enable(s)",
                               .row = 0});
    select.controls.push_back(
        {.id = IDC_SELECT_READ_GROUP, .kind = CtlKind::GroupBox, .caption = "QMD2290 I2C Read Enable", .row = 1});
    // n picks the id: n = 0 gives 2489 with the caption Enabled, n = 3 gives 2492 with Disabled.
    // Row 0 here counts inside the box, not in the window.
    for (int n = 0; n < kSelectDecoderCount; ++n)
        select.controls.push_back({.id = IDC_SELECT_WRITE_ENABLE[n],
                                   .kind = CtlKind::PushButton,
                                   .caption = n == 0 ? "Enabled" : "Disabled",
                                   .row = 0,
                                   .group = IDC_SELECT_WRITE_GROUP});
    // kGroup on the first radio alone makes the four one set. Captions run from Decoder 1 (id
    // 2484) to Decoder 4 (id 2487).
    for (int n = 0; n < kSelectDecoderCount; ++n)
        select.controls.push_back({.id = IDC_SELECT_READ_DECODER[n],
                                   .kind = CtlKind::Radio,
                                   .caption = "Decoder " + std::to_string(n + 1),
                                   .flags = n == 0 ? unsigned{kGroup} : 0u,
                                   .row = 0,
                                   .group = IDC_SELECT_READ_GROUP});
    return select;
}

} // namespace

const std::vector<CDialogTemplate>& ChipDialogTemplates()
{
    // Built at the first call; later calls return the same vector.
    static const std::vector<CDialogTemplate> templates = {SelectDecoderTemplate()};
    return templates;
}
