// The QMA7720 digitiser's property pages: Input Mux, Clamp Control, PLL,
// Gain and Offset, Output and Status. Group boxes carry ids of their own
// (3xxx) so that the controls can name them.
#include "res/QMA7720Ids.h"
#include "res/RegEditIds.h"
#include "res/TemplateControls.h"
#include "res/Templates.h"

namespace qma7720_templates {

using template_controls::Box;
using template_controls::Button;
using template_controls::Check;
using template_controls::Edit;
using template_controls::Label;
using template_controls::List;
using template_controls::Radio;
using template_controls::ReadAll;
using template_controls::Slider;
using template_controls::Spin;

// Group boxes, unique within each template.
constexpr int kBox1 = 3101;
// The templates use these numbers again and again, which works because a group id is looked up
// within one page. They stay clear of the control ids in QMA7720Ids.h, which all lie below 3000.
constexpr int kBox2 = 3102;
constexpr int kBox3 = 3103;
constexpr int kBox4 = 3104;
constexpr int kBox5 = 3105;
constexpr int kBox6 = 3106;
constexpr int kBox7 = 3107;
constexpr int kBox8 = 3108;

// A text the page sets: a bordered static.
CControlDef Shown(int id, int row, int group)
{
    // The caption is left out, so the static starts without text of its own. Designated
    // initialisers must keep the order in which CControlDef declares its fields, and a field left
    // out takes its default value.
    return {.id = id, .kind = CtlKind::Static, .flags = kBorder | kNoPrefix, .row = row, .group = group};
}

// A box is listed before the controls that name it, and rows inside a box count from 0 again,
// apart from the page's own rows. The third argument of Radio is true on the first button of each
// group and false on the others, so a button added to a group goes after the first one with false.
// Each Spin names the edit it serves as its second argument. The input list gets no items here, so
// its entries have to be filled in by the page.
CDialogTemplate InputMux()
{
    return {IDD_QMA7720_INPUT_MUX,
            "Input Mux",
            {
                Box(kBox1, "Input Selection", 0),
                List(IDC_MUX_INPUT_LIST, 0, kBox1),
                Box(kBox2, "HSYNC Input Polarity", 1),
                Radio(IDC_MUX_HSYNC_POL_LOW, "Active Low", true, 0, kBox2),
                Radio(IDC_MUX_HSYNC_POL_HIGH, "Active High", false, 0, kBox2),
                Radio(IDC_MUX_HSYNC_POL_AUTO, "Auto Detect", false, 0, kBox2),
                Box(kBox3, "HSYNC Selection", 2),
                Radio(IDC_MUX_HSYNC_SEL_HSYNC, "HSYNC", true, 0, kBox3),
                Radio(IDC_MUX_HSYNC_SEL_SOG, "SOG", false, 0, kBox3),
                Radio(IDC_MUX_HSYNC_SEL_AUTO, "Auto Detect", false, 0, kBox3),
                Box(kBox4, "VSYNC Selection", 3),
                Radio(IDC_MUX_VSYNC_SEL_VSYNC, "VSYNC", true, 0, kBox4),
                Radio(IDC_MUX_VSYNC_SEL_SYNC_SEP, "Sync Sep", false, 0, kBox4),
                Radio(IDC_MUX_VSYNC_SEL_AUTO, "Auto Detect", false, 0, kBox4),
                Label("SOG Threshold", 4),
                Edit(IDC_MUX_SOG_THRESHOLD, 4),
                Spin(IDC_MUX_SOG_THRESHOLD_SPIN, IDC_MUX_SOG_THRESHOLD, 4),
                Label("Sync Seperator Threshold", 5),
                Edit(IDC_MUX_SYNC_SEP_THRESHOLD, 5),
                Spin(IDC_MUX_SYNC_SEP_THRESHOLD_SPIN, IDC_MUX_SYNC_SEP_THRESHOLD, 5),
                ReadAll(6),
            }};
}

// Boxes with the same row number share a row of the page, as the coarse and fine enables do in row
// 0. The level and source buttons carry a state as their caption, so BOTTOM and INTERNAL are only
// the starting texts. In the charge pump list the position equals the two-bit code in the text:
// "10" is item 2. Code 00 is the highest current here, while the PLL page's list starts with the
// smallest, so the two lists can't share their items.
CDialogTemplate Clamp()
{
    return {IDD_QMA7720_CLAMP,
            "Clamp Control",
            {
                Box(kBox1, "Course Clamp Enables", 0),
                Check(IDC_CLAMP_COARSE_R, "R/Pr", 0, kBox1),
                Check(IDC_CLAMP_COARSE_G, "G/Y", 0, kBox1),
                Check(IDC_CLAMP_COARSE_B, "B/Pb", 0, kBox1),
                Box(kBox2, "Fine Clamp Enables", 0),
                Check(IDC_CLAMP_FINE_R, "R/Pr", 0, kBox2),
                Check(IDC_CLAMP_FINE_G, "G/Y", 0, kBox2),
                Check(IDC_CLAMP_FINE_B, "B/Pb", 0, kBox2),
                Box(kBox3, "Clamping Level", 1),
                Label("R/Pr", 0, kBox3),
                Button(IDC_CLAMP_LEVEL_R, "BOTTOM", 0, kBox3),
                Label("G/Y", 1, kBox3),
                Button(IDC_CLAMP_LEVEL_G, "BOTTOM", 1, kBox3),
                Label("B/Pb", 2, kBox3),
                Button(IDC_CLAMP_LEVEL_B, "BOTTOM", 2, kBox3),
                Box(kBox4, "CLAMP Source", 1),
                Button(IDC_CLAMP_SOURCE, "INTERNAL", 0, kBox4),
                Box(kBox5, "CLAMP Polarity", 2),
                Radio(IDC_CLAMP_POL_HIGH, "Active High", true, 0, kBox5),
                Radio(IDC_CLAMP_POL_LOW, "Active Low", false, 0, kBox5),
                Box(kBox6, "CLAMP Charge Pump Current", 2),
                List(IDC_CLAMP_CHARGE_PUMP, 0, kBox6, {"00 (Highest)", "01", "10", "11 (Lowest)"}),
                Box(kBox7, "CLAMP Pulse Placement wrt", 3),
                Radio(IDC_CLAMP_PLACE_TRAILING, "HSYNC Trailing Edge", true, 0, kBox7),
                Radio(IDC_CLAMP_PLACE_LEADING, "HSYNC Leading Edge", false, 0, kBox7),
                Label("CLAMP Start Pixel", 4),
                Edit(IDC_CLAMP_START, 4),
                Spin(IDC_CLAMP_START_SPIN, IDC_CLAMP_START, 4),
                Label("CLAMP Width", 4),
                Edit(IDC_CLAMP_WIDTH, 4),
                Spin(IDC_CLAMP_WIDTH_SPIN, IDC_CLAMP_WIDTH, 4),
                ReadAll(5),
            }};
}

// The two frequency edits in the first box are inputs for the Program button, not register values,
// as the box caption says. Their units differ by a factor of 1000: 25.2 MHz over 31.5 KHz is 25200
// / 31.5 = 800 clocks per line. The single HSYNCs label at the end of row 4 gives the unit of both
// coast edits. Items of the charge pump and VCO lists are known by position, 0 to 3, so keep their
// order when changing a text.
CDialogTemplate Pll()
{
    return {IDD_QMA7720_PLL,
            "PLL",
            {
                Label("Feedback Divider", 0),
                Edit(IDC_PLL_DIVIDER, 0),
                Spin(IDC_PLL_DIVIDER_SPIN, IDC_PLL_DIVIDER, 0),
                Button(IDC_PLL_PROGRAM_DIVIDER,
                       "Program Feedback Divider from\nADC Clock Freq and HSYNC Freq values", 0),
                Box(kBox1, "(Not a register)", 1),
                Label("ADC Clock Freq", 0, kBox1),
                Edit(IDC_PLL_ADC_CLOCK, 0, kBox1),
                Label("MHz", 0, kBox1),
                Label("HSYNC Freq", 1, kBox1),
                Edit(IDC_PLL_HSYNC_FREQ, 1, kBox1),
                Label("KHz", 1, kBox1),
                Box(kBox2, "ADC Clock Phase Control", 2),
                Slider(IDC_PLL_PHASE_SLIDER, 0, kBox2),
                Edit(IDC_PLL_PHASE_DEGREES, 0, kBox2),
                Label("Degrees", 0, kBox2),
                Button(IDC_PLL_SWEEP, "Sweep", 0, kBox2),
                Box(kBox3, "COAST Source", 3),
                Button(IDC_PLL_COAST_SOURCE, "EXTERNAL", 0, kBox3),
                Box(kBox4, "COAST Polarity", 3),
                Radio(IDC_PLL_COAST_POL_LOW, "Active Low", true, 0, kBox4),
                Radio(IDC_PLL_COAST_POL_HIGH, "Active High", false, 0, kBox4),
                Radio(IDC_PLL_COAST_POL_AUTO, "Auto Detect", false, 0, kBox4),
                Label("Pre-Coast", 4),
                Edit(IDC_PLL_PRE_COAST, 4),
                Label("Post-Coast", 4),
                Edit(IDC_PLL_POST_COAST, 4),
                Label("HSYNCs", 4),
                Box(kBox5, "Charge Pump Current", 5),
                List(IDC_PLL_CHARGE_PUMP, 0, kBox5, {"00 (Smallest)", "01", "10", "11 (Largest)"}),
                Box(kBox6, "VCO Range", 5),
                List(IDC_PLL_VCO_RANGE, 0, kBox6, {"Ultra low", "Low", "Medium", "High"}),
                Check(IDC_PLL_FREE_RUN, "Free Run", 6),
                ReadAll(7),
            }};
}

// One group of three channel sliders with their boxes and its Default button.
void AddChannelGroup(std::vector<CControlDef>& controls, int box, const char* caption, int row,
                     const int (&sliders)[3], const int (&boxes)[3], int defaultButton)
{
    // Index 0 is red, 1 green and 2 blue, the same order as in the id arrays. The array reference
    // parameters accept exactly three ids, so an array of another length doesn't compile.
    static const char* const kChannel[3] = {"R", "G", "B"};
    controls.push_back(Box(box, caption, row));
    // The channel index is also the row inside the box, so a label, its slider and its edit end up
    // on one line.
    for (int i = 0; i < 3; ++i) {
        controls.push_back(Label(kChannel[i], i, box));
        controls.push_back(Slider(sliders[i], i, box));
        controls.push_back(Edit(boxes[i], i, box));
    }
    // Row 3 is the first one free below the channel rows 0 to 2.
    controls.push_back(Button(defaultButton, "Default", 3, box));
}

// Builds the texts of a filter coefficient list, where item n reads as 1 over 2 to the power n.
// Fractions(4) gives "1", "1/2", "1/4" and "1/8". A count of 0 or less still gives the single item
// "1".
std::vector<std::string> Fractions(int count)
{
    std::vector<std::string> items{"1"};
    // Starts at 1 because item 0 is already there and is written without a fraction. The shift
    // stays a positive int up to i = 30, so count must not go above 31.
    for (int i = 1; i < count; ++i)
        items.push_back("1/" + std::to_string(1 << i));
    return items;
}

// Collects the controls in a vector instead of one braced list, since each of the four slider
// groups adds eleven entries through AddChannelGroup. The gain groups share row 0 and the offset
// groups row 1; the later rows follow on from there.
CDialogTemplate GainOffset()
{
    std::vector<CControlDef> controls;
    // Slider, box and Default ids of a call must belong to the same group. The compiler can't
    // notice a mix-up, because all the arrays have the same type.
    AddChannelGroup(controls, kBox1, "Coarse (Analog) Gain", 0, IDC_GAIN_COARSE_GAIN_SLIDER,
                    IDC_GAIN_COARSE_GAIN_BOX, IDC_GAIN_COARSE_GAIN_DEFAULT);
    AddChannelGroup(controls, kBox2, "Fine (Digital) Gain", 0, IDC_GAIN_FINE_GAIN_SLIDER, IDC_GAIN_FINE_GAIN_BOX,
                    IDC_GAIN_FINE_GAIN_DEFAULT);
    AddChannelGroup(controls, kBox3, "Coarse (Analog) Offset", 1, IDC_GAIN_COARSE_OFFSET_SLIDER,
                    IDC_GAIN_COARSE_OFFSET_BOX, IDC_GAIN_COARSE_OFFSET_DEFAULT);
    AddChannelGroup(controls, kBox4, "Fine (Digital) Offset", 1, IDC_GAIN_FINE_OFFSET_SLIDER,
                    IDC_GAIN_FINE_OFFSET_BOX, IDC_GAIN_FINE_OFFSET_DEFAULT);
    // One lock serves all four groups, so it stands in a page row of its own and not in a box.
    controls.push_back(Check(IDC_GAIN_LOCK, "Lock red and blue sliders to green slider", 2));
    controls.push_back(Box(kBox5, "Automatic Level Control", 3));
    controls.push_back(Button(IDC_GAIN_ALC_ENABLE, "DISABLED", 0, kBox5));
    controls.push_back(Label("Vertical Filter Coefficient", 1, kBox5));
    // Eight items, from "1" at position 0 to "1/128" at position 7.
    controls.push_back(List(IDC_GAIN_ALC_VERTICAL, 1, kBox5, Fractions(8)));
    controls.push_back(Label("Horizontal Filter Coefficient", 2, kBox5));
    // Sixteen items, from "1" at position 0 to "1/32768" at position 15, so the same position
    // means the same fraction in both lists.
    controls.push_back(List(IDC_GAIN_ALC_HORIZONTAL, 2, kBox5, Fractions(16)));
    controls.push_back(Label("ALC Placement", 3, kBox5));
    controls.push_back(Edit(IDC_GAIN_ALC_PLACEMENT, 3, kBox5));
    controls.push_back(Spin(IDC_GAIN_ALC_PLACEMENT_SPIN, IDC_GAIN_ALC_PLACEMENT, 3, kBox5));
    controls.push_back(ReadAll(4));
    // The vector is moved into the template, so nothing may read controls after this line.
    return {IDD_QMA7720_GAIN_OFFSET, "Gain and Offset", std::move(controls)};
}

// The two polarity buttons show a state as their starting caption, as on the Clamp page, while
// format and order are radio pairs whose first button is 4:4:4 and Cr, Cb. Each edit is followed
// by its spin in the same row, and the spin refers to the edit by id, so changing an edit's id
// means changing both entries.
CDialogTemplate Output()
{
    return {IDD_QMA7720_OUTPUT,
            "Output",
            {
                Label("HSYNC Out Start", 0),
                Edit(IDC_OUT_HSYNC_START, 0),
                Spin(IDC_OUT_HSYNC_START_SPIN, IDC_OUT_HSYNC_START, 0),
                Label("HSYNC Out Width", 1),
                Edit(IDC_OUT_HSYNC_WIDTH, 1),
                Spin(IDC_OUT_HSYNC_WIDTH_SPIN, IDC_OUT_HSYNC_WIDTH, 1),
                Box(kBox1, "Output Format", 2),
                Radio(IDC_OUT_FORMAT_444, "4:4:4", true, 0, kBox1),
                Radio(IDC_OUT_FORMAT_422, "4:2:2", false, 0, kBox1),
                Box(kBox2, "Output Order", 2),
                Radio(IDC_OUT_ORDER_CRCB, "Cr, Cb", true, 0, kBox2),
                Radio(IDC_OUT_ORDER_CBCR, "Cb, Cr", false, 0, kBox2),
                Box(kBox3, "HSYNC Output Polarity", 3),
                Button(IDC_OUT_HSYNC_POLARITY, "ACTIVE LOW", 0, kBox3),
                Box(kBox4, "VSYNC Output Polarity", 3),
                Button(IDC_OUT_VSYNC_POLARITY, "NOT INVERTED", 0, kBox4),
                Check(IDC_OUT_POWER_DOWN, "Power Down", 4),
                ReadAll(5),
            }};
}

// Has no edits: each value is a bordered static made by Shown, which has no text until the page
// sets it. A value's row has to match that of its label, since nothing else links the two. The
// revision box takes kBox8 right after kBox4; ids only need to differ within the page, so the gap
// does no harm.
CDialogTemplate Status()
{
    return {IDD_QMA7720_STATUS,
            "Status",
            {
                Box(kBox1, "HSYNC Input Status", 0),
                Label("Activity", 0, kBox1),
                Shown(IDC_STATUS_HSYNC_DETECTED, 0, kBox1),
                Label("Polarity", 1, kBox1),
                Shown(IDC_STATUS_HSYNC_POLARITY, 1, kBox1),
                Label("Source", 2, kBox1),
                Shown(IDC_STATUS_HSYNC_SOURCE, 2, kBox1),
                Box(kBox2, "VSYNC Input Status", 0),
                Label("Activity", 0, kBox2),
                Shown(IDC_STATUS_VSYNC_DETECTED, 0, kBox2),
                Label("Polarity", 1, kBox2),
                Shown(IDC_STATUS_VSYNC_POLARITY, 1, kBox2),
                Label("Source", 2, kBox2),
                Shown(IDC_STATUS_VSYNC_SOURCE, 2, kBox2),
                Box(kBox3, "SOG Input Status", 1),
                Label("Activity", 0, kBox3),
                Shown(IDC_STATUS_SOG_DETECTED, 0, kBox3),
                Box(kBox4, "COAST Input Status", 1),
                Label("Polarity", 0, kBox4),
                Shown(IDC_STATUS_COAST_POLARITY, 0, kBox4),
                Box(kBox8, "Chip Revision", 2),
                Shown(IDC_STATUS_REVISION, 0, kBox8),
                ReadAll(3),
            }};
}

} // namespace qma7720_templates

// Builds the six templates on the first call and hands out the same vector each time after that.
// The reference stays good until the program's static objects are destroyed.
const std::vector<CDialogTemplate>& QMA7720DialogTemplates()
{
    static const std::vector<CDialogTemplate> templates = {
        qma7720_templates::InputMux(),   qma7720_templates::Clamp(),  qma7720_templates::Pll(),
        qma7720_templates::GainOffset(), qma7720_templates::Output(), qma7720_templates::Status(),
    };
    return templates;
}
