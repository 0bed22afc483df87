// The prototype family's page: the 3DYC Control Panel, a check box per
// one-bit field and a labelled hexadecimal edit per wider one.
#include "res/PrototypeIds.h"
#include "res/RegEditIds.h"
#include "res/Templates.h"

namespace {

std::vector<CControlDef> Prototype3DYCControls()
{
    std::vector<CControlDef> controls;
    int row = 0;
    for (const C3DYCCheck& check : k3DYCChecks)
        controls.push_back({.id = check.id, .kind = CtlKind::CheckBox, .caption = check.field,
                            .flags = kNoPrefix, .row = row++ / 3});
    // After the loop row holds the number of check boxes. Rounding up to rows of three and
    // doubling turns 11 into 4 * 2 = 8, so the edits start at row 18, below the last check box on
    // row 3.
    row = (row + 2) / 3 * 2;
    int column = 0;
    for (const C3DYCEdit& edit : k3DYCEdits) {
        controls.push_back({.kind = CtlKind::Static, .caption = edit.field, .flags = kNoPrefix, .row = 10 + row});
        controls.push_back({.id = edit.id, .kind = CtlKind::Edit, .flags = kBorder, .row = 10 + row});
        // Three caption and edit pairs share a row, so the 15 edits fill rows 18 to 22.
        if (++column == 3) {
            column = 0;
            ++row;
        }
    }
    controls.push_back({.id = IDC_READ_ALL, .kind = CtlKind::PushButton, .caption = "&Read All", .row = kButtonRow});
    return controls;
}

} // namespace

const std::vector<CDialogTemplate>& PrototypeDialogTemplates()
{
    static const std::vector<CDialogTemplate> templates = {
        {IDD_PROTOTYPE_3DYC, "3DYC Control Panel", Prototype3DYCControls()},
    };
    return templates;
}
