// The QMD8804's own property pages; the others share the decoder's and the
// video DAC's templates.
#include "res/QMD8804Ids.h"
#include "res/RegEditIds.h"
#include "res/Templates.h"

namespace {

constexpr int kBox1 = 3201;

CControlDef Label(const char* text, int row, int group = 0)
{
    return {.kind = CtlKind::Static, .caption = text, .row = row, .group = group};
}

CControlDef List(int id, int row, std::vector<std::string> items, int group = 0)
{
    return {.id = id, .kind = CtlKind::ComboBox, .flags = kDropList, .row = row, .group = group,
            .items = std::move(items)};
}

CControlDef Check(int id, const char* text, int row, unsigned flags = 0)
{
    return {.id = id, .kind = CtlKind::CheckBox, .caption = text, .flags = flags, .row = row};
}

CControlDef Radio(int id, const char* text, bool first, int row, int group)
{
    return {.id = id, .kind = CtlKind::Radio, .caption = text, .flags = first ? unsigned{kGroup} : 0u, .row = row,
            .group = group};
}

CDialogTemplate Output()
{
    return {IDD_QMD8804_OUTPUT,
            "Output Controls",
            {
                Label("Digital Output Format", 0),
                List(IDC_QO_FORMAT, 0,
                     {"10-/8-bit 4:2:2", "20-/16-bit 4:2:2", "12-bit 4:4:4", "30-/24-bit 4:4:4", "48-bit SCART",
                      "48-bit parallel", "48-bit interleave (PCLK/2 rate)", "Reserved"}),
                Label("YCbCr Output Code Range", 1),
                List(IDC_QO_CODE_RANGE, 1, {"ITU-R BT.601 code range ", "Extended code range "}),
                Label("CbCr Output Code Format", 2),
                List(IDC_QO_CBCR_FORMAT, 2, {"2's complement + 512", "2's complement"}),
                Check(IDC_QO_EMBEDDED_SYNCS, "Output Embedded Syncs", 3),
                {.id = kBox1, .kind = CtlKind::GroupBox, .caption = "Sampling", .row = 4},
                Radio(IDC_QO_SAMPLING_601, "ITU-R BT.601", true, 0, kBox1),
                Radio(IDC_QO_SAMPLING_SQUARE, "Square Pixel", false, 0, kBox1),
                Label("GPCL Function Select", 5),
                List(IDC_QO_GPCL, 5,
                     {"Logic 0 Output", "Logic 1 Output", "Vertical Blanking Output", "Ext Sync Lock Ctrl Input"}),
                Label("PALI and FID Function", 6),
                List(IDC_QO_PALI_FID, 6, {"PALI and FID Outputs", "HLK and VLK Outputs"}),
                Check(IDC_QO_CLOCK_OUTPUTS, "Enable Clock Outputs", 7),
                Check(IDC_QO_SYNC_OUTPUTS, "Enable HSYN, VSYN, AVID, FID and PALI Outputs", 8),
                Check(IDC_QO_VBLK_OUTPUT, "Enable Vertical Blanking Output", 9),
                Label("(NOTE: Also set GPCL Function Select.)", 9),
                Label("Back-End Decimation/Interpolation", 10),
                List(IDC_QO_DECIMATION, 10,
                     {"444 => 444 (no processing)", "444 => 422 (decimate)", "422 => 444 (interpolate)",
                      "422 => 422 (no processing)"}),
                Label("DATACLK Frequency", 11),
                List(IDC_QO_DATACLK, 11, {"2X PixelClock", "1X PixelClock", "0.5X PixelClock", "Stopped "}),
                Check(IDC_QO_POWER_DOWN, "Full-Chip Power Down Mode", 12),
                Label("NOTE: Device must be reset after full power-down.", 12),
                Check(IDC_QO_POWER_SAVE, "Power Save Mode", 13),
                Check(IDC_QO_AUTO_POWER_SAVE, "Auto Power Save", 14),
                Check(IDC_QO_EXTRA_DRIVE, "Extra Output Drive", 15, kHidden),
                {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "&Read All", .row = 16},
            }};
}

} // namespace

const std::vector<CDialogTemplate>& QMD8804DialogTemplates()
{
    static const std::vector<CDialogTemplate> templates = {Output()};
    return templates;
}
