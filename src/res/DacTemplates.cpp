// The video DAC's property pages: Input Controls, DTG, CSC, CSM and Output
// Controls. Repeated rows (breakpoints, timing values, matrix cells, CSM
// stages) are laid out from the id tables the pages use too.
#include "res/DacIds.h"
#include "res/RegEditIds.h"
#include "res/TemplateControls.h"
#include "res/Templates.h"

namespace dac_templates {

using template_controls::Label;
using template_controls::ReadAll;

// Group boxes whose ids the code never uses; they only hold controls.
constexpr int kInSyncBox = 1770;
// Each box id has to differ from the other ids on its page, because controls name their box by
// this number in .group.
constexpr int kInFidBox = 1771;
constexpr int kInPolarityBox = 1772;
constexpr int kInTimingBox = 1773;
constexpr int kInFsadjBox = 1774;
constexpr int kInDllBox = 1775;
constexpr int kInDetectBox = 1776;
constexpr int kDtgSequenceBox = 1780;
constexpr int kDtgTimingBox = 1781;
// Indexed by stage, in the same order as the first index of IDC_CSM_EDIT, IDC_CSM_SPIN and
// IDC_CSM_ENABLE.
constexpr int kCsmStageBox[4] = {1790, 1791, 1792, 1793};
constexpr int kOutAmplitudeBox = 1795;
constexpr int kOutSyncBox = 1796;
constexpr int kOutCgmsBox = 1797;

// An edit with its up-down, which shows its position in the edit unless
// `showsPosition` is false.
void EditWithSpin(std::vector<CControlDef>& c, int edit, int spin, int row, int group, bool showsPosition = true)
{
    // Edit and up-down get the same row and group, so the pair stays together wherever the caller
    // puts it.
    c.push_back({.id = edit, .kind = CtlKind::Edit, .row = row, .group = group});
    // A buddy of 0 ties the up-down to no edit; the text of the edit then has to be set
    // separately.
    c.push_back({.id = spin, .kind = CtlKind::UpDown, .flags = kVertical, .row = row, .group = group,
                 .buddy = showsPosition ? edit : 0});
}

// Builds the page in three parts that end up in one list: the controls up to the first delay
// label, the two delay pairs, and the rest. Page rows run from 0 to 10, and boxes that share a
// page row, such as Synchronization and FID Input on row 1, stand next to each other.
CDialogTemplate InputTemplate()
{
    // This list stops at the "HS_IN Delay" label because EditWithSpin appends to a vector and
    // cannot stand inside an initializer list. A doubled && in a caption shows as one &.
    std::vector<CControlDef> c = {
        Label("Digital Input Format", 0),
        {.id = IDC_IN_FORMAT, .kind = CtlKind::ComboBox, .flags = kDropList, .row = 0,
         .items = {"30-bit YCbCr/RGB 4:4:4", "16-bit RGB 4:4:4", "15-bit RGB 4:4:4", "20-bit YCbCr 4:2:2",
                   "10-bit YCbCr 4:2:2 (ITU-R BT.656)"}},

        {.id = kInSyncBox, .kind = CtlKind::GroupBox, .caption = "Synchronization", .row = 1},
        {.id = IDC_IN_SYNC_SEPARATE, .kind = CtlKind::Radio, .caption = "HS_IN, VS_IN && FID_IN signals",
         .flags = kGroup, .row = 0, .group = kInSyncBox},
        {.id = IDC_IN_SYNC_EMBEDDED, .kind = CtlKind::Radio, .caption = "&Embedded in digital data", .row = 1,
         .group = kInSyncBox},
        {.id = kInFidBox, .kind = CtlKind::GroupBox, .caption = "FID Input", .row = 1},
        {.id = IDC_IN_FID_EXT, .kind = CtlKind::Radio, .caption = "EXT FID", .flags = kGroup, .row = 0,
         .group = kInFidBox},
        {.id = IDC_IN_FID_INT, .kind = CtlKind::Radio, .caption = "INT FID / DATA ENBL", .row = 1,
         .group = kInFidBox},

        {.id = kInPolarityBox, .kind = CtlKind::GroupBox, .caption = "Input Sync Polarity", .row = 2},
        Label("HS_IN", 0, kInPolarityBox),
        {.id = IDC_IN_HS_POL, .kind = CtlKind::PushButton, .caption = "+", .row = 0, .group = kInPolarityBox},
        Label("VS_IN", 0, kInPolarityBox),
        {.id = IDC_IN_VS_POL, .kind = CtlKind::PushButton, .caption = "+", .row = 0, .group = kInPolarityBox},
        Label("FID_IN", 0, kInPolarityBox),
        {.id = IDC_IN_FID_POL, .kind = CtlKind::PushButton, .caption = "+", .row = 0, .group = kInPolarityBox},
        Label("HS_IN Delay", 1, kInPolarityBox),
    };
    // Must directly follow the list above, whose last entry is the label of this edit. Row 1 of
    // the box then reads label, edit, up-down, twice.
    EditWithSpin(c, IDC_IN_HS_DELAY, IDC_IN_HS_DELAY_SPIN, 1, kInPolarityBox);
    c.push_back(Label("VS_IN Delay", 1, kInPolarityBox));
    EditWithSpin(c, IDC_IN_VS_DELAY, IDC_IN_VS_DELAY_SPIN, 1, kInPolarityBox);

    // The three radio pairs on row 3 each begin with kGroup, so a choice in one leaves the others
    // alone. List order, not id order, decides which radio is first: Slave Mode (1184) is radio 0
    // and Master Mode (1183) radio 1, as DacIds.h numbers them. The three polarity outputs are
    // created hidden.
    const std::vector<CControlDef> rest = {
        {.id = kInTimingBox, .kind = CtlKind::GroupBox, .caption = "Timing Source", .row = 3},
        {.id = IDC_IN_SLAVE, .kind = CtlKind::Radio, .caption = "Slave Mode", .flags = kGroup, .row = 0,
         .group = kInTimingBox},
        {.id = IDC_IN_MASTER, .kind = CtlKind::Radio, .caption = "Master Mode", .row = 1, .group = kInTimingBox},
        {.id = kInFsadjBox, .kind = CtlKind::GroupBox, .caption = "Full-Scale Adjust", .row = 3},
        {.id = IDC_IN_FSADJ1, .kind = CtlKind::Radio, .caption = "FSADJ1", .flags = kGroup, .row = 0,
         .group = kInFsadjBox},
        {.id = IDC_IN_FSADJ2, .kind = CtlKind::Radio, .caption = "FSADJ2", .row = 1, .group = kInFsadjBox},
        {.id = kInDllBox, .kind = CtlKind::GroupBox, .caption = "DLL Frequency Range", .row = 3},
        {.id = IDC_IN_DLL_HIGH, .kind = CtlKind::Radio, .caption = "High", .flags = kGroup, .row = 0,
         .group = kInDllBox},
        {.id = IDC_IN_DLL_LOW, .kind = CtlKind::Radio, .caption = "Low", .row = 1, .group = kInDllBox},

        {.id = IDC_IN_DLL_VESA, .kind = CtlKind::CheckBox, .caption = "Bypass DLL for VESA mode", .row = 4},
        {.id = IDC_IN_DLL_2X, .kind = CtlKind::CheckBox, .caption = "Bypass DLL (CLKIN = 2X)", .row = 4},
        {.id = IDC_IN_DAC_POWER_DOWN, .kind = CtlKind::CheckBox, .caption = "DAC Power-down", .row = 5},
        {.id = IDC_IN_CHIP_POWER_DOWN, .kind = CtlKind::CheckBox, .caption = "Chip Power-down (except I2C)",
         .row = 5},
        {.id = IDC_IN_BYPASS_FIR12, .kind = CtlKind::CheckBox,
         .caption = "Bypass Interpolating FIR Filters 1&&2 (4:2:2 to 4:4:4 conversion)", .row = 6},
        {.id = IDC_IN_BYPASS_FIR345, .kind = CtlKind::CheckBox,
         .caption = "Bypass Interpolating FIR Filters 3,4&&5 (2x up-sampling before DACs)", .row = 7},

        {.id = kInDetectBox, .kind = CtlKind::GroupBox, .caption = "Input Format Detection", .row = 8},
        Label("Pixel Count", 0, kInDetectBox),
        {.id = IDC_IN_PIXEL_COUNT, .kind = CtlKind::Edit, .flags = kReadOnly, .row = 0, .group = kInDetectBox},
        Label("Line Count", 0, kInDetectBox),
        {.id = IDC_IN_LINE_COUNT, .kind = CtlKind::Edit, .flags = kReadOnly, .row = 0, .group = kInDetectBox},
        {.id = IDC_IN_FORMAT_LABEL, .kind = CtlKind::Static, .caption = "Format", .row = 1, .group = kInDetectBox},
        {.id = IDC_IN_FORMAT_OUT, .kind = CtlKind::Edit, .flags = kReadOnly, .row = 1, .group = kInDetectBox},
        {.id = IDC_IN_FID_POL_OUT, .kind = CtlKind::Edit, .flags = kReadOnly | kHidden, .row = 1,
         .group = kInDetectBox},
        {.id = IDC_IN_HS_POL_OUT, .kind = CtlKind::Edit, .flags = kReadOnly | kHidden, .row = 1,
         .group = kInDetectBox},
        {.id = IDC_IN_VS_POL_OUT, .kind = CtlKind::Edit, .flags = kReadOnly | kHidden, .row = 1,
         .group = kInDetectBox},
        {.id = IDC_IN_HS_HIGH_LABEL, .kind = CtlKind::Static, .caption = "HS High", .row = 2,
         .group = kInDetectBox},
        {.id = IDC_IN_HS_HIGH, .kind = CtlKind::Edit, .flags = kReadOnly, .row = 2, .group = kInDetectBox},
        {.id = IDC_IN_VS_HIGH_LABEL, .kind = CtlKind::Static, .caption = "VS High", .row = 2,
         .group = kInDetectBox},
        {.id = IDC_IN_VS_HIGH, .kind = CtlKind::Edit, .flags = kReadOnly, .row = 2, .group = kInDetectBox},

        Label("Device software reset", 9),
        Label("(I2C registers retain values)", 9),
        {.id = IDC_IN_RESET, .kind = CtlKind::PushButton, .caption = "Reset", .row = 9},
        ReadAll(10),
    };
    // Appended last, so that the list keeps the order of the page from top to bottom.
    c.insert(c.end(), rest.begin(), rest.end());
    return {IDD_QMV9902_INPUT, "Input Controls", c};
}

// The page has the preset combo on row 0, two tall boxes side by side on row 1, the check boxes on
// row 2 and Read All on row 3. The left box takes 16 breakpoint rows; the right one takes 12
// timing rows and then 3 frame rows.
CDialogTemplate DtgTemplate()
{
    std::vector<CControlDef> c = {
        Label("Preset Modes", 0),
        {.id = IDC_DTG_MODE, .kind = CtlKind::ComboBox, .flags = kDropList, .row = 0,
         .items = {"SMPTE 274M Progressive (1080P)", "SMPTE 274M Interlaced (1080I)", "SMPTE 296M Progressive (720P)",
                   "Generic HDTV", "SDTV 525 Interlaced (525I)", "SDTV 525 Progressive (525P)", "VESA Master",
                   "VESA Slave", "SDTV 625 Interlaced (625I)", "Generic SDTV"}},
        {.id = kDtgSequenceBox, .kind = CtlKind::GroupBox, .caption = "Vertical Sequence", .row = 1},
        {.id = kDtgTimingBox, .kind = CtlKind::GroupBox, .caption = "Horizontal and Frame Timing", .row = 1},
    };
    // One list of 16 names, copied into the combo of every breakpoint row, so all rows offer the
    // same choices in the same order.
    const std::vector<std::string> lineTypes = {
        "ACTIVE_VIDEO", "FULL_NTSP", "FULL_BTSP", "NTSP_NTSP", "BTSP_BTSP", "NTSP_BTSP", "BTSP_NTSP", "ACTIVE_NEQ",
        "NSP_ACTIVE",   "FULL_NSP",  "FULL_BSP",  "FULL_NEQ",  "NEQ_NEQ",   "BSP_BSP",   "BSP_NEQ",   "NEQ_BSP"};
    // n is both the row in the box and the index for the ids. n = 0 gives edit 1050, up-down 1051
    // and combo 1052; n = 1 gives 1068, 1069 and 1053; n = 15 gives 1096, 1097 and 1067. The edits
    // jump from 1050 to 1068 because the combos take up 1052 to 1067.
    for (int n = 0; n < 16; ++n) {
        static const char* const kNames[16] = {"Breakpoint 1",  "Breakpoint 2",  "Breakpoint 3",  "Breakpoint 4",
                                               "Breakpoint 5",  "Breakpoint 6",  "Breakpoint 7",  "Breakpoint 8",
                                               "Breakpoint 9",  "Breakpoint 10", "Breakpoint 11", "Breakpoint 12",
                                               "Breakpoint 13", "Breakpoint 14", "Breakpoint 15", "Breakpoint 16"};
        c.push_back(Label(kNames[n], n, kDtgSequenceBox));
        EditWithSpin(c, DtgBreakpointEdit(n), DtgBreakpointSpin(n), n, kDtgSequenceBox);
        c.push_back({.id = DtgLineTypeCombo(n), .kind = CtlKind::ComboBox, .flags = kDropList, .row = n,
                     .group = kDtgSequenceBox, .items = lineTypes});
    }
    // Timing items in edit order with the SDTV/VESA labels the page starts with.
    static const struct {
        // Listed explicitly because the label ids do not follow the edit order. Item 6 (g) has
        // label 1147, not 1144, which belongs to h. The position here is therefore no index into
        // IDC_DTG_LABEL, which has g at 10.
        int label;
        const char* caption;
    } kItems[12] = {
        {1138, "Negative HSync Width (a)"},
        {1139, "End of Active Video to 0H (b)"},
        {1140, "Equalization Pulse Width (c)"},
        {1141, "Sync to Active Video (d)"},
        {1142, "Center Equalization Pulse to Active Video (d1)"},
        {1143, "VESA Color Bar Start (e)"},
        {1147, "Half-line Length (g)"},
        {1144, "Broad Pulse Width (h)"},
        {1149, "Full-Line Broad Pulse Width (i)"},
        {1145, "End of Active Video to Sync (k)"},
        {1146, "1st Half-Line Active Video to Center Eq Pulse (k1)"},
        {1148, "Total Pixels per Line"},
    };
    // The edits and up-downs can be computed from k: k = 0 gives 1114 and 1115, k = 6 gives 1126
    // and 1127, k = 11 gives 1136 and 1137. A new item would need other numbers, since the labels
    // begin at 1138.
    for (int k = 0; k < 12; ++k) {
        c.push_back({.id = kItems[k].label, .kind = CtlKind::Static, .caption = kItems[k].caption, .row = k,
                     .group = kDtgTimingBox});
        EditWithSpin(c, DtgValueEdit(k), DtgValueSpin(k), k, kDtgTimingBox);
    }
    // These ids follow no formula, so all three are written out: the start line's up-down (1195)
    // is one below its edit (1196), while the other two are one above theirs.
    const struct {
        int label, edit, spin;
        const char* caption;
    } frame[3] = {
        {IDC_DTG_START_LINE_LABEL, IDC_DTG_START_LINE, IDC_DTG_START_LINE_SPIN, "DTG Start Line Number"},
        {IDC_DTG_FIELD_SIZE_LABEL, IDC_DTG_FIELD_SIZE, IDC_DTG_FIELD_SIZE_SPIN, "Field Size"},
        {IDC_DTG_FRAME_SIZE_LABEL, IDC_DTG_FRAME_SIZE, IDC_DTG_FRAME_SIZE_SPIN, "Frame Size"},
    };
    // Rows 12 to 14 continue the same box below the timing items, which end at row 11.
    for (int i = 0; i < 3; ++i) {
        c.push_back({.id = frame[i].label, .kind = CtlKind::Static, .caption = frame[i].caption, .row = 12 + i,
                     .group = kDtgTimingBox});
        EditWithSpin(c, frame[i].edit, frame[i].spin, 12 + i, kDtgTimingBox);
    }
    // Without a group, row 2 is a row of the page, below both boxes, although these controls come
    // later in the list than the boxes' contents.
    c.push_back({.id = IDC_DTG_ON, .kind = CtlKind::CheckBox, .caption = "DTG On", .row = 2});
    c.push_back({.id = IDC_DTG_PASS_THROUGH, .kind = CtlKind::CheckBox, .caption = "DTG Pass-through", .row = 2});
    c.push_back({.id = IDC_DTG_FLIP_FIELD, .kind = CtlKind::CheckBox, .caption = "Flip Field", .row = 2});
    c.push_back(ReadAll(3));
    return {IDD_QMV9902_DTG, "DTG", c};
}

// Lays out the matrix as three equations, one per row, with the options below them. The first
// reads "Yd = [1100] Gd + [1104] Bd + [1102] Rd + [1106]", where the last cell is the offset.
// DacIds.h marks this template as shared with another chip's CSC page, so a change here shows
// there too.
CDialogTemplate CscTemplate()
{
    // The starting captions, in the order of IDC_CSC_LABEL: per row the output label, then the
    // three input labels.
    static const char* const kLabels[12] = {"Yd  = ", "Gd", "Bd", "Rd", "Cb  = ", "Gd",
                                            "Bd",     "Rd", "Cr  = ", "Gd", "Bd", "Rd"};
    std::vector<CControlDef> c;
    for (int row = 0; row < 3; ++row) {
        // Both tables hold four entries per row, so row 1 starts at index 4: cells 1109, 1113,
        // 1111 and offset 1115, labels 1108, 1112, 1114 and 1110. The ids do not rise from left to
        // right, so they have to come from the tables.
        const int* cells = &IDC_CSC_CELL[4 * row];
        const int* labels = &IDC_CSC_LABEL[4 * row];
        c.push_back({.id = labels[0], .kind = CtlKind::Static, .caption = kLabels[4 * row], .flags = kNoPrefix,
                     .row = row});
        for (int i = 0; i < 3; ++i) {
            c.push_back({.id = cells[i], .kind = CtlKind::Edit, .row = row});
            // Index i + 1 skips the output label at labels[0], so each coefficient is followed by
            // the name of its own input.
            c.push_back({.id = labels[i + 1], .kind = CtlKind::Static, .caption = kLabels[4 * row + i + 1],
                         .flags = kNoPrefix, .row = row});
            // A plus stands between the three products, so there is none after the third here.
            // These two have no id, unlike the one before the offset.
            if (i < 2)
                c.push_back({.kind = CtlKind::Static, .caption = "+", .row = row});
        }
        // Relies on IDC_CSC_PLUS1 to IDC_CSC_PLUS3 being consecutive: rows 0 to 2 give 1620 to
        // 1622.
        c.push_back({.id = IDC_CSC_PLUS1 + row, .kind = CtlKind::Static, .caption = "+", .row = row});
        c.push_back({.id = cells[3], .kind = CtlKind::Edit, .row = row});
    }
    // Page rows 3 to 6, below the matrix. The three radio boxes and the preset button share row 4.
    // The mode label and its combo are created hidden and have to be shown together.
    const std::vector<CControlDef> rest = {
        {.id = IDC_CSC_BYPASS, .kind = CtlKind::CheckBox, .caption = "&Bypass CSC", .row = 3},
        {.id = IDC_CSC_RGB_OUTPUT, .kind = CtlKind::CheckBox, .caption = "&RGB Output", .row = 3},
        {.id = IDC_CSC_PROTECTION, .kind = CtlKind::CheckBox, .caption = "&Under/Overflow Protection", .row = 3},

        {.id = IDC_CSC_CODE_RANGE_BOX, .kind = CtlKind::GroupBox, .caption = "Code Range", .row = 4},
        {.id = IDC_CSC_SMPTE, .kind = CtlKind::Radio, .caption = "SMPTE Std.", .flags = kGroup, .row = 0,
         .group = IDC_CSC_CODE_RANGE_BOX},
        {.id = IDC_CSC_FULL_RANGE, .kind = CtlKind::Radio, .caption = "0 - 1023", .row = 1,
         .group = IDC_CSC_CODE_RANGE_BOX},
        {.id = IDC_CSC_SYSTEM_BOX, .kind = CtlKind::GroupBox, .caption = "System", .row = 4},
        {.id = IDC_CSC_HDTV, .kind = CtlKind::Radio, .caption = "HDTV", .flags = kGroup, .row = 0,
         .group = IDC_CSC_SYSTEM_BOX},
        {.id = IDC_CSC_SDTV, .kind = CtlKind::Radio, .caption = "SDTV", .row = 1, .group = IDC_CSC_SYSTEM_BOX},
        {.id = IDC_CSC_DIRECTION_BOX, .kind = CtlKind::GroupBox, .caption = "Conversion", .row = 4},
        {.id = IDC_CSC_RGB_TO_YCBCR, .kind = CtlKind::Radio, .caption = "RGB to YCbCr", .flags = kGroup, .row = 0,
         .group = IDC_CSC_DIRECTION_BOX},
        {.id = IDC_CSC_YCBCR_TO_RGB, .kind = CtlKind::Radio, .caption = "YCbCr to RGB", .row = 1,
         .group = IDC_CSC_DIRECTION_BOX},
        {.id = IDC_CSC_LOAD_PRESET, .kind = CtlKind::PushButton, .caption = "&Load Preset Values", .row = 4},

        {.id = IDC_CSC_MODE_LABEL, .kind = CtlKind::Static, .caption = "CSC Mode", .flags = kHidden, .row = 5},
        {.id = IDC_CSC_MODE, .kind = CtlKind::ComboBox, .flags = kDropList | kHidden, .row = 5,
         .items = {"YCbCr => YCbCr (CSC bypassed)", "RGB => RGB (CSC bypassed)", "RGB => YCbCr", "YCbCr => RGB"}},
        {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "&Read All", .row = 6},
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return {IDD_CSC, "CSC", c};
}

// Builds four stage boxes with three channel rows each; a channel row is a label, an edit, an
// up-down and an enable box.
CDialogTemplate CsmTemplate()
{
    // The order is fixed by the id tables: these names are indexed by stage, and those below by
    // channel, just as IDC_CSM_EDIT is.
    static const char* const kStages[4] = {"Low Clip", "High Clip", "Shift", "Multiply"};
    static const char* const kChannels[3] = {"G / Y", "B / Cb", "R / Cr"};
    std::vector<CControlDef> c;
    for (int stage = 0; stage < 4; ++stage) {
        const int box = kCsmStageBox[stage];
        // Integer division puts two boxes on a page row: stages 0 and 1 on row 0, stages 2 and 3
        // on row 1.
        c.push_back({.id = box, .kind = CtlKind::GroupBox, .caption = kStages[stage], .row = stage / 2});
        for (int ch = 0; ch < 3; ++ch) {
            c.push_back(Label(kChannels[ch], ch, box));
            // A multiply value is shown as a factor, not as the up-down's position.
            EditWithSpin(c, IDC_CSM_EDIT[stage][ch], IDC_CSM_SPIN[stage][ch], ch, box, stage != 3);
            // Stage 2, channel 1 (Shift, B / Cb), for example, gets edit 1163, up-down 1176 and
            // this check box as 1203.
            c.push_back({.id = IDC_CSM_ENABLE[stage][ch], .kind = CtlKind::CheckBox, .caption = "Enable", .row = ch,
                         .group = box});
        }
    }
    // Row 2 is the first page row below the two rows of boxes.
    c.push_back({.id = IDC_CSM_OVERFLOW, .kind = CtlKind::CheckBox, .caption = "&Overflow Protection", .row = 2});
    c.push_back(ReadAll(3));
    return {IDD_QMV9902_CSM, "CSM", c};
}

// Stacks three boxes: amplitudes on page row 0, output sync on row 1, CGMS and Macrovision on row
// 2. The two column headings take row 0 of the amplitude box.
CDialogTemplate OutputTemplate()
{
    std::vector<CControlDef> c = {
        {.id = kOutAmplitudeBox, .kind = CtlKind::GroupBox, .caption = "YCbCr Output Amplitude", .row = 0},
        Label("Y", 0, kOutAmplitudeBox),
        Label("CbCr", 0, kOutAmplitudeBox),
    };
    static const char* const kStates[3] = {"During PAD_TO_SYNC and SYNC_TO_VIDEO states", "During SYNC_LOW state",
                                           "During SYNC_HIGH state"};
    // state + 1 leaves row 0 to the headings, and comp picks the column under Y or CbCr. State 2
    // with comp 1 puts edit 1153 and up-down 1222 on row 3.
    for (int state = 0; state < 3; ++state) {
        c.push_back(Label(kStates[state], state + 1, kOutAmplitudeBox));
        for (int comp = 0; comp < 2; ++comp)
            EditWithSpin(c, IDC_OUT_AMP_EDIT[state][comp], IDC_OUT_AMP_SPIN[state][comp], state + 1,
                         kOutAmplitudeBox);
    }
    c.push_back({.id = kOutSyncBox, .kind = CtlKind::GroupBox, .caption = "Output Sync", .row = 1});
    c.push_back(Label("HS_OUT Polarity", 0, kOutSyncBox));
    c.push_back({.id = IDC_OUT_HS_POL, .kind = CtlKind::PushButton, .caption = "+", .row = 0, .group = kOutSyncBox});
    c.push_back(Label("VS_OUT Polarity", 0, kOutSyncBox));
    c.push_back({.id = IDC_OUT_VS_POL, .kind = CtlKind::PushButton, .caption = "+", .row = 0, .group = kOutSyncBox});
    // Has to keep the order of IDC_OUT_SYNC_EDIT and IDC_OUT_SYNC_SPIN, or a label would stand
    // beside another item's value.
    static const char* const kSync[6] = {"HS_OUT Length",         "VS_OUT Length (Field 1)", "VS_OUT Length (Field 2)",
                                         "HS_OUT Delay",          "VS_OUT Delay (Field 1)",  "VS_OUT Delay (Field 2)"};
    // Rows 1 to 6, since the polarity buttons take row 0. i = 0 gives edit 1159 with up-down 1171,
    // and i = 1 gives 1223 with 1172; the numbers are too irregular to compute.
    for (int i = 0; i < 6; ++i) {
        c.push_back(Label(kSync[i], 1 + i, kOutSyncBox));
        EditWithSpin(c, IDC_OUT_SYNC_EDIT[i], IDC_OUT_SYNC_SPIN[i], 1 + i, kOutSyncBox);
    }
    // Header and payload share row 2 of the box, each edit right after its label.
    const std::vector<CControlDef> rest = {
        {.id = kOutCgmsBox, .kind = CtlKind::GroupBox, .caption = "CGMS and Macrovision", .row = 2},
        {.id = IDC_OUT_MACROVISION, .kind = CtlKind::CheckBox, .caption = "Enable Macrovision Insertion", .row = 0,
         .group = kOutCgmsBox},
        {.id = IDC_OUT_CGMS, .kind = CtlKind::CheckBox, .caption = "Enable CGMS Data Insertion (525 Progressive only)",
         .row = 1, .group = kOutCgmsBox},
        Label("CGMS Header", 2, kOutCgmsBox),
        {.id = IDC_OUT_CGMS_HEADER, .kind = CtlKind::Edit, .row = 2, .group = kOutCgmsBox},
        Label("CGMS Payload", 2, kOutCgmsBox),
        {.id = IDC_OUT_CGMS_PAYLOAD, .kind = CtlKind::Edit, .row = 2, .group = kOutCgmsBox},
        ReadAll(3),
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return {IDD_QMV9902_OUTPUT, "Output Controls", c};
}

} // namespace dac_templates

// Returns the five pages in the order Input Controls, DTG, CSC, CSM, Output Controls.
const std::vector<CDialogTemplate>& DacDialogTemplates()
{
    // The builders run once, at the first call. They read constexpr id tables, so the result does
    // not depend on the order in which other globals are initialized.
    static const std::vector<CDialogTemplate> templates = {
        dac_templates::InputTemplate(), dac_templates::DtgTemplate(), dac_templates::CscTemplate(),
        dac_templates::CsmTemplate(),   dac_templates::OutputTemplate(),
    };
    return templates;
}
