// The editors of a device's internal registers and memory, driven by
// control id: the range lists and their base addresses, the indirect-register
// editor and the memory editor on the QMD6634 model (24-bit addresses, four
// bytes at a time) and on a device of 16-bit words that writes down its
// calls, the save-indirect dialog and its file, and the register-map window's
// buttons that open them.
#include "chips/QMD6634.h"
#include "cmdfile/CmdFile.h"
#include "common/DialogTemplate.h"
#include "common/FileBuf.h"
#include "device/DeviceManager.h"
#include "platform/QtUiServices.h"
#include "regedit/EditIndirectDlg.h"
#include "regedit/MemoryEditorDlg.h"
#include "regedit/RangeBaseAddress.h"
#include "regedit/RegMapPropPage.h"
#include "regedit/SaveIndirectDlg.h"
#include "res/CommonIds.h"
#include "res/EditorIds.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimFaults.h"
#include "sim/SimQmd6634.h"
#include "support/BusFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingDevice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

// A namespace of its own: the file compiles in a batch with others.
namespace indirect_editors_test {

namespace {

using Bytes = std::vector<BYTE>;
using Call = CRecordingDevice::Call;

constexpr BYTE kQmd = 0xB8;
constexpr BYTE kWords = 0x88;

std::string Lines(const std::string& text, std::size_t from)
{
    std::size_t at = 0;
    for (std::size_t line = 0; line < from && at != std::string::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string::npos)
            ++at;
    }
    return at == std::string::npos ? std::string() : text.substr(at);
}

TEST(RangeBaseAddress, ListsAndTheirFallbacks)
{
    const struct {
        DWORD mode, family, chip;
        bool wide;
        std::size_t size;
        int position;
        const char* text;
    } lists[] = {
        {4, 2, 5, true, 14, 9, "90 1900 - VBI Data FIFO"},
        {4, 2, 6, true, 14, 13, "C0 0000 - Power-on-reset / fuse data"},
        {4, 2, 11, true, 16, 9, "80 0A00 - 3DYC, 3DNR, SDRAM Control"},
        {4, 6, 1, true, 14, 2, "8000 0300 - OFM"},
        {4, 6, 5, true, 14, 8, "9000 0000 - VDP Config RAM I"},
        {2, 2, 4, false, 4, 0, "Registers:      R0 - R127"},
        {2, 2, 4, false, 4, 3, "AFE              0 -    9"},
        {2, 2, 7, false, 3, 1, "Data Memory:   200 -  2FF"},
        {2, 2, 10, false, 3, 2, "H/W Registers: 300 -  3FF"},
        {4, 2, 7, true, 0, 0, nullptr},
        {4, 6, 1, false, 0, 0, nullptr},
    };
    for (const auto& c : lists) {
        const std::vector<CRangeEntry>& list = GetRangeList(c.mode, c.family, c.chip, c.wide);
        ASSERT_EQ(list.size(), c.size) << c.mode << " " << c.family << " " << c.chip;
        if (c.text) {
            EXPECT_STREQ(list[static_cast<std::size_t>(c.position)].text, c.text);
        }
    }

    CRecordingDevice wide(kFamilyVidDec, 5, kQmd, 4, true);
    CRecordingDevice narrow(kFamilyVidDec, 4, kWords, 2, false);
    const struct {
        int position;
        DWORD family, chip;
        CDevice* device;
        DWORD base;
    } bases[] = {
        {10, 2, 5, &wide, 0x902000},      {13, 2, 5, &wide, 0xC00000},  {14, 2, 5, &wide, 0x800000},
        {-1, 2, 5, &wide, 0x800000},      {8, 2, 11, &wide, 0x800800},  {15, 2, 11, &wide, 0xC00000},
        {16, 2, 11, &wide, 0x800000},     {0, 2, 4, &narrow, 0},        {1, 2, 4, &narrow, 0x200},
        {3, 2, 4, &narrow, 0x400},        {4, 2, 4, &narrow, 0},        {3, 2, 4, nullptr, 0x400},
        {13, 6, 1, &wide, 0xC0000000},    {14, 6, 1, &wide, 0x80000000}, {2, 4, 1, &wide, 0},
    };
    for (const auto& c : bases)
        EXPECT_EQ(GetRangeBaseAddress(c.position, 0, c.family, c.chip, c.device), c.base)
            << c.position << " " << c.family << " " << c.chip;
}

class EditorTest : public BusTest {
protected:
    EditorTest()
    {
        InstallRegMapWindows(nullptr);
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(test.dir.path());
        test.ClearConfigRows();
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : family == 6 ? 1 : -1; });
    }
    void TearDown() override
    {
        qmdManager.reset();
        words = nullptr;
        wordsManager.reset();
        SetRegMapWindowFactory({});
        QDir::setCurrent(m_previousDir);
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    // The QMD6634 in slot 0 on its model, its register-map window open.
    CRegMapPropPage& OpenQmd()
    {
        test.config.SetRow(2, 2, 5, kQmd);
        decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kQmd, decoder);
        qmdManager = std::make_unique<CDeviceManager>(test.config);
        return OpenPage(*qmdManager, 0);
    }
    // A decoder of 16-bit internal words (chip 4) in slot 0.
    CRegMapPropPage& OpenWords(DWORD chip = 4)
    {
        wordsManager = std::make_unique<CPlacingManager>(test.config); // builds nothing of its own
        test.config.SetRow(2, 2, static_cast<int>(chip), kWords);
        auto device = BuildRecordingDevice(kFamilyVidDec, chip, kWords, 2, false);
        words = device.get();
        wordsManager->Place(0, std::move(device));
        return OpenPage(*wordsManager, 0);
    }
    CRegMapPropPage& OpenPage(CDeviceManager& manager, DWORD slot)
    {
        manager.SetDeviceFlag(slot, 1);
        auto* page = dynamic_cast<CRegMapPropPage*>(manager.GetRegMapPage(slot));
        EXPECT_NE(page, nullptr);
        page->UseDeviceManager(&manager);
        EXPECT_TRUE(page->CreateModeless());
        Events();
        return *page;
    }
    std::string File(const std::string& name) const { return ReadWholeFile(test.Path(name)); }

    CMainFrame frame;
    std::shared_ptr<CSimDecoder> decoder;
    std::unique_ptr<CDeviceManager> qmdManager;
    std::unique_ptr<CPlacingManager> wordsManager;
    CRecordingDevice* words = nullptr;

private:
    QString m_previousDir;
};

TEST_F(EditorTest, IndirectEditorOnTheQMD6634)
{
    CRegMapPropPage& page = OpenQmd();
    EXPECT_TRUE(page.IsDlgItemVisible(IDC_REGMAP_EDIT_MEMORY));
    // The QMD6634's button opens the memory editor; the indirect editor is
    // the same device's other window.
    CEditIndirectDlg& editor = *page.GetIndirectEditor();
    ASSERT_TRUE(editor.CreateModeless());
    EXPECT_EQ(editor.GetWindowText(), "QMD6634PFP (0xB8) Edit Indirect Registers");
    EXPECT_EQ(editor.GetCount(IDC_EDIT_RANGE), 14);
    EXPECT_EQ(editor.GetDlgItemText(IDC_EDIT_BASE), "800200") << "position 2 at the start";
    editor.ChooseItem(IDC_EDIT_RANGE, 10);
    EXPECT_EQ(editor.GetDlgItemText(IDC_EDIT_BASE), "902000");
    editor.TypeText(IDC_IND_OFFSET, "10");
    editor.TypeText(IDC_IND_DATA0, "01");
    editor.TypeText(IDC_IND_DATA1, "02");
    editor.TypeText(IDC_IND_DATA2, "03");
    editor.TypeText(IDC_IND_DATA3, "04");
    editor.ClickItem(IDC_IND_WRITE);
    EXPECT_EQ(Events(), "S B8a E8a 10a P S B8a E9a 20a P S B8a EAa 90a P S B8a E1a 01a 02a 03a 04a P");
    EXPECT_EQ(decoder->PeekMemory(0x902010, 4), (Bytes{1, 2, 3, 4}));

    // Three reads of a constant register: one line of the histogram.
    for (int data : {IDC_IND_DATA0, IDC_IND_DATA1, IDC_IND_DATA2, IDC_IND_DATA3})
        editor.TypeText(data, "00");
    editor.TypeText(IDC_IND_LOOP_COUNT, "3");
    editor.ClickItem(IDC_IND_HISTOGRAM);
    editor.ClickItem(IDC_IND_READ);
    EXPECT_EQ(Lines(File("DATA.TXT"), 1), "Masked Data          Occurrences\r\n--------------------------------\r\n"
                                          "04 03 02 01                    3\r\n");
    EXPECT_EQ(editor.GetDlgItemText(IDC_IND_DATA0), "01");
    EXPECT_EQ(editor.GetDlgItemText(IDC_IND_DATA3), "04");

    // Wide addresses: the offset moves a word at a time.
    editor.TypeText(IDC_IND_OFFSET, "00");
    editor.StepUpDown(IDC_IND_OFFSET_SPIN, 1);
    EXPECT_EQ(editor.GetDlgItemText(IDC_IND_OFFSET), "04");
    editor.StepUpDown(IDC_IND_OFFSET_SPIN, -1);
    EXPECT_EQ(editor.GetDlgItemText(IDC_IND_OFFSET), "00");
}

TEST_F(EditorTest, IndirectEditorOnSixteenBitWords)
{
    CRegMapPropPage& page = OpenWords();
    EXPECT_TRUE(page.IsDlgItemVisible(IDC_REGMAP_EDIT_INDIRECT));
    page.ClickItem(IDC_REGMAP_EDIT_INDIRECT);
    CEditIndirectDlg& editor = *page.GetIndirectEditor();
    ASSERT_TRUE(editor.IsCreated());
    EXPECT_EQ(editor.GetDlgItemText(IDC_EDIT_RANGE_LABEL), "Address Range");
    EXPECT_EQ(editor.GetDlgItemText(IDC_IND_DATA0_LABEL), "LSB");
    EXPECT_EQ(editor.GetDlgItemText(IDC_IND_DATA1_LABEL), "MSB");
    for (int hidden : {IDC_IND_DATA2, IDC_IND_DATA3, IDC_IND_DATA2_SPIN, IDC_EDIT_BASE, IDC_IND_DATA_ARROW,
                       IDC_IND_NOTE1})
        EXPECT_FALSE(editor.IsDlgItemVisible(hidden)) << hidden;
    EXPECT_EQ(editor.GetItemText(IDC_EDIT_RANGE, 3), "AFE              0 -    9");

    editor.TypeText(IDC_IND_OFFSET, "21");
    editor.TypeText(IDC_IND_DATA0, "34");
    editor.TypeText(IDC_IND_DATA1, "12");
    editor.TypeText(IDC_IND_LOOP_COUNT, "2");
    editor.ClickItem(IDC_IND_WRITE);
    EXPECT_EQ(words->calls, (std::vector<Call>{{true, 0x21, 2, 0x300, {0x34, 0x12}},
                                               {true, 0x21, 2, 0x300, {0x34, 0x12}}}));

    // 07 once, then 05 twice: 05 is listed first. Each read starts from a
    // clear buffer, so the two bytes a word read leaves alone are 0.
    words->calls.clear();
    words->memory = {{0x321, 0x07}, {0x322, 0xFF}};
    words->onRead = [&] { words->memory[0x321] = 0x05; };
    editor.TypeText(IDC_IND_LOOP_COUNT, "3");
    editor.TypeText(IDC_IND_MASK, "0000FF0F");
    editor.ClickItem(IDC_IND_HISTOGRAM);
    editor.ClickItem(IDC_IND_READ);
    EXPECT_EQ(words->calls.size(), 3u);
    EXPECT_EQ(Lines(File("DATA.TXT"), 3), "00 00 FF 05                    2\r\n00 00 FF 07                    1\r\n");

    // Out of 1-999 the loop count is refused and nothing is sent.
    words->calls.clear();
    for (const char* count : {"0", "1000"}) {
        test.ui.AnswerMessage();
        test.ui.AnswerMessage();
        editor.TypeText(IDC_IND_LOOP_COUNT, count);
        editor.ClickItem(IDC_IND_WRITE);
        editor.ClickItem(IDC_IND_READ);
    }
    EXPECT_TRUE(words->calls.empty());
}

TEST_F(EditorTest, TheHistogramOfAnIndirectReadIsOfThisRun)
{
    CRegMapPropPage& page = OpenWords();
    CEditIndirectDlg& editor = *page.GetIndirectEditor();
    ASSERT_TRUE(editor.CreateModeless());
    std::ofstream(test.Path("DATA.TXT")) << "old\n";
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(test.Path("DATA.TXT"), old);
    const std::string oldTime = CFileBuf::FormatFileTime(test.Path("DATA.TXT"));
    editor.ClickItem(IDC_IND_HISTOGRAM);
    editor.TypeText(IDC_IND_MASK, "GG");
    test.ui.AnswerMessage();
    editor.ClickItem(IDC_IND_READ);
    // One message: the mask refused, named, and the mask used instead.
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"Invalid Histogram AND-Mask. Using FFFFFFFF.\nAND Mask: \"GG\""}));
    EXPECT_EQ(editor.GetDlgItemText(IDC_IND_MASK), "FFFFFFFF");
    const std::string text = File("DATA.TXT");
    EXPECT_NE(text.substr(0, text.find('\r')), oldTime);
    EXPECT_EQ(Lines(text, 3), "00 00 00 00                    1\r\n");
}

TEST_F(EditorTest, MemoryEditorPagesOnTheQMD6634)
{
    CRegMapPropPage& page = OpenQmd();
    page.ClickItem(IDC_REGMAP_EDIT_MEMORY);
    CMemoryEditorDlg& editor = *page.GetMemoryEditor();
    ASSERT_TRUE(editor.IsCreated());
    EXPECT_FALSE(page.IsDlgItemEnabled(IDC_REGMAP_EDIT_MEMORY));
    EXPECT_EQ(editor.GetDlgItemText(IDC_EDIT_BASE), "800000");
    EXPECT_TRUE(editor.IsDlgItemVisible(IDC_MEM_ENTER));

    editor.TypeText(IDC_EDIT_BASE, "80061F");
    editor.ClickItem(IDC_MEM_ENTER);
    EXPECT_EQ(editor.GetDlgItemText(IDC_EDIT_BASE), "800610");
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_ROW_LABEL[0]), "800610");
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_ROW_LABEL[7]), "800680");
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_FIRST_CELL), "");
    EXPECT_EQ(Events(), "") << "Enter reads nothing";

    Bytes page128(128);
    for (int i = 0; i < 128; ++i)
        page128[static_cast<std::size_t>(i)] = static_cast<BYTE>(i * 3);
    decoder->PokeMemory(0x800610, page128);
    editor.ClickItem(IDC_MEM_READ_ALL);
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_FIRST_CELL + 17), "33");
    editor.TypeText(IDC_MEM_FIRST_CELL + 1, "AB");
    Events();
    editor.ClickItem(IDC_MEM_APPLY);
    page128[1] = 0xAB;
    EXPECT_EQ(decoder->PeekMemory(0x800610, 128), page128);
    EXPECT_EQ(Events().substr(0, 48), "S B8a E8a 10a P S B8a E9a 06a P S B8a EAa 80a P ") << "one burst of 128";

    // A cell that is no byte: nothing is written and the window stays.
    editor.TypeText(IDC_MEM_FIRST_CELL + 21, "GG");
    test.ui.AnswerMessage();
    editor.ClickItem(IDOK);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Invalid value entered in row 800620, column 5: \"GG\"");
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(editor.IsCreated());

    // Page Up and Down move by 128 bytes and read the page.
    editor.ClickItem(IDC_MEM_PAGE_DOWN);
    EXPECT_EQ(editor.GetDlgItemText(IDC_EDIT_BASE), "800690");
    editor.ClickItem(IDC_MEM_PAGE_UP);
    editor.ClickItem(IDC_MEM_PAGE_UP);
    EXPECT_EQ(editor.GetDlgItemText(IDC_EDIT_BASE), "800590");

    // A Read All that fails leaves the cells empty.
    board.Faults().NackAt(kQmd, SimPhase::AddressWrite);
    test.ui.AnswerErrorReport(kReportContinue);
    editor.ClickItem(IDC_MEM_READ_ALL);
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_FIRST_CELL), "");
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_FIRST_CELL + 127), "");
}

TEST_F(EditorTest, MemoryEditorOnSixteenBitWords)
{
    CRegMapPropPage& page = OpenWords(1);
    page.ClickItem(IDC_REGMAP_EDIT_MEMORY);
    CMemoryEditorDlg& editor = *page.GetMemoryEditor();
    ASSERT_TRUE(editor.IsCreated());
    EXPECT_FALSE(editor.IsDlgItemVisible(IDC_MEM_ENTER));
    EXPECT_FALSE(editor.IsDlgItemEnabled(IDC_MEM_PAGE_UP));
    EXPECT_FALSE(editor.IsDlgItemEnabled(IDC_MEM_PAGE_DOWN)) << "the registers have one page";

    editor.ChooseItem(IDC_EDIT_RANGE, 1);
    EXPECT_FALSE(editor.IsDlgItemEnabled(IDC_MEM_PAGE_UP));
    std::vector<std::string> bases;
    for (int i = 0; i < 4; ++i) {
        editor.ClickItem(IDC_MEM_PAGE_DOWN);
        bases.push_back(editor.GetDlgItemText(IDC_EDIT_BASE));
    }
    EXPECT_EQ(bases, (std::vector<std::string>{"240", "280", "2C0", "2C0"}));
    EXPECT_FALSE(editor.IsDlgItemEnabled(IDC_MEM_PAGE_DOWN));
    EXPECT_TRUE(editor.IsDlgItemEnabled(IDC_MEM_PAGE_UP));
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_ROW_LABEL[1]), "2C8");
    for (int i = 0; i < 3; ++i)
        editor.ClickItem(IDC_MEM_PAGE_UP);
    EXPECT_EQ(editor.GetDlgItemText(IDC_EDIT_BASE), "200");
    EXPECT_FALSE(editor.IsDlgItemEnabled(IDC_MEM_PAGE_UP));
    EXPECT_TRUE(editor.IsDlgItemEnabled(IDC_MEM_PAGE_DOWN));

    // Apply on the first data page: 63 words, never the one at 0x23F.
    words->calls.clear();
    words->memory[0x201] = 0xBEEF & 0xFF;
    editor.ClickItem(IDC_MEM_READ_ALL);
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_FIRST_CELL + 2), "EF") << "word 1, low byte first";
    words->calls.clear();
    editor.ClickItem(IDC_MEM_APPLY);
    ASSERT_EQ(words->calls.size(), 63u);
    for (const Call& call : words->calls)
        EXPECT_NE(call.base + call.offset, 0x23Fu);
    EXPECT_EQ(words->calls[1], (Call{true, 1, 2, 0x200, {0xEF, 0x00}}));
    // A cell that is no byte is named as the window shows it.
    editor.TypeText(IDC_MEM_FIRST_CELL + 19, "1G");
    test.ui.AnswerMessage();
    editor.ClickItem(IDC_MEM_APPLY);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Invalid value entered in row 208, column 1 (high byte): \"1G\"");

    // AFE: ten words, twenty cells, rows labelled 0 and 8.
    editor.ChooseItem(IDC_EDIT_RANGE, 3);
    EXPECT_TRUE(editor.IsDlgItemVisible(IDC_MEM_FIRST_CELL + 19));
    EXPECT_FALSE(editor.IsDlgItemVisible(IDC_MEM_FIRST_CELL + 20));
    EXPECT_FALSE(editor.IsDlgItemVisible(IDC_MEM_ROW_LABEL[2]));
    EXPECT_FALSE(editor.IsDlgItemVisible(IDC_MEM_HEADER2));
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_ROW_LABEL[0]), "0");
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_ROW_LABEL[1]), "8");
    words->calls.clear();
    editor.ClickItem(IDC_MEM_READ_ALL);
    ASSERT_EQ(words->calls.size(), 10u);
    EXPECT_EQ(words->calls[9], (Call{false, 9, 2, 0x400, {0, 0}}));

    // Registers: one register per cell, its first byte.
    editor.ChooseItem(IDC_EDIT_RANGE, 0);
    words->memory[5] = 0x5A;
    words->calls.clear();
    editor.ClickItem(IDC_MEM_READ_ALL);
    EXPECT_EQ(words->calls.size(), 128u);
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_FIRST_CELL + 5), "5A");

    // Closed any way, the window gives its button back and leaves the list.
    EXPECT_FALSE(page.IsDlgItemEnabled(IDC_REGMAP_EDIT_MEMORY));
    editor.Window()->close();
    EXPECT_FALSE(editor.IsCreated());
    EXPECT_TRUE(page.IsDlgItemEnabled(IDC_REGMAP_EDIT_MEMORY));
    EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
}

// A cell holds a byte only when the chip sent it or the user typed it. An
// empty cell writes nothing, whatever left it empty, and OK with nothing
// typed only closes; what the user typed into an unread page is written, and
// only that.
TEST_F(EditorTest, TheMemoryEditorWritesOnlyBytesTheChipSentOrTheUserTyped)
{
    CRegMapPropPage& page = OpenQmd();
    Bytes chip(256);
    for (int i = 0; i < 256; ++i)
        chip[static_cast<std::size_t>(i)] = static_cast<BYTE>(0x80 ^ i);
    decoder->PokeMemory(0x800000, chip);
    const auto refuseNextRead = [&] {
        board.Faults().NackAt(kQmd, SimPhase::AddressWrite, 0, 1);
        test.ui.AnswerErrorReport(kReportContinue);
    };
    using Action = std::function<void(CMemoryEditorDlg&)>;
    const struct {
        const char* name;
        Action before;
        int press;
    } cases[] = {
        {"opened", [](CMemoryEditorDlg&) {}, IDOK},
        {"opened", [](CMemoryEditorDlg&) {}, IDC_MEM_APPLY},
        {"Read All refused",
         [&](CMemoryEditorDlg& editor) {
             refuseNextRead();
             editor.ClickItem(IDC_MEM_READ_ALL);
         },
         IDOK},
        {"Read All refused",
         [&](CMemoryEditorDlg& editor) {
             refuseNextRead();
             editor.ClickItem(IDC_MEM_READ_ALL);
         },
         IDC_MEM_APPLY},
        {"Page Down refused",
         [&](CMemoryEditorDlg& editor) {
             refuseNextRead();
             editor.ClickItem(IDC_MEM_PAGE_DOWN);
         },
         IDC_MEM_APPLY},
        {"read, nothing typed", [](CMemoryEditorDlg& editor) { editor.ClickItem(IDC_MEM_READ_ALL); }, IDOK},
        {"read, then Enter",
         [](CMemoryEditorDlg& editor) {
             editor.ClickItem(IDC_MEM_READ_ALL);
             editor.ClickItem(IDC_MEM_ENTER);
         },
         IDC_MEM_APPLY},
        {"read, then another range",
         [](CMemoryEditorDlg& editor) {
             editor.ClickItem(IDC_MEM_READ_ALL);
             editor.ChooseItem(IDC_EDIT_RANGE, 1);
             editor.ChooseItem(IDC_EDIT_RANGE, 0);
         },
         IDC_MEM_APPLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << (c.press == IDOK ? "OK" : "Apply"));
        page.ClickItem(IDC_REGMAP_EDIT_MEMORY);
        CMemoryEditorDlg& editor = *page.GetMemoryEditor();
        ASSERT_TRUE(editor.IsCreated());
        c.before(editor);
        Events();
        editor.ClickItem(c.press);
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(decoder->PeekMemory(0x800000, 256), chip);
        EXPECT_EQ(editor.IsCreated(), c.press != IDOK);
        if (editor.IsCreated())
            editor.ClickItem(IDCANCEL);
    }
    test.ExpectScriptDone();

    // Typed after a refused read: two runs of typed cells, two writes.
    page.ClickItem(IDC_REGMAP_EDIT_MEMORY);
    CMemoryEditorDlg& editor = *page.GetMemoryEditor();
    refuseNextRead();
    editor.ClickItem(IDC_MEM_READ_ALL);
    editor.TypeText(IDC_MEM_FIRST_CELL + 1, "AB");
    editor.TypeText(IDC_MEM_FIRST_CELL + 2, "CD");
    editor.TypeText(IDC_MEM_FIRST_CELL + 5, "EF");
    Events();
    editor.ClickItem(IDOK);
    EXPECT_EQ(Events(), "S B8a E8a 01a P S B8a E9a 00a P S B8a EAa 80a P S B8a E1a ABa CDa P "
                        "S B8a E8a 05a P S B8a E9a 00a P S B8a EAa 80a P S B8a E0a EFa P");
    chip[1] = 0xAB;
    chip[2] = 0xCD;
    chip[5] = 0xEF;
    EXPECT_EQ(decoder->PeekMemory(0x800000, 256), chip);
    EXPECT_FALSE(editor.IsCreated());
}

// On 16-bit words a refused read ends the page at once (one report), and a
// word with only one typed byte is not written: its other byte would be a
// guess.
TEST_F(EditorTest, TheMemoryEditorWritesNoHalfWord)
{
    CRegMapPropPage& page = OpenWords(1);
    page.ClickItem(IDC_REGMAP_EDIT_MEMORY);
    CMemoryEditorDlg& editor = *page.GetMemoryEditor();
    editor.ChooseItem(IDC_EDIT_RANGE, 1);
    words->memory[0x201] = 0x77;
    words->calls.clear();
    words->failReadsAfter = 1;
    test.ui.AnswerErrorReport(kReportContinue);
    editor.ClickItem(IDC_MEM_READ_ALL);
    EXPECT_EQ(words->calls.size(), 2u);
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_FIRST_CELL), "") << "no cell shows a byte of a page not read whole";
    EXPECT_EQ(editor.GetDlgItemText(IDC_MEM_FIRST_CELL + 2), "");

    words->failReadsAfter = -1;
    words->calls.clear();
    editor.TypeText(IDC_MEM_FIRST_CELL + 2, "EF");
    editor.TypeText(IDC_MEM_FIRST_CELL + 6, "34");
    editor.TypeText(IDC_MEM_FIRST_CELL + 7, "12");
    test.ui.AnswerMessage();
    editor.ClickItem(IDC_MEM_APPLY);
    EXPECT_EQ(words->calls, (std::vector<Call>{{true, 3, 2, 0x200, {0x34, 0x12}}}));
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Words not written (one byte was not read): 201");
    EXPECT_EQ(words->memory[0x201], 0x77);
}

// A refused read ends the loop: it is not counted in the histogram, and
// without one reading DATA.TXT and the edits stay as they were.
TEST_F(EditorTest, AnIndirectReadThatFailedEndsTheLoopAndCountsNothing)
{
    CRegMapPropPage& page = OpenQmd();
    CEditIndirectDlg& editor = *page.GetIndirectEditor();
    ASSERT_TRUE(editor.CreateModeless());
    decoder->PokeMemory(0x800210, {0x01, 0x02, 0x03, 0x04});
    editor.TypeText(IDC_IND_OFFSET, "10");
    editor.ClickItem(IDC_IND_READ);
    const std::string oneRead = Events();
    editor.ClickItem(IDC_IND_HISTOGRAM);
    editor.TypeText(IDC_IND_LOOP_COUNT, "3");
    const struct {
        const char* name;
        int passOver; // reads that go through first
        std::string events;
        const char* histogram;
        const char* data0;
    } cases[] = {
        {"the first read", 0, "S B8a E8n P", nullptr, "11"},
        {"the second read", 1, oneRead + " S B8a E8n P", "04 03 02 01                    1\r\n", "01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(test.Path("DATA.TXT")) << "old\n";
        for (int data : {IDC_IND_DATA0, IDC_IND_DATA1, IDC_IND_DATA2, IDC_IND_DATA3})
            editor.TypeText(data, "11");
        board.Faults().NackSubAddress(kQmd, 0xE8, 1, c.passOver);
        test.ui.AnswerErrorReport(kReportContinue);
        editor.ClickItem(IDC_IND_READ);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(c.histogram ? Lines(File("DATA.TXT"), 3) : File("DATA.TXT"), c.histogram ? c.histogram : "old\n");
        EXPECT_EQ(editor.GetDlgItemText(IDC_IND_DATA0), c.data0);
        EXPECT_EQ(editor.GetDlgItemText(IDC_IND_DATA3), c.passOver == 0 ? "11" : "04");
    }
}

// The memory editor as it opens: within a 1280 x 1024 screen, every shown
// control inside the window, the cells as wide as two hex digits need, and
// each column heading over and under its column: a byte's cell, or a
// word's two cells (high byte on the left).
void ExpectMemoryEditorFits(CMemoryEditorDlg& editor, bool words)
{
    QCoreApplication::processEvents(); // lays out what the page shows
    QWidget* window = editor.Window();
    EXPECT_LE(window->width(), 1280);
    EXPECT_LE(window->height(), 1024);
    const QRect inside(QPoint(0, 0), window->size());
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(window) || child->isWindow())
            continue;
        const QRect at(child->mapTo(window, QPoint(0, 0)), child->size());
        EXPECT_TRUE(inside.contains(at)) << child->metaObject()->className() << " \""
                                         << child->property("text").toString().toStdString() << "\" at " << at.x()
                                         << "," << at.y() << " " << at.width() << "x" << at.height();
    }
    for (int id : {IDC_MEM_READ_ALL, IDC_MEM_PAGE_UP, IDC_MEM_PAGE_DOWN, IDC_MEM_APPLY, IDOK, IDCANCEL})
        EXPECT_TRUE(editor.IsDlgItemVisible(id)) << id;

    const auto cellAt = [&](int row, int n) {
        QWidget* cell = editor.GetDlgItem(IDC_MEM_FIRST_CELL + 16 * row + n);
        return QRect(cell->mapTo(window, QPoint(0, 0)), cell->size());
    };
    auto* firstCell = qobject_cast<QLineEdit*>(editor.GetDlgItem(IDC_MEM_FIRST_CELL));
    const int digits = QFontMetrics(firstCell->font()).horizontalAdvance(QStringLiteral("DD"));
    EXPECT_GE(firstCell->width(), digits);
    EXPECT_LT(firstCell->width(), 3 * digits);

    const QRect top = cellAt(0, 0);
    const QRect bottom = cellAt(7, 0);
    int headings = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        bool isDigit = false;
        const int digit = label->text().toInt(&isDigit, 16);
        if (!label->isVisibleTo(window) || label->text().size() != 1 || !isDigit)
            continue;
        ++headings;
        const QRect at(label->mapTo(window, QPoint(0, 0)), label->size());
        SCOPED_TRACE(testing::Message() << "heading " << label->text().toStdString() << " at " << at.x() << ","
                                        << at.y());
        EXPECT_TRUE(at.bottom() < top.top() || at.top() > bottom.bottom());
        const int left = cellAt(0, words ? 2 * digit + 1 : digit).left();
        const int right = cellAt(0, words ? 2 * digit : digit).right();
        EXPECT_GE(at.center().x(), left);
        EXPECT_LE(at.center().x(), right);
        EXPECT_GE(at.left(), left - 8); // a heading is no wider than its column and the gap beside it
        EXPECT_LE(at.right(), right + 8);
    }
    EXPECT_EQ(headings, words ? 16 : 32);
}

TEST_F(EditorTest, TheMemoryEditorOfBytesFitsTheScreenWithItsHeadingsOverTheirColumns)
{
    CRegMapPropPage& page = OpenQmd();
    page.ClickItem(IDC_REGMAP_EDIT_MEMORY);
    ASSERT_TRUE(page.GetMemoryEditor()->IsCreated());
    ExpectMemoryEditorFits(*page.GetMemoryEditor(), false);
}

TEST_F(EditorTest, TheMemoryEditorOfWordsFitsTheScreenWithItsHeadingsOverTheirColumns)
{
    CRegMapPropPage& page = OpenWords(1);
    page.ClickItem(IDC_REGMAP_EDIT_MEMORY);
    CMemoryEditorDlg& editor = *page.GetMemoryEditor();
    ASSERT_TRUE(editor.IsCreated());
    editor.ChooseItem(IDC_EDIT_RANGE, 1); // data memory: 16-bit words
    ExpectMemoryEditorFits(editor, true);
}

TEST_F(EditorTest, ChildWindowsCloseAnyWayAndGiveTheirButtonBack)
{
    CRegMapPropPage& page = OpenWords();
    const struct {
        const char* how;
        int button;
    } cases[] = {{"Close", IDC_REGMAP_EDIT_INDIRECT}, {"Escape", IDC_REGMAP_EDIT_INDIRECT},
                 {"window manager", IDC_REGMAP_EDIT_INDIRECT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        page.ClickItem(c.button);
        CEditIndirectDlg& editor = *page.GetIndirectEditor();
        ASSERT_TRUE(editor.IsCreated());
        EXPECT_FALSE(page.IsDlgItemEnabled(c.button));
        EXPECT_EQ(frame.GetWindowList().GetCount(), 2);
        if (std::string(c.how) == "Close")
            editor.ClickItem(IDC_IND_CLOSE);
        else if (std::string(c.how) == "Escape")
            editor.PressEscape();
        else
            editor.Window()->close();
        EXPECT_FALSE(editor.IsCreated());
        EXPECT_TRUE(page.IsDlgItemEnabled(c.button));
        EXPECT_EQ(frame.GetWindowList().GetCount(), 1);
    }
}

class SaveIndirectTest : public EditorTest {
protected:
    CSaveIndirectDlg& OpenSave(CRegMapPropPage& page)
    {
        EXPECT_TRUE(page.IsDlgItemVisible(IDC_REGMAP_SAVE_INDIRECT));
        page.ClickItem(IDC_REGMAP_SAVE_INDIRECT);
        CSaveIndirectDlg& dialog = *page.GetSaveIndirectDlg();
        EXPECT_TRUE(dialog.IsCreated());
        return dialog;
    }
    void Browse(CSaveIndirectDlg& dialog, const std::string& file)
    {
        test.ui.AnswerFile(test.Path(file));
        dialog.ClickItem(IDC_SAVEIND_BROWSE);
    }
    void Save(CSaveIndirectDlg& dialog, const std::string& first, const std::string& last,
              const std::string& file = "saved.cmd")
    {
        Browse(dialog, file);
        SaveAgain(dialog, first, last);
    }
    void SaveAgain(CSaveIndirectDlg& dialog, const std::string& first, const std::string& last)
    {
        dialog.TypeText(IDC_SAVEIND_FIRST, first);
        dialog.TypeText(IDC_SAVEIND_LAST, last);
        dialog.ClickItem(IDC_SAVEIND_SAVE);
    }
    // A wide device in the decoder's slot whose memory the test fills.
    CRegMapPropPage& OpenWide(DWORD family, BYTE address)
    {
        wordsManager = std::make_unique<CPlacingManager>(test.config); // builds nothing of its own
        test.config.SetRow(static_cast<int>(family), static_cast<int>(family), 5, address);
        const DWORD slot = family == kFamilyVidDec ? 0 : 1;
        auto device = BuildRecordingDevice(family, 5, address, 4, true, slot);
        words = device.get();
        wordsManager->Place(slot, std::move(device));
        return OpenPage(*wordsManager, slot);
    }
};

TEST_F(SaveIndirectTest, TheFileRestoresEachWordThroughTheHostPort)
{
    CRegMapPropPage& page = OpenWide(kFamilyVidDec, kQmd);
    CSaveIndirectDlg& dialog = OpenSave(page);
    EXPECT_EQ(dialog.GetWindowText(), "RECCHIP (0xB8) Save Indirect Registers");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_SLAVE), "B8");
    EXPECT_FALSE(dialog.IsDlgItemVisible(IDC_SAVEIND_CMD_FORM));
    for (DWORD a = 0x1FC; a < 0x208; ++a)
        words->memory[a] = static_cast<BYTE>(a);
    words->memory[0x200] = 0x11;
    words->memory[0x201] = 0x22;
    words->memory[0x202] = 0x33;
    words->memory[0x203] = 0x44;
    Save(dialog, "1FD", "206");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_FIRST), "0001FC");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_LAST), "000207");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_STATUS), "Saved to saved.cmd");
    EXPECT_EQ(File("saved.cmd"), ReadWholeFile(std::string(LUMBRA_REGEDIT_FIXTURES) + "/save_indirect.cmd"));
    EXPECT_EQ(words->calls[1], (Call{false, 0, 4, 0x200, {0x11, 0x22, 0x33, 0x44}}));

    // The top of the port's 24 bits ends the range.
    words->calls.clear();
    Save(dialog, "FFFFF8", "FFFFFF", "top.cmd");
    EXPECT_EQ(words->calls.size(), 2u);

    // An address past the port's 24 bits is refused naming its box, never
    // saved as its low bits; the file is left as it was.
    const struct {
        const char* first;
        const char* last;
        const char* told;
    } wide[] = {{"FFFFFFF8", "FFFFFFFF", "First Address: \"FFFFFFF8\""},
                {"FFFFF8", "1000003", "Last Address: \"1000003\""}};
    for (const auto& w : wide) {
        SCOPED_TRACE(w.first);
        std::ofstream(test.Path("top.cmd")) << "old\n";
        words->calls.clear();
        const size_t told = test.ui.TextsSoFar().size();
        test.ui.AnswerMessage();
        SaveAgain(dialog, w.first, w.last);
        ASSERT_EQ(test.ui.TextsSoFar().size(), told + 1);
        EXPECT_EQ(test.ui.TextsSoFar().back(), std::string("Out of range address entered\n") + w.told);
        EXPECT_TRUE(words->calls.empty());
        EXPECT_EQ(File("top.cmd"), "old\n");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_STATUS), "Not saved");
    }

    dialog.PressEscape();
    EXPECT_TRUE(page.IsDlgItemEnabled(IDC_REGMAP_SAVE_INDIRECT));
}

// The file is chosen to be written: Browse asks for a file to save, which
// may be a new one; the path box only shows the choice, and looks it; Save
// to Disk before a choice says to make one and reads nothing.
TEST_F(SaveIndirectTest, BrowseChoosesAFileToWriteAndSavingWithoutOneSaysSo)
{
    CSaveIndirectDlg& dialog = OpenSave(OpenWide(kFamilyVidDec, kQmd));
    test.ui.AnswerMessage();
    SaveAgain(dialog, "0", "7");
    EXPECT_EQ(test.ui.TextsSoFar().back(), "No file to save to: choose one with Browse... first.");
    EXPECT_TRUE(words->calls.empty());

    auto* path = qobject_cast<QLineEdit*>(dialog.GetDlgItem(IDC_SAVEIND_PATH));
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->isReadOnly());
    EXPECT_EQ(path->palette().color(QPalette::Base), path->palette().color(QPalette::Window));
    Browse(dialog, "new.CMD");
    const FileChoice asked = test.ui.ShownSoFar().back().fileChoice;
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.initialName, "*.CMD");
    EXPECT_EQ(asked.defaultExtension, "CMD");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_PATH), test.Path("new.CMD"));

    // The real chooser takes a name no file has yet.
    CQtUiServices qt;
    test.context.SetUi(&qt);
    CModalDriver driver([](QDialog& shown) {
        auto* chooser = qobject_cast<QFileDialog*>(&shown);
        ASSERT_NE(chooser, nullptr);
        chooser->selectFile("ind");
        shown.accept(); // the chooser's own accept: as its Save button does
    });
    dialog.ClickItem(IDC_SAVEIND_BROWSE);
    test.context.SetUi(&test.ui);
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_PATH), test.Path("ind.CMD"));
    SaveAgain(dialog, "0", "7");
    EXPECT_NE(File("ind.CMD").find("END_DATASET"), std::string::npos);
}

// A bad box is told once, as it is typed; Save refuses it again without a
// second message, the box focused, and the status, after a save that went
// through, says "Not saved".
TEST_F(SaveIndirectTest, BadInputOrAFailedReadKeepTheOldFile)
{
    CSaveIndirectDlg& dialog = OpenSave(OpenWide(kFamilyVidDec, kQmd));
    std::ofstream(test.Path("saved.cmd")) << "old\n";
    Browse(dialog, "saved.cmd");
    const struct {
        int box;
        const char* text;
        const char* name;
    } bad[] = {{IDC_SAVEIND_SLAVE, "1G8", "I2C Slave Address"},
               {IDC_SAVEIND_FIRST, "G", "First Address"},
               {IDC_SAVEIND_LAST, "123456789", "Last Address"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        SaveAgain(dialog, "0", "7");
        ASSERT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_STATUS), "Saved to saved.cmd");
        const size_t told = test.ui.TextsSoFar().size();
        test.ui.AnswerMessage();
        dialog.TypeText(b.box, b.text);
        dialog.ClickItem(IDC_SAVEIND_SAVE);
        EXPECT_EQ(test.ui.TextsSoFar().size(), told + 1);
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  std::string(b.box == IDC_SAVEIND_LAST ? "Out of range value entered" : "Invalid value entered") +
                      "\n" + b.name + ": \"" + b.text + "\"");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_STATUS), "Not saved");
        EXPECT_EQ(dialog.Window()->focusWidget(), dialog.GetDlgItem(b.box));
        dialog.TypeText(b.box, b.box == IDC_SAVEIND_SLAVE ? "B8" : "0");
    }
    std::ofstream(test.Path("saved.cmd")) << "old\n";
    words->calls.clear();

    dialog.TypeText(IDC_SAVEIND_SLAVE, "B8");
    words->failReadsAfter = 1;
    test.ui.AnswerErrorReport(kReportContinue);
    const std::size_t shown = test.ui.ShownSoFar().size();
    SaveAgain(dialog, "0", "F");
    // One dialog: the report says the file was not written.
    ASSERT_EQ(test.ui.ShownSoFar().size(), shown + 1);
    const std::string report = test.ui.TextsSoFar().back();
    EXPECT_NE(report.find("\n\nThe word at 0x000004 could not be read; the file " + test.Path("saved.cmd")
                          + " was not written."),
              std::string::npos)
        << report;
    EXPECT_EQ(File("saved.cmd"), "old\n");
}

// A range upside down, or a file the user made read-only, is refused with
// a message and leaves the file as it was; after the refused write the
// status says nothing was saved.
TEST_F(SaveIndirectTest, ARangeUpsideDownOrAReadOnlyFileIsRefusedAndTheFileKept)
{
    CSaveIndirectDlg& dialog = OpenSave(OpenWide(kFamilyQMD8804, 0x9A));
    std::ofstream(test.Path("saved.cmd")) << "old\n";
    Browse(dialog, "saved.cmd");
    const size_t told = test.ui.TextsSoFar().size();
    test.ui.AnswerMessage();
    SaveAgain(dialog, "80000010", "80000003");
    EXPECT_EQ(test.ui.TextsSoFar().back(), "First Address 80000010 is above Last Address 80000003: nothing was saved.");
    EXPECT_EQ(test.ui.TextsSoFar().size(), told + 1);
    EXPECT_TRUE(words->calls.empty());
    EXPECT_EQ(File("saved.cmd"), "old\n");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_STATUS), "Not saved");

    std::filesystem::permissions(test.Path("saved.cmd"), std::filesystem::perms::owner_read);
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    SaveAgain(dialog, "80000000", "80000003");
    EXPECT_EQ(test.ui.TextsSoFar().back(),
              "CFileBuf::OpenForWrite()->Failed to open file \"" + test.Path("saved.cmd") + "\" for writing.");
    EXPECT_EQ(File("saved.cmd"), "old\n");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_STATUS), "Not saved");
    std::filesystem::permissions(test.Path("saved.cmd"), std::filesystem::perms::owner_all);
}

TEST_F(SaveIndirectTest, AFamilyWithoutTheHostPortSavesWrIndLines)
{
    CSaveIndirectDlg& dialog = OpenSave(OpenWide(kFamilyQMD8804, 0x9A));
    words->memory[0x80000010] = 0xA1;
    Save(dialog, "80000010", "80000013");
    const std::string text = File("saved.cmd");
    EXPECT_NE(text.find("\r\nWR_IND,QMD8804,4,0x80000010,0xA1,0x00,0x00,0x00    //80000010: 00 00 00 A1\r\n"),
              std::string::npos)
        << text;
    // Loaded back, the file is the one dataset, and it converts.
    CCmdFile cmd;
    cmd.Open(test.Path("saved.cmd"));
    cmd.Recount();
    ASSERT_EQ(cmd.GetDatasetCount(), 1);
    EXPECT_EQ(cmd.GetDatasetName(0), "Saved Indirect Registers 0x80000010 thru 0x80000013");
    EXPECT_EQ(cmd.GetLineInfo().GetLineCount(0), 4u);
    EXPECT_TRUE(cmd.SendDatasetFromTextList(0));

    // The QMD8804's own port takes 32 bits: the top of them ends the range;
    // it does not wrap.
    words->calls.clear();
    Save(dialog, "FFFFFFF8", "FFFFFFFF", "top.cmd");
    EXPECT_EQ(words->calls.size(), 2u);
    EXPECT_NE(File("top.cmd").find("WR_IND,QMD8804,4,0xFFFFFFFC,"), std::string::npos);
}

// The hints beside the address boxes give the range of the addresses the
// file can put back: 24 bits through the host port, 32 on the QMD8804.
TEST_F(SaveIndirectTest, TheAddressHintsFollowTheDevicesAddressWidth)
{
    const struct {
        DWORD family;
        BYTE address;
        const char* first;
        const char* last;
    } cases[] = {
        {kFamilyVidDec, kQmd, "(0,4,...FFFFFC)", "(3,7...FFFFFF)"},
        {kFamilyQMD8804, 0x9A, "(0,4,...FFFFFFFC)", "(3,7...FFFFFFFF)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        CSaveIndirectDlg& dialog = OpenSave(OpenWide(c.family, c.address));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_FIRST_HINT), c.first);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_SAVEIND_LAST_HINT), c.last);
        dialog.PressEscape();
    }
}

TEST_F(SaveIndirectTest, ASavedRangeOfTheQMD6634RestoresItWhenProgrammed)
{
    CSaveIndirectDlg& dialog = OpenSave(OpenQmd());
    Bytes saved(16);
    for (int i = 0; i < 16; ++i)
        saved[static_cast<std::size_t>(i)] = static_cast<BYTE>(0xC0 + i);
    decoder->PokeMemory(0x902000, saved);
    Save(dialog, "902000", "90200F");
    decoder->PokeMemory(0x902000, Bytes(16, 0));
    CCmdFile cmd;
    cmd.Open(test.Path("saved.cmd"));
    cmd.Recount();
    ASSERT_EQ(cmd.GetDatasetCount(), 1);
    ASSERT_TRUE(cmd.SendDatasetFromTextList(0));
    cmd.RunDataset(0, qmdManager.get());
    EXPECT_EQ(decoder->PeekMemory(0x902000, 16), saved);
}

// A child window of the register map that met a failure of the chip: its
// closing activates the map again (as a window manager does), and the map's
// automatic Read All does not run into the same failure and report it once
// more. The user's Read All that goes through lets activation read again.
TEST_F(SaveIndirectTest, ClosingAChildThatMetAFailureBringsNoReadAndNoReport)
{
    CLumbraView view(frame); // "Auto-Update from Device" on
    InstallRegMapWindows(&view);
    CRegMapPropPage& page = OpenQmd();
    test.ui.AnswerTheRestByDefault();
    const auto reports = [this] {
        int n = 0;
        for (const auto& shown : test.ui.ShownSoFar())
            n += shown.kind == CScriptedUiServices::Kind::ErrorReport ? 1 : 0;
        return n;
    };
    const auto activate = [&page] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(page.Window(), &event);
    };
    const struct {
        const char* name;
        std::function<CDialog&()> open;
        std::function<void(CDialog&)> fail;
        std::function<void(CDialog&)> close;
    } cases[] = {
        {"memory editor, OK on a typed cell, which closes it",
         [&]() -> CDialog& {
             page.ClickItem(IDC_REGMAP_EDIT_MEMORY);
             return *page.GetMemoryEditor();
         },
         [](CDialog& editor) {
             editor.TypeText(IDC_MEM_FIRST_CELL, "12");
             editor.ClickItem(IDOK);
         },
         [](CDialog& editor) { EXPECT_FALSE(editor.IsCreated()) << "OK closes after the write"; }},
        {"indirect editor, Read, then Close",
         [&]() -> CDialog& {
             EXPECT_TRUE(page.GetIndirectEditor()->CreateModeless());
             return *page.GetIndirectEditor();
         },
         [](CDialog& editor) { editor.ClickItem(IDC_IND_READ); },
         [](CDialog& editor) { editor.ClickItem(IDC_IND_CLOSE); }},
        {"Save Indirect Registers, Save, then the close box",
         [&]() -> CDialog& { return OpenSave(page); },
         [this](CDialog& dialog) { Save(dynamic_cast<CSaveIndirectDlg&>(dialog), "0", "3"); },
         [](CDialog& dialog) { dialog.Window()->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board.Faults().Clear();
        page.ClickItem(IDC_READ_ALL);
        CDialog& child = c.open();
        ASSERT_TRUE(child.IsCreated());
        Events();
        const int before = reports();
        board.Faults().NackAt(kQmd, SimPhase::AddressWrite);
        c.fail(child);
        EXPECT_EQ(reports(), before + 1);
        EXPECT_NE(Events(), "");
        c.close(child);
        ASSERT_FALSE(child.IsCreated());
        activate();
        EXPECT_EQ(Events(), "") << "the activation read the chip that had failed";
        EXPECT_EQ(reports(), before + 1);
    }
    board.Faults().Clear();
    page.ClickItem(IDC_READ_ALL);
    Events();
    activate();
    EXPECT_NE(Events(), "") << "after a read that went through, activation reads again";
    qmdManager.reset(); // its windows go before the view
}

} // namespace

} // namespace indirect_editors_test
