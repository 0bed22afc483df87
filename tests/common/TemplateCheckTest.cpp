// Every dialog template of the program is sound: ids unique, group boxes and
// buddies present, radio groups well formed, and every id the code works
// with present in its template.
#include "common/DialogTemplate.h"
#include "res/CmdFileIds.h"
#include "res/CommonIds.h"
#include "res/ShellIds.h"
#include "res/Templates.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The controls each dialog's code addresses by id.
const std::map<int, std::vector<int>> kIdsUsedByCode = {
    {IDD_FILE_EXISTS, {IDC_FILE_EXISTS_TEXT1, IDC_FILE_EXISTS_TEXT2, IDOK, IDC_FILE_EXISTS_YES}},
    {IDD_MESSAGE, {IDC_MESSAGE_TEXT, IDC_MESSAGE_DONT_DISPLAY, IDOK}},
    {IDD_SILICON_REV, {IDC_SILICON_REV_LIST, IDOK}},
    {IDD_I2C_ERROR, {IDC_I2C_ERROR_TEXT, IDC_I2C_ERROR_IGNORE_ACK, IDCANCEL, IDC_EXIT_PROGRAM}},
    {IDD_PROMPT, {IDC_PROMPT_TEXT, IDCANCEL, IDC_PROMPT_CONTINUE, IDC_EXIT_PROGRAM}},
    {IDD_CONFIG,
     {IDC_CONFIG_DECODER_LIST, IDC_CONFIG_ENCODER_LIST, IDC_CONFIG_QMV9902_LIST, IDC_CONFIG_QMA7720_LIST,
      IDC_CONFIG_DECODER_B8, IDC_CONFIG_DECODER_BA, IDC_CONFIG_DECODER_BC, IDC_CONFIG_DECODER_BE,
      IDC_CONFIG_ENCODER_ADDR0, IDC_CONFIG_ENCODER_ADDR1, IDC_CONFIG_QMV9902_40, IDC_CONFIG_QMA7720_B8,
      IDC_CONFIG_PARALLEL_PORT, IDC_CONFIG_USB, IDC_CONFIG_PC_INTERFACE, IDC_CONFIG_DECODER_DVB,
      IDC_CONFIG_QMA7720_DVB, IDC_CONFIG_SYSTEM_TEST, IDC_CONFIG_ACK_CHECK, IDC_CONFIG_AUTO_UPDATE, IDOK, IDCANCEL}},
    {IDD_PROGRESS,
     {IDC_PROGRESS_BAR, IDC_PROGRESS_POS, IDC_PROGRESS_TOTAL, IDC_PROGRESS_MESSAGE, IDC_PROGRESS_READ,
      IDC_PROGRESS_OF, IDC_PROGRESS_BYTES}},
};

const CControlDef* FindControl(const CDialogTemplate& t, int id)
{
    for (const CControlDef& c : t.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

} // namespace

TEST(TemplateCheck, TemplateIdsAreUnique)
{
    std::set<int> seen;
    for (const CDialogTemplate* t : AllDialogTemplates()) {
        EXPECT_TRUE(seen.insert(t->id).second) << "template " << t->id << " twice";
        EXPECT_EQ(FindDialogTemplate(t->id), t);
    }
    EXPECT_EQ(FindDialogTemplate(-5), nullptr);
}

TEST(TemplateCheck, EveryTemplateIsSound)
{
    for (const CDialogTemplate* t : AllDialogTemplates()) {
        SCOPED_TRACE("template " + std::to_string(t->id));
        std::set<int> ids;
        bool inRadioGroup = false;
        for (const CControlDef& c : t->controls) {
            if (c.id != IDC_STATIC) {
                EXPECT_TRUE(ids.insert(c.id).second) << "control " << c.id << " twice";
            }
            if (c.group != 0) {
                const CControlDef* box = FindControl(*t, c.group);
                ASSERT_NE(box, nullptr) << "control " << c.id << " names a missing group box";
                EXPECT_EQ(box->kind, CtlKind::GroupBox);
            }
            if (c.kind == CtlKind::UpDown && c.buddy != 0) {
                const CControlDef* buddy = FindControl(*t, c.buddy);
                ASSERT_NE(buddy, nullptr) << "up-down " << c.id << " has no buddy";
                EXPECT_EQ(buddy->kind, CtlKind::Edit);
            }
            // A radio group starts with a marked radio button; a group of
            // one button is no choice.
            if (c.kind == CtlKind::Radio) {
                EXPECT_TRUE(inRadioGroup || (c.flags & kGroup)) << "radio " << c.id << " starts no group";
                inRadioGroup = true;
            } else if (c.flags & kGroup) {
                inRadioGroup = false;
            } else {
                inRadioGroup = inRadioGroup && c.kind == CtlKind::Radio;
            }
            if (c.kind != CtlKind::ComboBox && c.kind != CtlKind::ListBox) {
                EXPECT_TRUE(c.items.empty()) << "control " << c.id << " has list items";
            }
        }
    }
}

TEST(TemplateCheck, EveryIdTheCodeUsesIsPresent)
{
    for (const auto& [templateId, used] : kIdsUsedByCode) {
        const CDialogTemplate* t = FindDialogTemplate(templateId);
        ASSERT_NE(t, nullptr) << "template " << templateId;
        for (int id : used) {
            EXPECT_NE(FindControl(*t, id), nullptr) << "template " << templateId << " lacks control " << id;
        }
    }
}
