// The I2C link tests and the bit-rate dialog: the test report, the
// continuous test window and Set I2C Bit Rate.
#include "res/I2CIds.h"
#include "res/Templates.h"

namespace {

CDialogTemplate TestReportTemplate()
{
    CDialogTemplate report{IDD_I2C_TEST_REPORT, "I2C Test Report", {}};
    for (int line = 0; line < kI2CTestReportLines; ++line)
        report.controls.push_back({.id = IDC_I2C_TEST_LINE[line],
                                   .kind = CtlKind::Static,
                                   .flags = kNoPrefix | (line < kI2CTestReportFixedLines ? 0u : kHidden),
                                   .row = line});
    report.controls.push_back(
        {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow});
    return report;
}

} // namespace

const std::vector<CDialogTemplate>& I2CDialogTemplates()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. In the bit-rate dialog the five scale captions carry the group box's id in
    // .group, which ties them to it, while the other controls on rows 0 and 1 leave .group unset.
    // The scale's steps are not even: four captions are 50 apart, but the last goes from 50 to 10.
    static const std::vector<CDialogTemplate> templates = {
        TestReportTemplate(),
        {IDD_CONT_I2C_TEST,
         "",
         {
             {.id = IDC_CONT_I2C_LIST, .kind = CtlKind::ListView, .flags = kBorder, .row = 0},
             {.kind = CtlKind::Static, .caption = "Bytes Rebounded", .row = 1},
             {.id = IDC_CONT_I2C_BYTES, .kind = CtlKind::Edit, .flags = kReadOnly, .row = 1},
             {.kind = CtlKind::Static, .caption = "I2C Errors Reported", .row = 1},
             {.id = IDC_CONT_I2C_ERRORS, .kind = CtlKind::Edit, .flags = kReadOnly, .row = 1},
             {.id = IDC_CONT_I2C_STOP_ON_ERROR, .kind = CtlKind::CheckBox, .caption = "Stop on First &Error", .row = 2},
             {.id = IDC_CONT_I2C_GO, .kind = CtlKind::PushButton, .caption = "&Go", .row = kButtonRow},
             {.id = IDC_CONT_I2C_STOP, .kind = CtlKind::PushButton, .caption = "&Stop", .row = kButtonRow},
             {.id = IDC_CONT_I2C_CLOSE, .kind = CtlKind::PushButton, .caption = "&Close", .row = kButtonRow},
         }},
        {IDD_I2C_BIT_RATE,
         "Set I2C Bit Rate",
         {
             {.id = IDC_BIT_RATE_SLIDER, .kind = CtlKind::Slider, .flags = kVertical, .row = 0},
             // The scale beside the slider, fastest at the top.
             {.id = IDC_BIT_RATE_SCALE, .kind = CtlKind::GroupBox, .row = 0},
             {.kind = CtlKind::Static, .caption = "200", .row = 0, .group = IDC_BIT_RATE_SCALE},
             {.kind = CtlKind::Static, .caption = "150", .row = 1, .group = IDC_BIT_RATE_SCALE},
             {.kind = CtlKind::Static, .caption = "100", .row = 2, .group = IDC_BIT_RATE_SCALE},
             {.kind = CtlKind::Static, .caption = "50", .row = 3, .group = IDC_BIT_RATE_SCALE},
             {.kind = CtlKind::Static, .caption = "10", .row = 4, .group = IDC_BIT_RATE_SCALE},
             {.id = IDC_BIT_RATE_TEXT, .kind = CtlKind::Static, .flags = kBorder, .row = 1},
             {.kind = CtlKind::Static, .caption = "K Bits/sec", .row = 1},
             {.id = IDOK, .kind = CtlKind::PushButton, .caption = "OK", .flags = kDefault, .row = kButtonRow},
             {.id = IDCANCEL, .kind = CtlKind::PushButton, .caption = "Cancel", .row = kButtonRow},
         }},
    };
    return templates;
}
