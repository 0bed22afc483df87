// The command-file windows: the progress window.
#include "res/CmdFileIds.h"
#include "res/Templates.h"

const std::vector<CDialogTemplate>& CmdFileDialogTemplates()
{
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
    };
    return templates;
}
