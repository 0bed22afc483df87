// The VBI and polling dialogs: Real-Time Polling.
#include "res/Templates.h"
#include "res/VbiIds.h"

// Returns a table with one template, whose two halves are built alike. Rows 0 to 4 hold the video
// standard's heading and button, its summary, the ENABLED and DISABLED texts and the device list;
// rows 5 to 9 hold the same for the line count, so each part of the second half stands five rows
// below its twin. A row added to the first half moves everything after it.
const std::vector<CDialogTemplate>& VbiDialogTemplates()
{
    // Both polling buttons start with the caption "DISABLED", so code has to change it wherever
    // polling is already on. The device lists have no entries here and are hidden together with
    // their labels, which have ids of their own so that label and list can be shown as a pair. The
    // access box and its two radios each carry kHidden as well; the radios' row 0 counts within
    // the box, which stands in row 11.
    static const std::vector<CDialogTemplate> templates = {
        {IDD_REAL_TIME_POLLING,
         "Real-Time Polling",
         {
             {.kind = CtlKind::Static, .caption = "VIDEO-STANDARD AUTO-SWITCH POLLING", .row = 0},
             {.id = IDC_POLL_STANDARD_BUTTON, .kind = CtlKind::PushButton, .caption = "DISABLED", .row = 0},
             {.kind = CtlKind::Static,
              .caption = "(Polls QMDXXXX for a video standard switch and updates the video output device).",
              .row = 1},
             {.kind = CtlKind::Static,
              .caption = "ENABLED : Video standard auto-switch is also displayable at the video outputs.",
              .flags = kHidden,
              .row = 2},
             {.kind = CtlKind::Static,
              .caption = "DISABLED: Video standard auto-switch is only displayable via QMDXXXX digital outputs",
              .flags = kHidden,
              .row = 3},
             {.id = IDC_POLL_STANDARD_DEVICE_LABEL, .kind = CtlKind::Static, .caption = "Device to Update",
              .flags = kHidden, .row = 4},
             {.id = IDC_POLL_STANDARD_DEVICE, .kind = CtlKind::ComboBox, .flags = kDropList | kHidden, .row = 4},
             {.kind = CtlKind::Static, .caption = "LINE COUNT CORRECTION POLLING", .row = 5},
             {.id = IDC_POLL_LINE_COUNT_BUTTON, .kind = CtlKind::PushButton, .caption = "DISABLED", .row = 5},
             {.kind = CtlKind::Static,
              .caption = "(Polls for changes in QMDXXXX line count and updates the video output device).",
              .row = 6},
             {.kind = CtlKind::Static,
              .caption = "ENABLED : Vertical stability can be demonstrated with a non-standard number of lines.",
              .flags = kHidden,
              .row = 7},
             {.kind = CtlKind::Static, .caption = "DISABLED: Normal operation. ", .flags = kHidden, .row = 8},
             {.id = IDC_POLL_LINE_COUNT_DEVICE_LABEL, .kind = CtlKind::Static, .caption = "Device to Update",
              .flags = kHidden, .row = 9},
             {.id = IDC_POLL_LINE_COUNT_DEVICE, .kind = CtlKind::ComboBox, .flags = kDropList | kHidden, .row = 9},
             {.kind = CtlKind::Static, .caption = "Click to Enable or Disable", .row = 10},
             {.id = IDC_POLL_ACCESS_GROUP, .kind = CtlKind::GroupBox, .caption = "Detected Video Std",
              .flags = kHidden, .row = 11},
             {.id = IDC_POLL_DIRECT_ACCESS, .kind = CtlKind::Radio, .caption = "Direct Access",
              .flags = kGroup | kHidden, .row = 0, .group = IDC_POLL_ACCESS_GROUP},
             {.id = IDC_POLL_INDIRECT_ACCESS, .kind = CtlKind::Radio, .caption = "Indirect Access", .flags = kHidden,
              .row = 0, .group = IDC_POLL_ACCESS_GROUP},
             {.id = IDC_POLL_ENABLE_ALL, .kind = CtlKind::PushButton, .caption = "Enable All", .row = kButtonRow},
             {.id = IDC_POLL_DISABLE_ALL, .kind = CtlKind::PushButton, .caption = "Disable All", .row = kButtonRow},
             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow},
         }},
    };
    // The static table is built once and outlives its callers' references.
    return templates;
}
