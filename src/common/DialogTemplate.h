#pragma once
// A dialog template: the controls of one window as a table. Each control has
// its id, kind, caption (with & mnemonics), flags and a layout hint: the row
// it stands in and the group box that holds it. The builder lays the table
// out with Qt layouts; there are no coordinates.
#include <string>
#include <vector>

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDC_STATIC = -1; // labels that the code never addresses

enum class CtlKind {
    Static,      // text label
    Edit,        // single- or multi-line edit box
    PushButton,
    CheckBox,
    Radio,       // auto radio button; kGroup starts a new group
    GroupBox,    // a frame that holds the controls naming it as their group
    ComboBox,    // drop-down; with kDropList the user cannot type
    ListBox,
    ListView,    // report view: rows of columns the code inserts, whole-row selection
    Slider,
    UpDown,      // our own up-down control, tied to its buddy edit box
    Progress,
    ImageButton,
};

enum CtlFlag : unsigned {
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kGroup = 1u << 2,      // first control of a radio group
    kDefault = 1u << 3,    // the default push button
    kReadOnly = 1u << 4,
    kMultiline = 1u << 5,
    kHScroll = 1u << 6,
    kVScroll = 1u << 7,
    kDropList = 1u << 8,   // combo box without an edit field
    kBorder = 1u << 9,
    kVertical = 1u << 10,  // slider or up-down standing upright
    kCheckStyle = 1u << 11, // push-like button that keeps a checked state
    kNoPrefix = 1u << 12,   // static whose text stands as it is: '&' marks no mnemonic
};

// Rows at and above this number form the button row at the bottom.
constexpr int kButtonRow = 100;

struct CControlDef {
    int id = IDC_STATIC;
    CtlKind kind = CtlKind::Static;
    std::string caption;
    unsigned flags = 0;
    int row = 0;
    int group = 0; // id of the group box that holds the control, 0 for the window
    int buddy = 0; // up-down: the edit box it drives
    std::vector<std::string> items; // combo and list boxes
};

struct CDialogTemplate {
    int id = 0;
    std::string caption;
    std::vector<CControlDef> controls;
};
