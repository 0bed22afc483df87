// Every dialog template of the program is sound: ids unique, group boxes and
// buddies present, radio groups well formed, and every id the code works
// with present in its template.
#include "common/DialogTemplate.h"
#include "res/CmdFileIds.h"
#include "res/CommonIds.h"
#include "res/EditorIds.h"
#include "res/PrototypeIds.h"
#include "res/I2CIds.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "res/Templates.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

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
    {IDD_I2C_TEST_REPORT,
     {IDC_I2C_TEST_LINE[0], IDC_I2C_TEST_LINE[1], IDC_I2C_TEST_LINE[2], IDC_I2C_TEST_LINE[3], IDC_I2C_TEST_LINE[4],
      IDC_I2C_TEST_LINE[5], IDC_I2C_TEST_LINE[6], IDC_I2C_TEST_LINE[7], IDC_I2C_TEST_LINE[8], IDC_I2C_TEST_LINE[9],
      IDC_I2C_TEST_LINE[10], IDC_I2C_TEST_LINE[11], IDC_I2C_TEST_LINE[12], IDC_I2C_TEST_LINE[13], IDOK}},
    {IDD_CONT_I2C_TEST,
     {IDC_CONT_I2C_LIST, IDC_CONT_I2C_BYTES, IDC_CONT_I2C_ERRORS, IDC_CONT_I2C_STOP_ON_ERROR, IDC_CONT_I2C_GO,
      IDC_CONT_I2C_STOP, IDC_CONT_I2C_CLOSE}},
    {IDD_I2C_BIT_RATE, {IDC_BIT_RATE_SLIDER, IDC_BIT_RATE_TEXT, IDOK, IDCANCEL}},
    {IDD_REGMAP,
     {IDC_REGMAP_LIST, IDC_REGMAP_ADDRESS, IDC_REGMAP_ADDRESS_SPIN, IDC_REGMAP_DATA, IDC_REGMAP_DATA_SPIN,
      IDC_REGMAP_DEC, IDC_REGMAP_HEX, IDC_REGMAP_SLAVE, IDC_REGMAP_SLAVE_LABEL, IDC_REGMAP_REPEATED_START,
      IDC_REGMAP_WRITE, IDC_REGMAP_READ, IDC_READ_ALL, IDC_REGMAP_LOOP_LABEL, IDC_REGMAP_LOOP_RANGE,
      IDC_REGMAP_LOOP_COUNT, IDC_REGMAP_HISTOGRAM, IDC_REGMAP_MASK, IDC_REGMAP_EDIT_MEMORY,
      IDC_REGMAP_SAVE_INDIRECT, IDC_REGMAP_EDIT_INDIRECT, IDC_REGMAP_NOTE1, IDC_REGMAP_NOTE2, IDCANCEL}},
    {IDD_SAVE_SETTINGS,
     {IDC_INIT_DATASETS, IDC_INIT_CMD_FILE, IDC_INIT_STATUS, IDC_INIT_BROWSE, IDC_INIT_RELOAD, IDC_INIT_APPEND,
      IDC_INIT_REPLACE, IDC_INIT_PROGRAM, IDC_INIT_VERIFY, IDC_INIT_CLOSE, IDC_INIT_BYTES_PER_BLOCK, IDC_INIT_NOTES,
      IDC_INIT_NOTE_FOLDER, IDC_INIT_NOTE_RELOAD}},
    {IDD_SAVE_DATASET, {IDC_SAVE_DESCRIPTION, IDC_SAVE_EXISTING, IDC_SAVE_NON_DEFAULT, IDC_SAVE_ALL, IDOK, IDCANCEL}},
    {IDD_PATCH_CODE_CRC,
     {IDC_CRC_CLOSE, IDC_CRC_MISCOMPARES, IDC_CRC_TEST_STATUS, IDC_CRC_COMPARE_STATUS, IDC_CRC_COMPARE,
      IDC_CRC_EMBEDDED_CRC, IDC_CRC_EMBEDDED_SIZE, IDC_CRC_RUN_TEST, IDC_CRC_FILE_CRC, IDC_CRC_FILE_SIZE,
      IDC_CRC_EMBEDDED_SIZE_LABEL, IDC_CRC_EMBEDDED_CRC_LABEL, IDC_CRC_FILE_NAME, IDC_CRC_EMBEDDED_LABEL,
      IDC_CRC_RAM_CRC, IDC_CRC_RAM_SIZE, IDC_CRC_ABORT_TEST, IDC_CRC_UPLOAD_ROM}},
    {IDD_EDIT_INDIRECT,
     {IDC_EDIT_RANGE, IDC_EDIT_RANGE_LABEL, IDC_EDIT_BASE, IDC_EDIT_BASE_LABEL, IDC_IND_CLOSE, IDC_IND_SHOW,
      IDC_IND_WRITE, IDC_IND_READ, IDC_IND_OFFSET, IDC_IND_OFFSET_SPIN, IDC_IND_DATA0, IDC_IND_DATA1, IDC_IND_DATA2,
      IDC_IND_DATA3, IDC_IND_DATA0_SPIN, IDC_IND_DATA1_SPIN, IDC_IND_DATA2_SPIN, IDC_IND_DATA3_SPIN,
      IDC_IND_DATA0_LABEL, IDC_IND_DATA1_LABEL, IDC_IND_DATA2_LABEL, IDC_IND_DATA3_LABEL, IDC_IND_DATA_ARROW,
      IDC_IND_NOTE1, IDC_IND_NOTE2, IDC_IND_NOTE3, IDC_IND_LOOP_COUNT, IDC_IND_LOOP_LABEL, IDC_IND_LOOP_RANGE,
      IDC_IND_HISTOGRAM, IDC_IND_MASK}},
    {IDD_MEMORY_EDITOR,
     {IDC_EDIT_RANGE, IDC_EDIT_RANGE_LABEL, IDC_EDIT_BASE, IDC_EDIT_BASE_LABEL, IDC_MEM_READ_ALL, IDC_MEM_PAGE_DOWN,
      IDC_MEM_PAGE_UP, IDC_MEM_APPLY, IDC_MEM_ENTER, IDC_MEM_FIRST_CELL, IDC_MEM_FIRST_CELL + IDC_MEM_CELL_COUNT - 1,
      IDC_MEM_HEADER1, IDC_MEM_HEADER2, IDC_MEM_ROW_LABEL[0], IDC_MEM_ROW_LABEL[1], IDC_MEM_ROW_LABEL[2],
      IDC_MEM_ROW_LABEL[3], IDC_MEM_ROW_LABEL[4], IDC_MEM_ROW_LABEL[5], IDC_MEM_ROW_LABEL[6], IDC_MEM_ROW_LABEL[7],
      IDOK, IDCANCEL}},
    {IDD_PROTOTYPE_3DYC,
     {IDC_3DYC_FGTHD, IDC_3DYC_FGTFT, IDC_3DYC_FGTFF, IDC_3DYC_FILTER_MODE, IDC_3DYC_FILTER_SELECT,
      IDC_3DYC_SAMPLING_SQPIX, IDC_3DYC_BYPASS_VLPF, IDC_3DYC_BYPASS_HLPF, IDC_3DYC_PURE2D, IDC_3DYC_PURE3D,
      IDC_3DYC_DTO_AUTO, IDC_3DYC_FGTSL, IDC_3DYC_FGTTH, IDC_3DYC_CCONST_U, IDC_3DYC_CCONST_V, IDC_3DYC_CCONST_Y12,
      IDC_3DYC_CCONST_Y13, IDC_3DYC_CGAIN_U, IDC_3DYC_CGAIN_V, IDC_3DYC_CGAIN_Y12, IDC_3DYC_CGAIN_Y13,
      IDC_3DYC_MAX_LIMIT, IDC_3DYC_PIXELS_PER_LINE, IDC_3DYC_NL_CONST, IDC_3DYC_UF, IDC_3DYC_KM_SELECT,
      IDC_READ_ALL}},
    {IDD_SAVE_INDIRECT,
     {IDC_SAVEIND_CLOSE, IDC_SAVEIND_SLAVE, IDC_SAVEIND_STATUS, IDC_SAVEIND_BROWSE, IDC_SAVEIND_FIRST,
      IDC_SAVEIND_LAST, IDC_SAVEIND_PATH, IDC_SAVEIND_SAVE, IDC_SAVEIND_CMD_FORM}},
};

const CControlDef* FindControl(const CDialogTemplate& t, int id)
{
    for (const CControlDef& c : t.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// What is wrong with a template, one text per fault; empty when it is sound.
std::vector<std::string> TemplateProblems(const CDialogTemplate& t)
{
    std::vector<std::string> problems;
    auto problem = [&problems](int id, const std::string& what) {
        problems.push_back("control " + std::to_string(id) + ": " + what);
    };
    std::set<int> ids;
    std::vector<std::vector<const CControlDef*>> radioGroups;
    const CControlDef* previous = nullptr;
    for (const CControlDef& c : t.controls) {
        if (c.id != IDC_STATIC && !ids.insert(c.id).second)
            problem(c.id, "id twice");
        if (c.group != 0) {
            const CControlDef* box = FindControl(t, c.group);
            if (!box || box->kind != CtlKind::GroupBox)
                problem(c.id, "its group box is missing");
        }
        if (c.kind == CtlKind::UpDown && c.buddy != 0) {
            const CControlDef* buddy = FindControl(t, c.buddy);
            if (!buddy || buddy->kind != CtlKind::Edit)
                problem(c.id, "its buddy edit box is missing");
        }
        if (c.kind != CtlKind::ComboBox && c.kind != CtlKind::ListBox && !c.items.empty())
            problem(c.id, "list items on a control without a list");
        // A radio group starts with a radio button marked as the first of
        // its group; its buttons follow one another in one group box.
        if (c.kind == CtlKind::Radio) {
            const bool continues = previous && previous->kind == CtlKind::Radio && !(c.flags & kGroup);
            if (!continues) {
                if (!(c.flags & kGroup))
                    problem(c.id, "radio button starts no group");
                radioGroups.emplace_back();
            } else if (c.group != previous->group) {
                problem(c.id, "radio group spreads over two group boxes");
            }
            radioGroups.back().push_back(&c);
        }
        previous = &c;
    }
    // One button alone offers no choice: once set, the user cannot clear it.
    for (const auto& group : radioGroups)
        if (group.size() < 2)
            problem(group.front()->id, "radio group of one button");
    return problems;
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
    for (const CDialogTemplate* t : AllDialogTemplates())
        EXPECT_EQ(TemplateProblems(*t), std::vector<std::string>{}) << "template " << t->id;
}

// The check itself finds each kind of fault.
TEST(TemplateCheck, FindsTheFaultsOfABrokenTemplate)
{
    const CDialogTemplate broken = {
        1,
        "Broken",
        {
            {.id = 10, .kind = CtlKind::Edit},
            {.id = 10, .kind = CtlKind::CheckBox},                                      // id twice
            {.id = 11, .kind = CtlKind::Static, .group = 99},                            // no box 99
            {.id = 12, .kind = CtlKind::UpDown, .buddy = 13},                            // buddy no edit
            {.id = 13, .kind = CtlKind::Static, .items = {"x"}},                         // items
            {.id = 20, .kind = CtlKind::Radio},                                          // no group start
            {.id = 21, .kind = CtlKind::Radio},
            {.id = 30, .kind = CtlKind::GroupBox},
            {.id = 31, .kind = CtlKind::Radio, .flags = kGroup},
            {.id = 32, .kind = CtlKind::Radio, .group = 30},                             // other box
            {.id = 40, .kind = CtlKind::Radio, .flags = kGroup},                         // alone
            {.id = 41, .kind = CtlKind::Static},
        },
    };
    EXPECT_EQ(TemplateProblems(broken), (std::vector<std::string>{
                                            "control 10: id twice",
                                            "control 11: its group box is missing",
                                            "control 12: its buddy edit box is missing",
                                            "control 13: list items on a control without a list",
                                            "control 20: radio button starts no group",
                                            "control 32: radio group spreads over two group boxes",
                                            "control 40: radio group of one button",
                                        }));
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
