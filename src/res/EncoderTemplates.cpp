// The video-encoder sheet's six pages. Combo boxes carry their list texts
// exactly as the pages show them (leading blanks and asterisks included);
// the signal and polarity lists of the Programmable I/O page are filled by
// the page. The phase's up-down control has no buddy: the page writes the
// phase in degrees into its text box itself.
#include "res/EncoderIds.h"
#include "res/RegEditIds.h"
#include "res/TemplateControls.h"
#include "res/Templates.h"

namespace encoder_templates {

using template_controls::Check;
using template_controls::Edit;
using template_controls::Label;
using template_controls::List;
using template_controls::ReadAll;
using template_controls::Shown;
using template_controls::Spin;

// Shared by the Y and the CrCb format lists, so a change here alters both. The first character of
// each text is a marker column, an asterisk or a blank, and belongs to the text: code that
// compares or searches for an entry has to include it. The two vectors here are filled during
// static initialization, so Templates() must not run before that, for instance from the
// initializer of a global object in another source file.
const std::vector<std::string> kTwosComplement = {"*2's Complement", " Binary"};
// Shared by the direction lists of RCV1, RCV2 and RCM2. RCM1 has neither a direction nor a
// polarity list on its page, only a signal list. Position 0 is input, 1 is output and 2 is not
// used, so a new entry put anywhere but at the end would shift the positions that follow it for
// all three lists at once.
const std::vector<std::string> kDirections = {"*Input Pin", " Output Pin", " Not Used"};

// Builds the six pages from scratch and returns them by value, so each call makes a new set;
// EncoderDialogTemplates() calls it once and keeps the result. The helpers take the control's id
// or text and its row, and Spin takes its own id first, then the id of the box it drives, then the
// row. Swapping those two ids would still compile, as both are plain integers. Labels carry no id,
// so their texts are fixed here, while Shown controls have an id and no text.
std::vector<CDialogTemplate> Templates()
{
    // On each page Read All takes the row after the last one used, for example row 10 below rows 0
    // to 9, so it has to move when a row is added. Keep list entries in order, even where they
    // look unsorted: the phase reset list has 8 fields at position 2 and 4 fields at position 3.
    // Chroma delay position n stands for n * 0.5 pixel clocks, so 3 is 1.5. Of the I/O signal
    // lists only RCM1's has its texts here. The six control bits use ids 1260 to 1265, three to a
    // row, and start as a question mark.
    return {
        {IDD_VIDENC_DIGITAL_INPUT,
         "Digital Video Input",
         {
             Label("Sampling Rate", 0), List(IDC_DI_SAMPLING_RATE, 0, 0, {"ITU-R BT.601", "Square Pixel"}),
             Label("Field Rate", 0), List(IDC_DI_FIELD_RATE, 0, 0, {"50 Hz", "60 Hz"}),
             Label("Video Data Input Format", 1),
             List(IDC_DI_INPUT_FORMAT, 1, 0,
                  {"Reserved", "16-line YUV 4:2:2", "  8-line YUV 4:2:2", "  8-line ITU-R BT.656"}),
             Label("Video Data Input Port", 1), List(IDC_DI_INPUT_PORT, 1, 0, {"VP1", "VP2"}),
             Label("Video Data Latching Mode", 2), Shown(IDC_DI_LATCHING_MODE, 2),
             Label("Y Data Input Format", 3), List(IDC_DI_Y_FORMAT, 3, 0, kTwosComplement),
             Label("CrCb Data Input Format", 3), List(IDC_DI_CRCB_FORMAT, 3, 0, kTwosComplement),
             Label("Y Gain Control", 4), Edit(IDC_DI_Y_GAIN, 4), Spin(IDC_DI_Y_GAIN_SPIN, IDC_DI_Y_GAIN, 4),
             Label("Cr Gain Control", 4), Edit(IDC_DI_CR_GAIN, 4), Spin(IDC_DI_CR_GAIN_SPIN, IDC_DI_CR_GAIN, 4),
             Label("Cb Gain Control", 4), Edit(IDC_DI_CB_GAIN, 4), Spin(IDC_DI_CB_GAIN_SPIN, IDC_DI_CB_GAIN, 4),
             Label("Newline to Req Min Delay", 5), Edit(IDC_DI_NEWLINE_DELAY, 5),
             Spin(IDC_DI_NEWLINE_DELAY_SPIN, IDC_DI_NEWLINE_DELAY, 5),
             Label("ITU-R BT.656 F and V Bit Detect", 6),
             List(IDC_DI_FV_DETECT, 6, 0, {"*On both EAV and SAV", " Only on EAV", ""}),
             Check(IDC_DI_PAL, "Enable Phase-Alternating Line", 7),
             Check(IDC_DI_GENLOCK, "Enable Genlock Control", 7),
             Check(IDC_DI_FREE_RUN, "Enable Free-Running Mode", 8),
             Check(IDC_DI_PATTERN, "Enable Int. Pattern Generator", 8),
             Check(IDC_DI_IGNORE_PROT, "ITU-R BT.656 Ignore Prot. Bits", 9),
             Check(IDC_DI_PHASE_INVERSION, "Enable Switch Phase Inversion", 9),
             ReadAll(10),
         }},
        {IDD_VIDENC_COLOR_MOD,
         "Color Modulator / DACs",
         {
             Label("Color Burst Amplitude", 0), Edit(IDC_CM_BURST, 0), Spin(IDC_CM_BURST_SPIN, IDC_CM_BURST, 0),
             Label("Color Sub-Carrier Freq. Factor", 1), Edit(IDC_CM_FREQ_FACTOR, 1),
             Label("Color Sub-Carrier Phase (degrees)", 2), Edit(IDC_CM_PHASE, 2),
             Spin(IDC_CM_PHASE_SPIN, 0, 2),
             Label("Phase Reset Mode", 3),
             List(IDC_CM_PHASE_RESET, 3, 0,
                  {"*No reset", " Reset every 2 lines", " Reset every 8 fields", " Reset every 4 fields"}),
             Label("Chroma Delay for S-Video", 4),
             List(IDC_CM_CHROMA_DELAY, 4, 0,
                  {"*0", " 0.5 Pixel Clocks", " 1.0 Pixel Clocks", " 1.5 Pixel Clocks", " 2.0 Pixel Clocks"}),
             Check(IDC_CM_CREF, "Enable CREF Modulation", 5),
             Check(IDC_CM_BW_ENLARGE, "Enable Chroma B/W Enlarge", 5),
             Check(IDC_CM_CROSS_COLOR, "Enable Cross-Color Reduction", 6),
             Label("Blank Level", 7), Edit(IDC_CM_BLANK_LEVEL, 7),
             Spin(IDC_CM_BLANK_LEVEL_SPIN, IDC_CM_BLANK_LEVEL, 7),
             Label("Black Level", 7), Edit(IDC_CM_BLACK_LEVEL, 7),
             Spin(IDC_CM_BLACK_LEVEL_SPIN, IDC_CM_BLACK_LEVEL, 7),
             Check(IDC_CM_POWER_COMP, "Power Down Comp Video DAC", 8),
             Check(IDC_CM_POWER_SVIDEO, "Power Down S-Video DAC", 8),
             ReadAll(9),
         }},
        {IDD_VIDENC_SCALER,
         "Scaler / Closed Caption",
         {
             Label("Vertical Scaling Mode", 0),
             List(IDC_SC_V_MODE, 0, 0,
                  {"*Disabled", " Nearest Neighbor", " Coeff: 1/4, 1/2, 1/4", " Coeff: 1/8, 3/4, 1/8"}),
             Label("Horizontal Scaling Mode", 0),
             List(IDC_SC_H_MODE, 0, 0, {"*Disabled", " Nearest Neighbor", " Coeff: TBD", " Reserved"}),
             Label("Source Lines Per Frame", 1), Edit(IDC_SC_SRC_LINES, 1),
             Spin(IDC_SC_SRC_LINES_SPIN, IDC_SC_SRC_LINES, 1),
             Label("Source Pixels Per Line", 1), Edit(IDC_SC_SRC_PIXELS, 1),
             Spin(IDC_SC_SRC_PIXELS_SPIN, IDC_SC_SRC_PIXELS, 1),
             Label("Destination Lines Per Frame", 2), Edit(IDC_SC_DST_LINES, 2),
             Spin(IDC_SC_DST_LINES_SPIN, IDC_SC_DST_LINES, 2),
             Label("Destination Pixels Per Line", 2), Edit(IDC_SC_DST_PIXELS, 2),
             Spin(IDC_SC_DST_PIXELS_SPIN, IDC_SC_DST_PIXELS, 2),
             Label("V Overscan Comp. Ratio", 3), Edit(IDC_SC_V_RATIO, 3),
             Label("H Overscan Comp. Ratio", 3), Edit(IDC_SC_H_RATIO, 3),
             Label("Scaled Image V Offset", 4), Edit(IDC_SC_V_OFFSET, 4),
             Spin(IDC_SC_V_OFFSET_SPIN, IDC_SC_V_OFFSET, 4),
             Label("Scaled Image H Offset", 4), Edit(IDC_SC_H_OFFSET, 4),
             Spin(IDC_SC_H_OFFSET_SPIN, IDC_SC_H_OFFSET, 4),
             Check(IDC_SC_FIELD_SWAP, "Enable Field Swap", 5),
             Label("Line Select", 6), Edit(IDC_SC_LINE_SELECT, 6),
             Label("Line 21 Encoding Mode", 6),
             List(IDC_SC_LINE21_MODE, 6, 0,
                  {" OFF", " Encode 1st field (Odd)", " Encode 2nd field (Even)", " Encode both fields"}),
             Label("Odd Field CC String", 7), Edit(IDC_SC_ODD_CC, 7),
             Label("Even Field CC String", 8), Edit(IDC_SC_EVEN_CC, 8),
             ReadAll(9),
         }},
        {IDD_VIDENC_PROG_IO,
         "Programmable I/O",
         {
             Label("RCV1", 0), Label("Direction", 0), List(IDC_PIO_RCV1_DIRECTION, 0, 0, kDirections),
             Label("Polarity", 0), List(IDC_PIO_RCV1_POLARITY, 0, 0), Label("Signal", 0),
             List(IDC_PIO_RCV1_SIGNAL, 0, 0),
             Label("RCV2", 1), Label("Direction", 1), List(IDC_PIO_RCV2_DIRECTION, 1, 0, kDirections),
             Label("Polarity", 1), List(IDC_PIO_RCV2_POLARITY, 1, 0), Label("Signal", 1),
             List(IDC_PIO_RCV2_SIGNAL, 1, 0),
             Label("RCV2 H Active Start", 2), Edit(IDC_PIO_RCV2_START, 2),
             Spin(IDC_PIO_RCV2_START_SPIN, IDC_PIO_RCV2_START, 2),
             Label("RCV2 H Active End", 2), Edit(IDC_PIO_RCV2_END, 2),
             Spin(IDC_PIO_RCV2_END_SPIN, IDC_PIO_RCV2_END, 2),
             Label("RCM1", 3), Label("Signal", 3), List(IDC_PIO_RCM1_SIGNAL, 3, 0, {" VS", " FS", " FSEQ"}),
             Label("RCM2", 4), Label("Direction", 4), List(IDC_PIO_RCM2_DIRECTION, 4, 0, kDirections),
             Label("Polarity", 4), List(IDC_PIO_RCM2_POLARITY, 4, 0), Label("Signal", 4),
             List(IDC_PIO_RCM2_SIGNAL, 4, 0),
             Label("RCM2 H Active Start", 5), Edit(IDC_PIO_RCM2_START, 5),
             Spin(IDC_PIO_RCM2_START_SPIN, IDC_PIO_RCM2_START, 5),
             Label("RCM2 H Active End", 5), Edit(IDC_PIO_RCM2_END, 5),
             Spin(IDC_PIO_RCM2_END_SPIN, IDC_PIO_RCM2_END, 5),
             Label("SCN", 6), {.id = IDC_PIO_BIT_FIRST, .kind = CtlKind::Static, .caption = "?", .row = 6},
             Label("HSINSEL", 6), {.id = IDC_PIO_BIT_FIRST + 1, .kind = CtlKind::Static, .caption = "?", .row = 6},
             Label("RCV1AB", 6), {.id = IDC_PIO_BIT_FIRST + 2, .kind = CtlKind::Static, .caption = "?", .row = 6},
             Label("CBLFV2", 7), {.id = IDC_PIO_BIT_FIRST + 3, .kind = CtlKind::Static, .caption = "?", .row = 7},
             Label("RCM1AB", 7), {.id = IDC_PIO_BIT_FIRST + 4, .kind = CtlKind::Static, .caption = "?", .row = 7},
             Label("CBLFM2", 7), {.id = IDC_PIO_BIT_FIRST + 5, .kind = CtlKind::Static, .caption = "?", .row = 7},
             ReadAll(8),
         }},
        {IDD_VIDENC_SYNC,
         "Synchronization",
         {
             Label("V Trigger Phase", 0), Edit(IDC_SY_V_TRIGGER, 0), Spin(IDC_SY_V_TRIGGER_SPIN, IDC_SY_V_TRIGGER, 0),
             Label("H Trigger Phase", 0), Edit(IDC_SY_H_TRIGGER, 0), Spin(IDC_SY_H_TRIGGER_SPIN, IDC_SY_H_TRIGGER, 0),
             Label("First Active Line", 1), Edit(IDC_SY_FIRST_LINE, 1),
             Spin(IDC_SY_FIRST_LINE_SPIN, IDC_SY_FIRST_LINE, 1),
             Label("Last Active Line", 1), Edit(IDC_SY_LAST_LINE, 1), Spin(IDC_SY_LAST_LINE_SPIN, IDC_SY_LAST_LINE, 1),
             Label("Half-Lines per Field", 2), Edit(IDC_SY_HALF_LINES, 2),
             Spin(IDC_SY_HALF_LINES_SPIN, IDC_SY_HALF_LINES, 2),
             Label("V Blank Gen Mode", 3),
             List(IDC_SY_V_BLANK_MODE, 3, 0, {"*Per FAL and LAL", " Forced at field sync & Eq"}),
             Label("Active Video Gen Mode", 4),
             List(IDC_SY_ACTIVE_VIDEO_MODE, 4, 0,
                  {"*Default H, Prog V or Ext", " Default H and Prog V", " External H and V", " Prog H and Prog V"}),
             Check(IDC_SY_BLANK_SHAPING, "Enable Blank Shaping", 5),
             ReadAll(6),
         }},
        {IDD_VIDENC_STATUS,
         "Status",
         {
             Label("Device ID", 0), Shown(IDC_ST_DEVICE_ID, 0),
             Label("Revision ID", 0), Shown(IDC_ST_REVISION_ID, 0),
             Label("Field Sequence ID", 1), Shown(IDC_ST_FIELD_SEQUENCE, 1),
             Label("S-Video Connection Status", 2), Shown(IDC_ST_SVIDEO, 2),
             Label("Comp Video Connection Status", 3), Shown(IDC_ST_COMPOSITE, 3),
             Label("Closed Caption Even Field Status", 4), Shown(IDC_ST_CC_EVEN, 4),
             Label("Closed Caption Odd Field Status", 5), Shown(IDC_ST_CC_ODD, 5),
             ReadAll(6),
         }},
    };
}

} // namespace encoder_templates

// Gives access to the encoder pages as one shared, read-only list, in the order digital input,
// color modulator, scaler, programmable I/O, synchronization, status. That order differs from the
// order of the dialog ids, where the color modulator (152) comes after synchronization (150), so a
// page's index cannot be worked out from its id. Callers must not change the entries, and they can
// keep references to them until static objects are destroyed at exit.
const std::vector<CDialogTemplate>& EncoderDialogTemplates()
{
    // Runs Templates() on the first call only. The language guarantees that threads arriving
    // together wait for one initialization to finish, and if building the list throws, the next
    // call tries again. By being built on demand, the list also costs nothing until a page is
    // first asked for.
    static const std::vector<CDialogTemplate> templates = encoder_templates::Templates();
    // The same object comes back each time, so addresses of its elements can be compared and
    // stored between calls.
    return templates;
}
