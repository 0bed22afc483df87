// The common dialogs: file-exists question, message, silicon revision,
// I2C error report, prompt.
#include "res/CommonIds.h"
#include "res/Templates.h"

// Returns the five dialogs, whose button ids need care. In the file-exists question IDOK is the No
// button and the default, while Yes has its own id, 1234: a caller has to test for
// IDC_FILE_EXISTS_YES before it replaces a file. In the error report IDCANCEL means Continue, and
// in the prompt it means Abort. IDC_EXIT_PROGRAM is the same button id in both of these.
const std::vector<CDialogTemplate>& CommonDialogTemplates()
{
    // Some controls start in a state that has to be changed before the user can work with them:
    // the "Do not display" check box is hidden, and all three buttons of the prompt are disabled.
    // The error and prompt texts have kNoPrefix, so that an & in them is shown as it is.
    static const std::vector<CDialogTemplate> templates = {
        {IDD_FILE_EXISTS,
         "Lumbra",
         {
             {.id = IDC_FILE_EXISTS_TEXT1, .kind = CtlKind::Static, .caption = "The specified file already exists.", .row = 0},
             {.id = IDC_FILE_EXISTS_TEXT2, .kind = CtlKind::Static, .caption = "Replace existing file?", .row = 1},
             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "&No", .flags = kDefault, .row = kButtonRow},
             {.id = IDC_FILE_EXISTS_YES, .kind = CtlKind::PushButton, .caption = "&Yes", .row = kButtonRow},
         }},
        {IDD_MESSAGE,
         "Lumbra",
         {
             // The whole text, wrapped where it is long, and ready to be copied.
             {.id = IDC_MESSAGE_TEXT, .kind = CtlKind::Edit, .flags = kReadOnly | kBorder | kMultiline, .row = 0},
             {.id = IDC_MESSAGE_DONT_DISPLAY, .kind = CtlKind::CheckBox, .caption = "Do not display this message",
              .flags = kHidden, .row = 1},
             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow},
         }},
        {IDD_SILICON_REV,
         "Silicon Revision",
         {
             {.id = IDC_SILICON_REV_LIST, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 0},
             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow},
         }},
        {IDD_I2C_ERROR,
         "I2C Error Report",
         {
             {.id = IDC_I2C_ERROR_TEXT, .kind = CtlKind::Static, .flags = kNoPrefix, .row = 0},
             {.id = IDC_I2C_ERROR_IGNORE_ACK, .kind = CtlKind::CheckBox, .caption = "Ignore I2C Acknowledge Errors",
              .row = 1},
             {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "&Continue", .flags = kDefault,
              .row = kButtonRow},
             {.id = IDC_EXIT_PROGRAM, .kind = CtlKind::PushButton, .caption = "E&xit Program", .row = kButtonRow},
         }},
        {IDD_PROMPT,
         "Lumbra",
         {
             {.id = IDC_PROMPT_TEXT, .kind = CtlKind::Static, .flags = kNoPrefix, .row = 0},
             {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "&Abort", .flags = kDisabled,
              .row = kButtonRow},
             {.id = IDC_PROMPT_CONTINUE, .kind = CtlKind::PushButton, .caption = "&Continue",
              .flags = kDisabled | kDefault, .row = kButtonRow},
             {.id = IDC_EXIT_PROGRAM, .kind = CtlKind::PushButton, .caption = "E&xit Program", .flags = kDisabled,
              .row = kButtonRow},
         }},
    };
    // The static table outlives the call, so a caller may keep the reference.
    return templates;
}
