// The application shell's dialogs: About and the configuration dialog.
#include "res/ShellIds.h"
#include "res/Templates.h"

// Returns the About and configuration templates, which AllDialogTemplates and FindDialogTemplate
// reach through kGroups. In the About box the version line is made of two controls in row 1: a
// fixed label, whose trailing blanks keep the two apart, and IDC_ABOUT_VERSION, which has no
// caption here and so needs its text from code. The fixed labels share IDC_STATIC and therefore
// cannot be told apart by id. In the configuration dialog IDCANCEL is captioned "Exit Program", so
// cancelling there promises more than shutting the dialog.
const std::vector<CDialogTemplate>& ShellDialogTemplates()
{
    // Each device box of the configuration dialog holds a list and a set of address radios, and
    // kGroup on the first radio opens its set. A radio put before that one would have to take over
    // the flag. The ids of the sets interleave: the decoder has 1001, 1002, 1004 and 1005, the
    // encoder 1003 and 1006, so a loop over a range of ids would touch the other device's buttons.
    // Addresses are in eight-bit form with the read/write bit lowest, which is why they step by 2:
    // B8h is the seven-bit 5Ch shifted left once.
    static const std::vector<CDialogTemplate> templates = {
        {IDD_ABOUTBOX,
         "About Lumbra",
         {
             {.id = IDC_ABOUT_ICON, .kind = CtlKind::Static, .row = 0},
             {.id = IDC_STATIC, .kind = CtlKind::Static, .caption = "Lumbra Workbench", .row = 0},
             {.id = IDC_STATIC, .kind = CtlKind::Static, .caption = "Lumbra Version  ", .row = 1},
             {.id = IDC_ABOUT_VERSION, .kind = CtlKind::Static, .row = 1},
             {.id = IDC_STATIC, .kind = CtlKind::Static, .caption = "Brelvik", .row = 2},
             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow},
         }},
        {IDD_CONFIG,
         "Lumbra Configuration",
         {
             {.id = IDC_CONFIG_DECODER_BOX, .kind = CtlKind::GroupBox, .caption = "Video Decoder (VID_DEC)", .row = 0},
             {.id = IDC_CONFIG_DECODER_LIST, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 0,
              .group = IDC_CONFIG_DECODER_BOX},
             {.id = IDC_CONFIG_DECODER_DVB, .kind = CtlKind::CheckBox, .caption = "DVB", .row = 0,
              .group = IDC_CONFIG_DECODER_BOX},
             {.kind = CtlKind::Static, .caption = "I2C Address", .row = 1, .group = IDC_CONFIG_DECODER_BOX},
             {.id = IDC_CONFIG_DECODER_B8, .kind = CtlKind::Radio, .caption = "B8h", .flags = kGroup, .row = 1,
              .group = IDC_CONFIG_DECODER_BOX},
             {.id = IDC_CONFIG_DECODER_BA, .kind = CtlKind::Radio, .caption = "BAh", .row = 1,
              .group = IDC_CONFIG_DECODER_BOX},
             {.id = IDC_CONFIG_DECODER_BC, .kind = CtlKind::Radio, .caption = "BCh", .row = 1,
              .group = IDC_CONFIG_DECODER_BOX},
             {.id = IDC_CONFIG_DECODER_BE, .kind = CtlKind::Radio, .caption = "BEh", .row = 1,
              .group = IDC_CONFIG_DECODER_BOX},

             {.id = IDC_CONFIG_ENCODER_BOX, .kind = CtlKind::GroupBox, .caption = "Video Encoder (VID_ENC)", .row = 1},
             {.id = IDC_CONFIG_ENCODER_LIST, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 0,
              .group = IDC_CONFIG_ENCODER_BOX},
             {.kind = CtlKind::Static, .caption = "I2C Address", .row = 1, .group = IDC_CONFIG_ENCODER_BOX},
             {.id = IDC_CONFIG_ENCODER_ADDR0, .kind = CtlKind::Radio, .caption = "40h", .flags = kGroup, .row = 1,
              .group = IDC_CONFIG_ENCODER_BOX},
             {.id = IDC_CONFIG_ENCODER_ADDR1, .kind = CtlKind::Radio, .caption = "42h", .row = 1,
              .group = IDC_CONFIG_ENCODER_BOX},

             {.id = IDC_CONFIG_QMV9902_BOX, .kind = CtlKind::GroupBox, .caption = "Video DAC", .row = 2},
             {.id = IDC_CONFIG_QMV9902_LIST, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 0,
              .group = IDC_CONFIG_QMV9902_BOX, .items = {"NOT USED", "QMV9902"}},
             {.kind = CtlKind::Static, .caption = "I2C Address", .row = 1, .group = IDC_CONFIG_QMV9902_BOX},
             {.id = IDC_CONFIG_QMV9902_40, .kind = CtlKind::Radio, .caption = "40h", .flags = kGroup, .row = 1,
              .group = IDC_CONFIG_QMV9902_BOX},
             {.id = IDC_CONFIG_QMV9902_42, .kind = CtlKind::Radio, .caption = "42h", .row = 1,
              .group = IDC_CONFIG_QMV9902_BOX},

             {.id = IDC_CONFIG_QMA7720_BOX, .kind = CtlKind::GroupBox, .caption = "Graphics Digitiser", .row = 3},
             {.id = IDC_CONFIG_QMA7720_LIST, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 0,
              .group = IDC_CONFIG_QMA7720_BOX, .items = {"NOT USED", "QMA7720"}},
             {.id = IDC_CONFIG_QMA7720_DVB, .kind = CtlKind::CheckBox, .caption = "DVB", .row = 0,
              .group = IDC_CONFIG_QMA7720_BOX},
             {.kind = CtlKind::Static, .caption = "I2C Address", .row = 1, .group = IDC_CONFIG_QMA7720_BOX},
             {.id = IDC_CONFIG_QMA7720_B8, .kind = CtlKind::Radio, .caption = "B8h", .flags = kGroup, .row = 1,
              .group = IDC_CONFIG_QMA7720_BOX},
             {.id = IDC_CONFIG_QMA7720_BA, .kind = CtlKind::Radio, .caption = "BAh", .row = 1,
              .group = IDC_CONFIG_QMA7720_BOX},

             {.id = IDC_CONFIG_QMD8804_BOX, .kind = CtlKind::GroupBox, .caption = "QMD8804", .row = 4},
             {.id = IDC_CONFIG_QMD8804_LIST, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 0,
              .group = IDC_CONFIG_QMD8804_BOX, .items = {"NOT USED", "QMD8804T"}},
             {.kind = CtlKind::Static, .caption = "I2C Address", .row = 1, .group = IDC_CONFIG_QMD8804_BOX},
             {.id = IDC_CONFIG_QMD8804_B8, .kind = CtlKind::Radio, .caption = "B8h", .flags = kGroup, .row = 1,
              .group = IDC_CONFIG_QMD8804_BOX},
             {.id = IDC_CONFIG_QMD8804_BA, .kind = CtlKind::Radio, .caption = "BAh", .row = 1,
              .group = IDC_CONFIG_QMD8804_BOX},

             {.id = IDC_CONFIG_PC_INTERFACE, .kind = CtlKind::GroupBox, .caption = "PC Interface", .row = 5},
             {.id = IDC_CONFIG_PARALLEL_PORT, .kind = CtlKind::Radio, .caption = "Parallel Port", .flags = kGroup,
              .row = 0, .group = IDC_CONFIG_PC_INTERFACE},
             {.id = IDC_CONFIG_USB, .kind = CtlKind::Radio, .caption = "USB", .row = 0,
              .group = IDC_CONFIG_PC_INTERFACE},

             {.id = IDC_CONFIG_OPTIONS_BOX, .kind = CtlKind::GroupBox, .caption = "Options", .row = 6},
             {.kind = CtlKind::Static, .caption = "I2C System Test (after clicking OK).", .row = 0,
              .group = IDC_CONFIG_OPTIONS_BOX},
             {.id = IDC_CONFIG_SYSTEM_TEST, .kind = CtlKind::PushButton, .caption = "ENABLE", .row = 0,
              .group = IDC_CONFIG_OPTIONS_BOX},
             {.kind = CtlKind::Static, .caption = "I2C Acknowledge Checking", .row = 1,
              .group = IDC_CONFIG_OPTIONS_BOX},
             {.id = IDC_CONFIG_ACK_CHECK, .kind = CtlKind::PushButton, .caption = "ENABLE", .row = 1,
              .group = IDC_CONFIG_OPTIONS_BOX},
             {.kind = CtlKind::Static, .caption = "Auto-Update from Device", .row = 2,
              .group = IDC_CONFIG_OPTIONS_BOX},
             {.id = IDC_CONFIG_AUTO_UPDATE, .kind = CtlKind::PushButton, .caption = "ENABLE", .row = 2,
              .group = IDC_CONFIG_OPTIONS_BOX},

             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow},
             {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "&Exit Program", .row = kButtonRow},
         }},
    };
    // The lists for the video DAC, the digitiser and the QMD8804 leave here with their entries,
    // "NOT USED" at index 0 and the device at index 1, while the decoder and encoder lists leave
    // empty and have to be filled by code. The QMD8804 box is not marked hidden either, so hiding
    // it is up to the dialog. The three ENABLE controls are push buttons, which keep no checked
    // state of their own, so their state has to be held elsewhere. The table itself is static and
    // const, and references to it stay good until the program ends.
    return templates;
}
