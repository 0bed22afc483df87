// The QMD8804's own property pages; the others share the decoder's and the
// video DAC's templates.
#include "res/QMD8804Ids.h"
#include "res/RegEditIds.h"
#include "res/TemplateControls.h"
#include "res/Templates.h"

namespace qmd8804_templates {

using template_controls::Box;
using template_controls::Check;
using template_controls::Edit;
using template_controls::Label;
using template_controls::List;
using template_controls::Radio;
using template_controls::Shown;
using template_controls::Spin;

// Box ids have to differ only within one template, so all four pages start again from kBox1.
constexpr int kBox1 = 3201;
constexpr int kBox2 = 3202;
constexpr int kBox3 = 3203;
constexpr int kBox4 = 3204;
constexpr int kBox5 = 3205;
constexpr int kBox6 = 3206;

// A slider group: three channels, the lock and the two buttons.
void AddSliderGroup(std::vector<CControlDef>& controls, int box, const char* caption, int row, const int* sliders,
                    const int* boxes, const char* const* channels, int lock, int defaultButton, int step)
{
    // The arrays arrive as plain pointers, so their length isn't checked: sliders, boxes and
    // channels must each hold at least three entries. All three are read with the same index, so
    // they must list the channels in the same order.
    controls.push_back(Box(box, caption, row));
    for (int k = 0; k < 3; ++k) {
        controls.push_back(Label(channels[k], k, box));
        controls.push_back({.id = sliders[k], .kind = CtlKind::Slider, .row = k, .group = box});
        controls.push_back(Edit(boxes[k], k, box));
    }
    // The lock and the two buttons share row 3, the first one below the channel rows 0 to 2. Their
    // ids are passed in because a page has two such groups, and each needs its own set.
    controls.push_back({.id = lock, .kind = CtlKind::CheckBox, .caption = "Lock All Sliders to Y/G", .row = 3,
                        .group = box});
    controls.push_back({.id = defaultButton, .kind = CtlKind::PushButton, .caption = "Default", .row = 3,
                        .group = box});
    controls.push_back({.id = step, .kind = CtlKind::PushButton, .caption = "Single-step", .row = 3, .group = box});
}

// Index 0 is Y/G, the channel the lock's caption names as the leading one, followed by blue and
// then red. The QMA7720 pages run R, G, B instead, so an index can't be carried over between the
// two devices.
constexpr const char* kAnalogChannels[] = {"Y/G", "Pb/B", "Pr/R"};
constexpr const char* kComponentChannels[] = {"Y/G", "Cb/B", "Cr/R"};
// Shared by both clamp lists, so position 0 means automatic and 1 manual in each. Unlike the
// constants above, this vector is filled at program start, so Analog() must not run from another
// file's static initialiser, which could come first.
const std::vector<std::string> kClampModes = {"Automatic Clamp Control", "Manual Clamp Control"};

// The slider groups take page rows 0 and 1 and are made by AddSliderGroup. The fixed controls go
// on from row 2 in a second list, which is added at the end.
CDialogTemplate Analog()
{
    std::vector<CControlDef> controls;
    AddSliderGroup(controls, kBox1, "Analog Gain", 0, IDC_QA_GAIN_SLIDER, IDC_QA_GAIN_BOX, kAnalogChannels,
                   IDC_QG_GAIN_LOCK, IDC_QA_GAIN_DEFAULT, IDC_QG_GAIN_STEP);
    // The lock, Default and step ids of the offset group are the same ones GainOffset() uses. For
    // the gain group only the lock and step are shared, while its Default button has an id of its
    // own on each page.
    AddSliderGroup(controls, kBox2, "Analog Fine Offset", 1, IDC_QA_OFFSET_SLIDER, IDC_QA_OFFSET_BOX,
                   kAnalogChannels, IDC_QG_OFFSET_LOCK, IDC_QG_OFFSET_DEFAULT, IDC_QG_OFFSET_STEP);
    // Rows of boxes and of Read All count from the page, the others from their box. The clock
    // phase slider has a bordered static beside it instead of an edit, so its value is shown but
    // can't be typed.
    const std::vector<CControlDef> rest = {
        Box(kBox3, "Gain and Clamps", 2),
        Label("AGC", 0, kBox3),
        List(IDC_QA_AGC, 0, kBox3, {"Automatic Gain Control", "Manual Gain Control"}),
        Label("C/PbPr Clamp", 1, kBox3),
        List(IDC_QA_C_CLAMP, 1, kBox3, kClampModes),
        Label("Y/RGB Clamp", 2, kBox3),
        List(IDC_QA_Y_CLAMP, 2, kBox3, kClampModes),
        Label("Clamp Start (pixel clocks)", 3, kBox3),
        Edit(IDC_QA_CLAMP_START, 3, kBox3),
        Spin(IDC_QA_CLAMP_START_SPIN, IDC_QA_CLAMP_START, 3, kBox3),
        Label("Clamp Width (pixel clocks)", 4, kBox3),
        Edit(IDC_QA_CLAMP_WIDTH, 4, kBox3),
        Spin(IDC_QA_CLAMP_WIDTH_SPIN, IDC_QA_CLAMP_WIDTH, 4, kBox3),
        Box(kBox4, "ADC Clock Phase", 3),
        {.id = IDC_QA_CLOCK_PHASE, .kind = CtlKind::Slider, .row = 0, .group = kBox4},
        {.id = IDC_QA_CLOCK_PHASE_TEXT, .kind = CtlKind::Static, .flags = kBorder | kNoPrefix, .row = 0,
         .group = kBox4},
        {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "Read All", .row = 4},
    };
    // Appending after the slider groups keeps the list in the order of the page rows. The entries
    // are copied, since rest is const.
    controls.insert(controls.end(), rest.begin(), rest.end());
    return {IDD_QMD8804_ANALOG, "Analog Controls", controls};
}

// Has the same layout as the top of Analog(), with the component gain and offset ids and Cb and Cr
// in the channel names. Because both pages share the lock and step ids, a handler needs to know
// which page it serves to tell the controls apart.
CDialogTemplate GainOffset()
{
    std::vector<CControlDef> controls;
    AddSliderGroup(controls, kBox1, "Component Gain", 0, IDC_QC_GAIN_SLIDER, IDC_QC_GAIN_BOX, kComponentChannels,
                   IDC_QG_GAIN_LOCK, IDC_QC_GAIN_DEFAULT, IDC_QG_GAIN_STEP);
    AddSliderGroup(controls, kBox2, "Component Offset", 1, IDC_QC_OFFSET_SLIDER, IDC_QC_OFFSET_BOX,
                   kComponentChannels, IDC_QG_OFFSET_LOCK, IDC_QG_OFFSET_DEFAULT, IDC_QG_OFFSET_STEP);
    // The ampersand makes R the button's keyboard mnemonic, so no other caption on this page
    // should claim that letter.
    controls.push_back({.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "&Read All", .row = 2});
    return {IDD_QMD8804_GAIN_OFFSET, "Component Gain / Offset", controls};
}

// The Sync Inputs box holds two radio groups, HS and VS polarity. The true on the VS Negative
// button starts the second group; with false there, all four buttons would form one. The two VBLK
// spins pass 0 instead of an edit id, because they hold the delta plus 128: a delta of -5 is
// position 123, and a linked edit would show 123. The page has to carry the value between edit and
// spin itself. "Reserved" in the TV / VCR list keeps VCR Mode at position 2 and TV Mode at 3.
CDialogTemplate Sync()
{
    return {IDD_QMD8804_SYNC,
            "Synchronization",
            {
                Box(kBox1, "Sync Inputs", 0),
                Label("HS Input Polarity", 0, kBox1),
                Radio(IDC_QS_HS_POL_NEGATIVE, "Negative", true, 0, kBox1),
                Radio(IDC_QS_HS_POL_POSITIVE, "Positive", false, 0, kBox1),
                Label("VS Input Polarity", 1, kBox1),
                Radio(IDC_QS_VS_POL_NEGATIVE, "Negative", true, 1, kBox1),
                Radio(IDC_QS_VS_POL_POSITIVE, "Positive", false, 1, kBox1),
                Label("HS Activity", 2, kBox1),
                Shown(IDC_QS_HS_ACTIVITY, 2, kBox1),
                Label("HS Source", 2, kBox1),
                Shown(IDC_QS_HS_SOURCE, 2, kBox1),
                Label("VS Activity", 3, kBox1),
                Shown(IDC_QS_VS_ACTIVITY, 3, kBox1),
                Label("VS Source", 3, kBox1),
                Shown(IDC_QS_VS_SOURCE, 3, kBox1),
                Label("HS Count", 4, kBox1),
                Shown(IDC_QS_HS_COUNT, 4, kBox1),
                Label("HS Frequency", 4, kBox1),
                Shown(IDC_QS_HS_FREQUENCY, 4, kBox1),
                Label("VS Count", 5, kBox1),
                Shown(IDC_QS_VS_COUNT, 5, kBox1),
                Label("VS Frequency", 5, kBox1),
                Shown(IDC_QS_VS_FREQUENCY, 5, kBox1),

                Box(kBox2, "Output Sync Timing", 0),
                Label("HSYN Start", 0, kBox2),
                Edit(IDC_QS_HSYN_START, 0, kBox2),
                Spin(IDC_QS_HSYN_START_SPIN, IDC_QS_HSYN_START, 0, kBox2),
                Label("VSYN Start", 1, kBox2),
                Edit(IDC_QS_VSYN_START, 1, kBox2),
                Spin(IDC_QS_VSYN_START_SPIN, IDC_QS_VSYN_START, 1, kBox2),
                Label("VSYN Width", 2, kBox2),
                Edit(IDC_QS_VSYN_WIDTH, 2, kBox2),
                Spin(IDC_QS_VSYN_WIDTH_SPIN, IDC_QS_VSYN_WIDTH, 2, kBox2),
                Label("VBLK Start Delta", 3, kBox2),
                Edit(IDC_QS_VBLK_START, 3, kBox2),
                Spin(IDC_QS_VBLK_START_SPIN, 0, 3, kBox2),
                Label("VBLK Stop Delta", 4, kBox2),
                Edit(IDC_QS_VBLK_STOP, 4, kBox2),
                Spin(IDC_QS_VBLK_STOP_SPIN, 0, 4, kBox2),
                Label("AVID Start", 5, kBox2),
                Edit(IDC_QS_AVID_START, 5, kBox2),
                Spin(IDC_QS_AVID_START_SPIN, IDC_QS_AVID_START, 5, kBox2),
                Label("AVID Stop", 6, kBox2),
                Edit(IDC_QS_AVID_STOP, 6, kBox2),
                Spin(IDC_QS_AVID_STOP_SPIN, IDC_QS_AVID_STOP, 6, kBox2),
                {.id = IDC_QS_AVID_CROP, .kind = CtlKind::CheckBox, .caption = "AVID Crop Enable", .row = 7,
                 .group = kBox2},
                Label("VS Output Polarity", 8, kBox2),
                Radio(IDC_QS_VS_OUT_SAME, "Same as Internal Vsync", true, 8, kBox2),
                Radio(IDC_QS_VS_OUT_INVERTED, "Inverted Vsync", false, 8, kBox2),
                Label("Output Lines per Frame", 9, kBox2),
                Shown(IDC_QS_LINES, 9, kBox2),

                Box(kBox3, "Clocks", 1),
                Label("HPLL Term Count", 0, kBox3),
                Edit(IDC_QS_HPLL_COUNT, 0, kBox3),
                Spin(IDC_QS_HPLL_COUNT_SPIN, IDC_QS_HPLL_COUNT, 0, kBox3),
                Label("CLK1X Divider", 1, kBox3),
                Edit(IDC_QS_CLK1X_DIVIDER, 1, kBox3),
                Spin(IDC_QS_CLK1X_DIVIDER_SPIN, IDC_QS_CLK1X_DIVIDER, 1, kBox3),
                Label("Front-End Decimation Factor", 2, kBox3),
                List(IDC_QS_DECIMATION, 2, kBox3, {"1", "2"}),
                Label("Crystal", 3, kBox3),
                Radio(IDC_QS_XTAL_14M, "14.31818 MHz", true, 3, kBox3),
                Radio(IDC_QS_XTAL_27M, "27 MHz", false, 3, kBox3),
                Box(kBox4, "Fsc Control Output", 2),
                Radio(IDC_QS_FSC_GLCO, "BV GLCO", true, 0, kBox4),
                Radio(IDC_QS_FSC_RTCO, "RTCO", false, 0, kBox4),
                Box(kBox5, "Data Re-Sync Clock", 2),
                Radio(IDC_QS_RESYNC_INVERTED, "Inverted Phase0", true, 0, kBox5),
                Radio(IDC_QS_RESYNC_PHASE0, "Phase0", false, 0, kBox5),
                Box(kBox6, "TV / VCR Mode", 2),
                List(IDC_QS_TV_VCR, 0, kBox6, {"Automatic", "Reserved", "VCR Mode", "TV Mode"}),
                {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "&Read All", .row = 3},
            }};
}

// A List outside a box passes group 0 explicitly, because its items come after that argument. The
// positions in the lists carry the meaning, so "Reserved" stays as item 7 of the output formats,
// and new texts must not shift the old ones. The note in row 9 ties two controls together: the
// vertical blanking check also needs the GPCL list in row 5 on "Vertical Blanking Output", item 2.
// Extra Output Drive is flagged hidden but still has row 15, so Read All follows in row 16.
CDialogTemplate Output()
{
    return {IDD_QMD8804_OUTPUT,
            "Output Controls",
            {
                Label("Digital Output Format", 0),
                List(IDC_QO_FORMAT, 0, 0,
                     {"10-/8-bit 4:2:2", "20-/16-bit 4:2:2", "12-bit 4:4:4", "30-/24-bit 4:4:4", "48-bit SCART",
                      "48-bit parallel", "48-bit interleave (PCLK/2 rate)", "Reserved"}),
                Label("YCbCr Output Code Range", 1),
                List(IDC_QO_CODE_RANGE, 1, 0, {"ITU-R BT.601 code range ", "Extended code range "}),
                Label("CbCr Output Code Format", 2),
                List(IDC_QO_CBCR_FORMAT, 2, 0, {"2's complement + 512", "2's complement"}),
                Check(IDC_QO_EMBEDDED_SYNCS, "Output Embedded Syncs", 3),
                {.id = kBox1, .kind = CtlKind::GroupBox, .caption = "Sampling", .row = 4},
                Radio(IDC_QO_SAMPLING_601, "ITU-R BT.601", true, 0, kBox1),
                Radio(IDC_QO_SAMPLING_SQUARE, "Square Pixel", false, 0, kBox1),
                Label("GPCL Function Select", 5),
                List(IDC_QO_GPCL, 5, 0,
                     {"Logic 0 Output", "Logic 1 Output", "Vertical Blanking Output", "Ext Sync Lock Ctrl Input"}),
                Label("PALI and FID Function", 6),
                List(IDC_QO_PALI_FID, 6, 0, {"PALI and FID Outputs", "HLK and VLK Outputs"}),
                Check(IDC_QO_CLOCK_OUTPUTS, "Enable Clock Outputs", 7),
                Check(IDC_QO_SYNC_OUTPUTS, "Enable HSYN, VSYN, AVID, FID and PALI Outputs", 8),
                Check(IDC_QO_VBLK_OUTPUT, "Enable Vertical Blanking Output", 9),
                Label("(NOTE: Also set GPCL Function Select.)", 9),
                Label("Back-End Decimation/Interpolation", 10),
                List(IDC_QO_DECIMATION, 10, 0,
                     {"444 => 444 (no processing)", "444 => 422 (decimate)", "422 => 444 (interpolate)",
                      "422 => 422 (no processing)"}),
                Label("DATACLK Frequency", 11),
                List(IDC_QO_DATACLK, 11, 0, {"2X PixelClock", "1X PixelClock", "0.5X PixelClock", "Stopped "}),
                Check(IDC_QO_POWER_DOWN, "Full-Chip Power Down Mode", 12),
                Label("NOTE: Device must be reset after full power-down.", 12),
                Check(IDC_QO_POWER_SAVE, "Power Save Mode", 13),
                Check(IDC_QO_AUTO_POWER_SAVE, "Auto Power Save", 14),
                Check(IDC_QO_EXTRA_DRIVE, "Extra Output Drive", 15, 0, kHidden),
                {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "&Read All", .row = 16},
            }};
}

} // namespace qmd8804_templates

// Makes the four templates once, on the first call, and returns the same vector from then on. The
// first call must come after this file's globals are set up, since Analog() reads kClampModes.
// Callers get a const reference and can't change the shared templates through it.
const std::vector<CDialogTemplate>& QMD8804DialogTemplates()
{
    static const std::vector<CDialogTemplate> templates = {
        qmd8804_templates::Analog(),
        qmd8804_templates::GainOffset(),
        qmd8804_templates::Sync(),
        qmd8804_templates::Output(),
    };
    return templates;
}
