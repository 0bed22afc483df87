// The command-file windows: the progress window, System Initialization and
// the save-dataset dialog.
#include "res/CmdFileIds.h"
#include "res/Templates.h"

// Returns the three windows as data: for each one an id, a title and its controls. A control
// without .group stands on a row of the window; one with .group stands inside that box, where rows
// start again at 0. In System Initialization the operations box is on window row 6, while Browse
// and Reload are on row 0 of the box. Closing buttons use kButtonRow instead of a counted row, so
// adding rows above does not mean renumbering them.
const std::vector<CDialogTemplate>& CmdFileDialogTemplates()
{
    // Designated initializers must follow the member order of CControlDef (id, kind, caption,
    // flags, row, group), or the table does not compile; a member left out takes its default.
    // Labels without an id are fixed text. Entries of one row are listed as they read: row 1 of
    // the progress window starts as "Read 0 of 1 bytes.", with separate ids for the two numbers.
    // In the save-dataset dialog kGroup on the first radio joins both radios into one set, and
    // Cancel, not OK, carries kDefault. In System Initialization PROGRAM carries it.
    static const std::vector<CDialogTemplate> templates = {
        {IDD_PROGRESS,
         "",
         {
             {.id = IDC_PROGRESS_BAR, .kind = CtlKind::Progress, .row = 0},
             {.id = IDC_PROGRESS_READ, .kind = CtlKind::Static, .caption = "Read", .row = 1},
             {.id = IDC_PROGRESS_POS, .kind = CtlKind::Static, .caption = "0", .row = 1},
             {.id = IDC_PROGRESS_OF, .kind = CtlKind::Static, .caption = "of", .row = 1},
             {.id = IDC_PROGRESS_TOTAL, .kind = CtlKind::Static, .caption = "1", .row = 1},
             {.id = IDC_PROGRESS_BYTES, .kind = CtlKind::Static, .caption = "bytes.", .row = 1},
             {.id = IDC_PROGRESS_MESSAGE, .kind = CtlKind::Static, .row = 2},
         }},
        {IDD_SAVE_SETTINGS,
         "System Initialization",
         {
             {.kind = CtlKind::Static, .caption = "Dataset Descriptions", .row = 0},
             {.id = IDC_INIT_DATASETS, .kind = CtlKind::ListBox, .flags = kVScroll | kBorder, .row = 1},
             {.kind = CtlKind::Static, .caption = "Command File", .row = 2},
             {.id = IDC_INIT_CMD_FILE, .kind = CtlKind::Static, .flags = kBorder | kNoPrefix, .row = 3},
             {.kind = CtlKind::Static, .caption = "Status", .row = 4},
             {.id = IDC_INIT_STATUS, .kind = CtlKind::Static, .flags = kBorder | kNoPrefix, .row = 5},
             {.id = IDC_INIT_OPERATIONS, .kind = CtlKind::GroupBox, .caption = "Command File Operations", .row = 6},
             {.id = IDC_INIT_BROWSE, .kind = CtlKind::PushButton, .caption = "Browse...", .row = 0,
              .group = IDC_INIT_OPERATIONS},
             {.id = IDC_INIT_RELOAD, .kind = CtlKind::PushButton, .caption = "Reload", .row = 0,
              .group = IDC_INIT_OPERATIONS},
             {.id = IDC_INIT_APPEND, .kind = CtlKind::PushButton,
              .caption = "APPEND\nCurrent\nDevice Settings\nto CMD File", .row = 1, .group = IDC_INIT_OPERATIONS},
             {.id = IDC_INIT_REPLACE, .kind = CtlKind::PushButton,
              .caption = "REPLACE\nSelected Dataset\nwith Current\nDevice Settings", .row = 1,
              .group = IDC_INIT_OPERATIONS},
             {.id = IDC_INIT_PROGRAM, .kind = CtlKind::PushButton,
              .caption = " PROGRAM Device(s)\nUsing\nSelected Dataset", .flags = kDefault, .row = 1,
              .group = IDC_INIT_OPERATIONS},
             {.id = IDC_INIT_VERIFY, .kind = CtlKind::PushButton, .caption = "&Verify...", .row = 2,
              .group = IDC_INIT_OPERATIONS},
             {.kind = CtlKind::Static, .caption = "Bytes Per Block\n(0 = All in 1 block)", .row = 2,
              .group = IDC_INIT_OPERATIONS},
             {.id = IDC_INIT_BYTES_PER_BLOCK, .kind = CtlKind::Edit, .row = 2, .group = IDC_INIT_OPERATIONS},
             {.id = IDC_INIT_NOTES, .kind = CtlKind::Static, .caption = "NOTES:", .row = 7},
             {.id = IDC_INIT_NOTE_FOLDER, .kind = CtlKind::Static, .flags = kNoPrefix, .row = 8},
             {.id = IDC_INIT_NOTE_RELOAD, .kind = CtlKind::Static,
              .caption = "2. If REPLACE or APPEND functions will be used, click RELOAD whenever the video decoder EVM "
                         "is reset or power-cycled.",
              .row = 9},
             {.id = IDC_INIT_CLOSE, .kind = CtlKind::PushButton, .caption = "&Close", .row = kButtonRow},
         }},
        {IDD_SAVE_DATASET,
         "",
         {
             {.kind = CtlKind::Static,
              .caption = "Type a data set description (max 128 char) or select one from the drop-down box and modify "
                         "it..",
              .row = 0},
             {.id = IDC_SAVE_DESCRIPTION, .kind = CtlKind::Edit, .flags = kBorder, .row = 1},
             {.kind = CtlKind::Static, .caption = "Existing Descriptions", .row = 2},
             {.id = IDC_SAVE_EXISTING, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 2},
             {.id = IDC_SAVE_GROUP, .kind = CtlKind::GroupBox, .caption = "Save...", .row = 3},
             {.id = IDC_SAVE_NON_DEFAULT, .kind = CtlKind::Radio, .caption = "Registers with\n &Non-default Values",
              .flags = kGroup, .row = 0, .group = IDC_SAVE_GROUP},
             {.id = IDC_SAVE_ALL, .kind = CtlKind::Radio, .caption = "&All Registers", .row = 0,
              .group = IDC_SAVE_GROUP},
             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .row = kButtonRow},
             {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "Cancel", .flags = kDefault, .row = kButtonRow},
         }},
    };
    // The vector is static, so the reference stays valid after the return and repeated calls do
    // not build the table again.
    return templates;
}
