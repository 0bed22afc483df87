// The indirect-register editor, the memory editor and the save-indirect
// dialog.
#include "res/EditorIds.h"
#include "res/Templates.h"

namespace {

// The memory editor: a header row over eight rows of a label and 16 byte
// cells, the highest byte of a row on the left.
std::vector<CControlDef> MemoryEditorControls()
{
    // Rows 0 to 2 stand above the byte grid, which starts at row 3. The header line gets no
    // caption here, unlike the fixed labels, so its text has to be set at run time through its id.
    std::vector<CControlDef> controls = {
        {.id = IDC_EDIT_RANGE_LABEL, .kind = CtlKind::Static, .caption = "Base Address Selector", .row = 0},
        {.id = IDC_EDIT_RANGE, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 0},
        {.id = IDC_EDIT_BASE_LABEL, .kind = CtlKind::Static, .caption = "Base Address", .row = 1},
        {.id = IDC_EDIT_BASE, .kind = CtlKind::Edit, .flags = kBorder, .row = 1},
        {.id = IDC_MEM_ENTER, .kind = CtlKind::PushButton, .caption = "Enter", .row = 1},
        {.id = IDC_MEM_HEADER1, .kind = CtlKind::Static, .flags = kNoPrefix, .row = 2},
    };
    // Grid row r lands on dialog row 3 + r, so the eight rows fill dialog rows 3 to 10. Each pass
    // adds 17 controls, the label first and then the cells. The bound 8 has to agree with the size
    // of IDC_MEM_ROW_LABEL and with IDC_MEM_CELL_COUNT / 16.
    for (int r = 0; r < 8; ++r) {
        // The label id comes from the table because the ids do not run in row order: row 0 is
        // 2471, row 1 is 2479 and row 2 is 2472. Adding r to the first id would label the wrong
        // rows.
        controls.push_back({.id = IDC_MEM_ROW_LABEL[r], .kind = CtlKind::Static, .flags = kNoPrefix, .row = 3 + r});
        // Counting down puts byte 15 first in the list and byte 0 last, while the id still rises
        // with the byte's place in the block. Row 1 is therefore added as 2374, 2373 and so on
        // down to 2359. Subtracting IDC_MEM_FIRST_CELL from a cell's id gives its offset, 0 to
        // 127, whatever the display order. The entries name a row but no column, so the order of
        // the list is what tells left from right.
        for (int n = 15; n >= 0; --n)
            controls.push_back({.id = IDC_MEM_FIRST_CELL + 16 * r + n, .kind = CtlKind::Edit, .flags = kBorder,
                                .row = 3 + r});
    }
    // Row 11 is the first one below the grid, 3 + 8. It is a fixed number, so it must move if the
    // number of grid rows changes.
    controls.push_back({.id = IDC_MEM_HEADER2, .kind = CtlKind::Static, .flags = kNoPrefix, .row = 11});
    // The list type is spelled out because a loop cannot deduce the element type from bare nested
    // braces. All six buttons share kButtonRow, and OK alone carries the default flag. IDOK and
    // IDCANCEL are the standard Windows ids rather than ids of this program.
    for (CControlDef button : std::initializer_list<CControlDef>{
             {.id = IDC_MEM_READ_ALL, .kind = CtlKind::PushButton, .caption = "&Read All", .row = kButtonRow},
             {.id = IDC_MEM_PAGE_UP, .kind = CtlKind::PushButton, .caption = "Page &Up", .row = kButtonRow},
             {.id = IDC_MEM_PAGE_DOWN, .kind = CtlKind::PushButton, .caption = "Page &Down", .row = kButtonRow},
             {.id = IDC_MEM_APPLY, .kind = CtlKind::PushButton, .caption = "&Apply", .row = kButtonRow},
             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow},
             {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "Cancel", .row = kButtonRow},
         })
        controls.push_back(button);
    // The finished list holds 149 controls: 6 above the grid, 8 * 17 in it, the second header and
    // 6 buttons.
    return controls;
}

} // namespace

// Hands out the three dialogs as one shared, read-only list. The list is built on the first call,
// and later calls return the same object, so references to it and its elements stay good until
// static objects are destroyed at exit. Each entry is a dialog id, a title and its controls.
const std::vector<CDialogTemplate>& EditorDialogTemplates()
{
    // Data boxes run from DATA3 down to DATA0 to match the MSB to LSB arrow, so with offset 10 hex
    // the leftmost box is byte 13. Each up-down directly follows its edit box, and no entry names
    // its partner, so keep the pairs together. Controls that name the histogram box as their group
    // restart at row 0, though the box itself is on row 11. In the save dialog the hints describe
    // whole groups of four bytes: first 4 and last 7 cover one group. They are only captions, so
    // the template does not enforce them.
    static const std::vector<CDialogTemplate> templates = {
        {IDD_EDIT_INDIRECT,
         "Edit Indirect Registers",
         {
             {.id = IDC_EDIT_RANGE_LABEL, .kind = CtlKind::Static, .caption = "Base Address Selector", .row = 0},
             {.id = IDC_EDIT_RANGE, .kind = CtlKind::ComboBox, .flags = kDropList | kVScroll, .row = 0},
             {.id = IDC_EDIT_BASE_LABEL, .kind = CtlKind::Static, .caption = "Base Address", .row = 1},
             {.id = IDC_EDIT_BASE, .kind = CtlKind::Edit, .flags = kBorder, .row = 1},
             {.kind = CtlKind::Static, .caption = "OFFSET", .row = 2},
             {.id = IDC_IND_OFFSET, .kind = CtlKind::Edit, .flags = kBorder, .row = 2},
             {.id = IDC_IND_OFFSET_SPIN, .kind = CtlKind::UpDown, .flags = kVertical, .row = 2},
             {.id = IDC_IND_DATA_ARROW, .kind = CtlKind::Static,
              .caption = "MSB <------------------  DATA  -----------------> LSB", .flags = kNoPrefix, .row = 3},
             {.id = IDC_IND_DATA3_LABEL, .kind = CtlKind::Static, .caption = "OFFSET+3", .row = 4},
             {.id = IDC_IND_DATA2_LABEL, .kind = CtlKind::Static, .caption = "OFFSET+2", .row = 4},
             {.id = IDC_IND_DATA1_LABEL, .kind = CtlKind::Static, .caption = "OFFSET+1", .row = 4},
             {.id = IDC_IND_DATA0_LABEL, .kind = CtlKind::Static, .caption = "OFFSET", .row = 4},
             {.id = IDC_IND_DATA3, .kind = CtlKind::Edit, .flags = kBorder, .row = 5},
             {.id = IDC_IND_DATA3_SPIN, .kind = CtlKind::UpDown, .flags = kVertical, .row = 5},
             {.id = IDC_IND_DATA2, .kind = CtlKind::Edit, .flags = kBorder, .row = 5},
             {.id = IDC_IND_DATA2_SPIN, .kind = CtlKind::UpDown, .flags = kVertical, .row = 5},
             {.id = IDC_IND_DATA1, .kind = CtlKind::Edit, .flags = kBorder, .row = 5},
             {.id = IDC_IND_DATA1_SPIN, .kind = CtlKind::UpDown, .flags = kVertical, .row = 5},
             {.id = IDC_IND_DATA0, .kind = CtlKind::Edit, .flags = kBorder, .row = 5},
             {.id = IDC_IND_DATA0_SPIN, .kind = CtlKind::UpDown, .flags = kVertical, .row = 5},
             {.id = IDC_IND_NOTE1, .kind = CtlKind::Static, .caption = "NOTES:", .row = 6},
             {.id = IDC_IND_NOTE2, .kind = CtlKind::Static,
              .caption = "1. Base address, offset and data are hexadecimal.", .row = 7},
             {.id = IDC_IND_NOTE3, .kind = CtlKind::Static,
              .caption = "2. The internal address is the base address plus the offset.", .row = 8},
             {.id = IDC_IND_WRITE, .kind = CtlKind::PushButton, .caption = "&Write", .row = 9},
             {.id = IDC_IND_READ, .kind = CtlKind::PushButton, .caption = "&Read", .flags = kDefault, .row = 9},
             {.id = IDC_IND_LOOP_LABEL, .kind = CtlKind::Static, .caption = "Loop Count", .row = 10},
             {.id = IDC_IND_LOOP_COUNT, .kind = CtlKind::Edit, .flags = kBorder, .row = 10},
             {.id = IDC_IND_LOOP_RANGE, .kind = CtlKind::Static, .caption = "(1 - 999)", .row = 10},
             {.id = IDC_IND_HISTOGRAM_BOX, .kind = CtlKind::GroupBox, .caption = "Histogram on Loop Count Reads",
              .row = 11},
             {.id = IDC_IND_HISTOGRAM, .kind = CtlKind::CheckBox, .caption = "Enable", .row = 0,
              .group = IDC_IND_HISTOGRAM_BOX},
             {.kind = CtlKind::Static, .caption = "AND\nMask", .row = 0, .group = IDC_IND_HISTOGRAM_BOX},
             {.id = IDC_IND_MASK, .kind = CtlKind::Edit, .flags = kBorder, .row = 0, .group = IDC_IND_HISTOGRAM_BOX},
             {.id = IDC_IND_SHOW, .kind = CtlKind::PushButton, .caption = "&Show", .row = 0,
              .group = IDC_IND_HISTOGRAM_BOX},
             {.id = IDC_IND_CLOSE, .kind = CtlKind::PushButton, .caption = "&Close", .row = kButtonRow},
         }},
        {IDD_MEMORY_EDITOR, "Memory Editor", MemoryEditorControls()},
        {IDD_SAVE_INDIRECT,
         "Save Indirect Registers to CMD File",
         {
             {.id = IDC_SAVEIND_SLAVE_LABEL, .kind = CtlKind::Static, .caption = "I2C Slave Address", .row = 0},
             {.id = IDC_SAVEIND_SLAVE, .kind = CtlKind::Edit, .flags = kBorder, .row = 0},
             {.kind = CtlKind::Static, .caption = "(hex)", .row = 0},
             {.kind = CtlKind::Static, .caption = "First Address", .row = 1},
             {.id = IDC_SAVEIND_FIRST, .kind = CtlKind::Edit, .flags = kBorder, .row = 1},
             {.id = IDC_SAVEIND_FIRST_HINT, .kind = CtlKind::Static, .caption = "(0,4,...FFFFFC)", .row = 1},
             {.kind = CtlKind::Static, .caption = "Last Address", .row = 2},
             {.id = IDC_SAVEIND_LAST, .kind = CtlKind::Edit, .flags = kBorder, .row = 2},
             {.id = IDC_SAVEIND_LAST_HINT, .kind = CtlKind::Static, .caption = "(3,7...FFFFFF)", .row = 2},
             {.kind = CtlKind::Static, .caption = "Filepath", .row = 3},
             {.id = IDC_SAVEIND_PATH, .kind = CtlKind::Edit, .flags = kBorder | kReadOnly, .row = 3},
             {.id = IDC_SAVEIND_BROWSE, .kind = CtlKind::PushButton, .caption = "Browse...", .row = 3},
             {.id = IDC_SAVEIND_CMD_FORM, .kind = CtlKind::CheckBox, .caption = "Format for CMD file",
              .flags = kHidden, .row = 4},
             {.kind = CtlKind::Static, .caption = "Status", .row = 5},
             {.id = IDC_SAVEIND_STATUS, .kind = CtlKind::Static, .flags = kBorder | kNoPrefix, .row = 5},
             {.id = IDC_SAVEIND_SAVE, .kind = CtlKind::PushButton, .caption = "&Save to Disk", .flags = kDefault,
              .row = kButtonRow},
             {.id = IDC_SAVEIND_CLOSE, .kind = CtlKind::PushButton, .caption = "&Close", .row = kButtonRow},
         }},
    };
    // Returning a reference to the static list avoids copying some two hundred control entries on
    // each call.
    return templates;
}
