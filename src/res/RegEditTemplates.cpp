// The register editors' dialogs: the register-map window and the progress
// window of its long loops. The register map's up-down controls stand beside
// their edits without writing their position there: the window itself puts
// the register or value into the edit.
#include "res/RegEditIds.h"
#include "res/Templates.h"

// Gives the two templates their place in the program: kGroups in Templates.cpp lists this
// function, and FindDialogTemplate searches the returned table by id. Both templates have the
// title "Register Map", so only IDD_REGMAP and IDD_LOOP_PROGRESS tell them apart. IDCANCEL also
// stands in both, as Close in the register map and as Stop in the progress window, where it is the
// default button too. In the register map the default button is Read All.
const std::vector<CDialogTemplate>& RegEditDialogTemplates()
{
    // The initialisers name their fields in the order CControlDef declares them, as C++ demands,
    // and a field left out keeps its default. Row numbers start again at 0 inside a group box: Dec
    // and Hex have row 0 within the Radix box, which itself stands in row 1 of the window. kGroup
    // on Dec opens the radio pair that Hex joins. Controls with kHidden, such as the slave address
    // and the indirect register buttons, stay out of sight until code shows them. The two "Edit
    // Indirect Registers" buttons differ by id alone. "(1 - 999)" is plain text and limits nothing
    // by itself.
    static const std::vector<CDialogTemplate> templates = {
        {IDD_REGMAP,
         "Register Map",
         {
             {.id = IDC_REGMAP_LIST, .kind = CtlKind::ListView, .flags = kBorder | kVScroll, .row = 0},

             {.kind = CtlKind::Static, .caption = "Address", .row = 1},
             {.id = IDC_REGMAP_ADDRESS, .kind = CtlKind::Edit, .row = 1},
             {.id = IDC_REGMAP_ADDRESS_SPIN, .kind = CtlKind::UpDown, .flags = kVertical, .row = 1},
             {.kind = CtlKind::Static, .caption = "Data", .row = 1},
             {.id = IDC_REGMAP_DATA, .kind = CtlKind::Edit, .row = 1},
             {.id = IDC_REGMAP_DATA_SPIN, .kind = CtlKind::UpDown, .flags = kVertical, .row = 1},
             {.id = IDC_REGMAP_RADIX_BOX, .kind = CtlKind::GroupBox, .caption = "Radix", .row = 1},
             {.id = IDC_REGMAP_DEC, .kind = CtlKind::Radio, .caption = "Dec", .flags = kGroup, .row = 0,
              .group = IDC_REGMAP_RADIX_BOX},
             {.id = IDC_REGMAP_HEX, .kind = CtlKind::Radio, .caption = "Hex", .row = 0,
              .group = IDC_REGMAP_RADIX_BOX},
             {.id = IDC_REGMAP_SLAVE_LABEL, .kind = CtlKind::Static, .caption = "I2C Slave\nAddress",
              .flags = kHidden, .row = 1},
             {.id = IDC_REGMAP_SLAVE, .kind = CtlKind::Edit, .flags = kHidden, .row = 1},

             {.id = IDC_REGMAP_WRITE, .kind = CtlKind::PushButton, .caption = "&Write", .row = 2},
             {.id = IDC_REGMAP_READ, .kind = CtlKind::PushButton, .caption = "&Read", .row = 2},
             {.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "Read &All", .flags = kDefault, .row = 2},
             {.id = IDC_REGMAP_REPEATED_START, .kind = CtlKind::CheckBox, .caption = "Use Repeated Start",
              .flags = kHidden, .row = 2},

             {.id = IDC_REGMAP_LOOP_LABEL, .kind = CtlKind::Static, .caption = "Loop Count", .row = 3},
             {.id = IDC_REGMAP_LOOP_COUNT, .kind = CtlKind::Edit, .row = 3},
             {.id = IDC_REGMAP_LOOP_RANGE, .kind = CtlKind::Static, .caption = "(1 - 999)", .row = 3},
             {.kind = CtlKind::Static, .caption = "Applies to Write\nand Read buttons.", .row = 3},
             {.id = IDC_REGMAP_HISTOGRAM_BOX, .kind = CtlKind::GroupBox, .caption = "Histogram on Loop Count Reads",
              .row = 3},
             {.id = IDC_REGMAP_HISTOGRAM, .kind = CtlKind::CheckBox, .caption = "Enable", .row = 0,
              .group = IDC_REGMAP_HISTOGRAM_BOX},
             {.kind = CtlKind::Static, .caption = "AND\nMask", .row = 0, .group = IDC_REGMAP_HISTOGRAM_BOX},
             {.id = IDC_REGMAP_MASK, .kind = CtlKind::Edit, .row = 0, .group = IDC_REGMAP_HISTOGRAM_BOX},
             {.id = IDC_REGMAP_SHOW, .kind = CtlKind::PushButton, .caption = "&Show", .row = 0,
              .group = IDC_REGMAP_HISTOGRAM_BOX},

             {.id = IDC_REGMAP_NOTE1, .kind = CtlKind::Static,
              .caption = "NOTE 1: Any address not shown in the list can be accessed by typing the address and then "
                         "clicking Read or Write.",
              .row = 4},
             {.id = IDC_REGMAP_NOTE2, .kind = CtlKind::Static,
              .caption = "NOTE 2: Red and blue components are swapped in the register descriptions to accommodate "
                         "the QMA7720DVB layout.",
              .flags = kHidden, .row = 5},

             {.id = IDC_REGMAP_EDIT_MEMORY, .kind = CtlKind::PushButton, .caption = "&Edit Indirect Registers",
              .flags = kHidden, .row = kButtonRow},
             {.id = IDC_REGMAP_EDIT_INDIRECT, .kind = CtlKind::PushButton, .caption = "&Edit Indirect Registers",
              .flags = kHidden, .row = kButtonRow},
             {.id = IDC_REGMAP_SAVE_INDIRECT, .kind = CtlKind::PushButton, .caption = "&Save Indirect Registers",
              .flags = kHidden, .row = kButtonRow},
             {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "&Close", .row = kButtonRow},
         }},
        {IDD_LOOP_PROGRESS,
         "Register Map",
         {
             {.id = IDC_LOOP_BAR, .kind = CtlKind::Progress, .row = 0},
             {.id = IDC_LOOP_PASSES, .kind = CtlKind::Static, .flags = kNoPrefix, .row = 1},
             {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "&Stop", .flags = kDefault, .row = kButtonRow},
         }},
    };
    // The table is a const static built on the first call, so it neither grows nor moves, and a
    // pointer to one of its templates stays good until the program ends.
    return templates;
}
