// The Read VBI FIFO window on the QMD6634 model: Start's bus traffic, the
// idle upload, the .HEX output, the comparison with a .REF file, the OTHER
// line length and the configuration RAM files.
#include "res/VbiIds.h"
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/ReadVbiFifoWindowFixture.h"

#include "platform/QtUiServices.h"
#include "support/ModalDriver.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using Record = std::vector<BYTE>;
constexpr std::chrono::nanoseconds kField{16'683'350};

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string HexLine(const BYTE* bytes, std::size_t n)
{
    std::string line;
    char text[8];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(text, sizeof text, "%2.2X  ", bytes[i]);
        line += text;
    }
    return line;
}

} // namespace

class ReadVbiFifoTest : public ReadVbiFifoWindowTest {
protected:
    void Open()
    {
        dialog = std::make_unique<CReadVbiFifoDlg>(manager.get());
        ASSERT_TRUE(dialog->CreateModeless());
        Events();
    }
    std::string Text(int id) const { return dialog->GetDlgItemText(id); }
    std::string Cell(int row, int column) const { return dialog->GetItemText(IDC_FIFO_LIST, row, column); }
    // Idle steps until the upload is done.
    int Upload()
    {
        int steps = 0;
        while (dialog->IsWaitingForFifo() && steps < 1000) {
            dialog->UploadStep();
            test.clock.Advance(kField / 4);
            ++steps;
        }
        return steps;
    }
    // The records the seeded broadcast puts into the FIFO until it is full.
    std::vector<BYTE> SeededFifo(std::uint32_t seed)
    {
        CSimVbiSource twin(seed);
        twin.SetSchedule({{CSimVbiService::IdlA}});
        std::vector<BYTE> bytes;
        for (;;) {
            const Record r = twin.NextField(1, 0, 0).at(0);
            if (bytes.size() + r.size() > 510)
                return bytes;
            bytes.insert(bytes.end(), r.begin(), r.end());
        }
    }
};

TEST_F(ReadVbiFifoTest, OpeningShowsTheDeviceTheFirstServiceAndReady)
{
    Open();
    EXPECT_EQ(dialog->GetWindowText(), "Read VBI FIFO: " + manager->GetDeviceLabels()[0]);
    EXPECT_EQ(Text(IDC_FIFO_STATUS), "Ready");
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_START));
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_FIFO_STOP));
    EXPECT_EQ(dialog->GetCheckedRadioButton(IDC_FIFO_COMPARE_NO, IDC_FIFO_COMPARE_YES), IDC_FIFO_COMPARE_NO);
    EXPECT_EQ(Text(IDC_FIFO_OUTPUT_FILE), "CC.HEX");
    EXPECT_EQ(Text(IDC_FIFO_EXPECTED_FILE), "CC.REF");
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_FIFO_EXPECTED_FILE));
    EXPECT_EQ(dialog->GetBytesPerLine(), 12u);
    EXPECT_EQ(Text(IDC_FIFO_DIRECTORY), "Current Directory");
    auto* list = dynamic_cast<QTreeWidget*>(dialog->GetDlgItem(IDC_FIFO_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerItem()->text(3).toStdString(), "Error");
    EXPECT_EQ(list->columnWidth(3), 100);
    EXPECT_EQ(dialog->GetUploadBufferSize(), 512u);
    // The expected buffer starts zeroed; no upload goes past its buffer.
    EXPECT_EQ(dialog->ExpectedBuffer(), std::vector<BYTE>(512, 0));
    EXPECT_EQ(dialog->SetByteCount(600), 512u);

    // The services, their line lengths and files.
    const struct {
        int id;
        DWORD bytes;
        const char* output;
    } services[] = {{IDC_FIFO_SERVICE_GEMSTAR, 16, "GEMSTAR.HEX"}, {IDC_FIFO_SERVICE_VITC, 20, "VITC.HEX"},
                    {IDC_FIFO_SERVICE_VPS, 24, "VPS.HEX"},         {IDC_FIFO_SERVICE_NABTS, 44, "NABTS.HEX"},
                    {IDC_FIFO_SERVICE_WST, 52, "WST.HEX"},         {IDC_FIFO_SERVICE_CC, 12, "CC.HEX"}};
    for (const auto& s : services) {
        dialog->ClickItem(s.id);
        EXPECT_EQ(dialog->GetBytesPerLine(), s.bytes);
        EXPECT_EQ(Text(IDC_FIFO_OUTPUT_FILE), s.output);
    }
}

TEST_F(ReadVbiFifoTest, StartSwitchesTheLineTableOffClearsAndResetsThenRestoresIt)
{
    Open();
    decoder->PokeMemory(0x800600, {0x14, 0x11, 0x15, 0x22});
    dialog->ClickItem(IDC_FIFO_START);
    EXPECT_EQ(Text(IDC_FIFO_STATUS), "Waiting for FIFO full...");
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_FIFO_START));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_STOP));
    EXPECT_TRUE(dialog->IsWaitingForFifo());
    const std::string events = Events();
    // The line table read and switched off, the interrupts cleared, the
    // FIFO reset, the line table written back.
    const std::string address = "S B8a E8a 00a P S B8a E9a 06a P S B8a EAa 80a P ";
    const std::size_t clear = events.find("S B8a F6a FFa P S B8a F7a 01a P S B8a BFa 00a P ");
    ASSERT_NE(clear, std::string::npos) << events;
    EXPECT_EQ(events.rfind(address, 0), 0u) << events;
    const std::string before = events.substr(0, clear);
    EXPECT_NE(before.find("S B8a E1a P S B9a 14a 11a 15a 22a"), std::string::npos) << before; // saved
    EXPECT_NE(before.find("S B8a E1a 00a FFa 00a FFa"), std::string::npos) << before;        // off
    const std::string after = events.substr(clear);
    EXPECT_NE(after.find(address + "S B8a E1a 14a 11a 15a 22a"), std::string::npos) << after; // restored
    EXPECT_EQ(decoder->PeekMemory(0x800600, 4), (std::vector<BYTE>{0x14, 0x11, 0x15, 0x22}));
}

// A FIFO the chip would not clear or empty holds bytes from before the
// start: one report, the line table put back, nothing waited for, and the
// output of the run before left as it was.
TEST_F(ReadVbiFifoTest, AStartWhoseFifoWasNotEmptiedDoesNotStart)
{
    Open();
    WriteFile(test.Path("CC.HEX"), "before\r\n");
    dialog->CheckDlgButton(IDC_FIFO_SAVE_OUTPUT, 1);
    decoder->PokeMemory(0x800600, {0x14, 0x11, 0x15, 0x22});
    const struct {
        const char* name;
        BYTE refused;
        const char* events;
    } cases[] = {{"the interrupt clear", 0xF6, "S B8a F6n P"}, {"the FIFO reset", 0xBF, "S B8a BFn P"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board.Faults().NackSubAddress(kDecoder, c.refused, 1);
        test.ui.AnswerErrorReport(kReportContinue);
        const std::size_t shown = test.ui.ShownSoFar().size();
        dialog->ClickItem(IDC_FIFO_START);
        EXPECT_EQ(test.ui.ShownSoFar().size(), shown + 1);
        const std::string events = Events();
        ASSERT_NE(events.find(c.events), std::string::npos) << events;
        // Nothing more of the clear and reset after the refused write.
        EXPECT_EQ(events.find("S B8a BFa"), std::string::npos) << events;
        EXPECT_EQ(decoder->PeekMemory(0x800600, 4), (std::vector<BYTE>{0x14, 0x11, 0x15, 0x22}));
        EXPECT_FALSE(dialog->IsWaitingForFifo());
        EXPECT_EQ(Text(IDC_FIFO_STATUS), "Ready");
        EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_START));
        EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_FIFO_STOP));
        EXPECT_EQ(ReadWholeFile(test.Path("CC.HEX")), "before\r\n");
    }
}

TEST_F(ReadVbiFifoTest, TheUploadWaitsForAFullFifoThenListsWritesAndComparesIt)
{
    Open();
    // The expected data of the seeded stream, in separators of every kind
    // and one line longer than a read (values are never cut in two).
    const std::vector<BYTE> expected = SeededFifo(5);
    ASSERT_EQ(expected.size(), 468u);
    std::string ref;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%X", expected[i]);
        ref += text;
        ref += i < 200 ? " " : i % 3 == 0 ? "," : i % 3 == 1 ? "\t" : "\r\n";
    }
    WriteFile(test.Path("WST.REF"), ref);
    dialog->CheckDlgButton(IDC_FIFO_SAVE_OUTPUT, 1);
    dialog->ClickItem(IDC_FIFO_SERVICE_WST);
    dialog->ClickItem(IDC_FIFO_COMPARE_YES);
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_EXPECTED_FILE));
    EXPECT_EQ(Cell(0, 0), "0");
    EXPECT_EQ(Cell(511, 0), "511");
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(1, 1), "FF");
    EXPECT_EQ(Cell(468, 1), "");
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dialog->ExpectedBuffer().begin()));
    EXPECT_EQ(dialog->ExpectedBuffer()[468], 0); // the rest stays as it was: zero

    auto source = std::make_shared<CSimVbiSource>(5);
    source->SetSchedule({{CSimVbiService::IdlA}});
    dialog->ClickItem(IDC_FIFO_START);
    decoder->SetVbiSource(source);
    dialog->UploadStep();
    EXPECT_EQ(Text(IDC_FIFO_COUNT), "0"); // not full yet
    Upload();
    EXPECT_FALSE(dialog->IsWaitingForFifo());
    EXPECT_EQ(Text(IDC_FIFO_STATUS), "Ready");
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_START));
    EXPECT_EQ(Text(IDC_FIFO_COUNT), "468");
    EXPECT_EQ(dialog->GetByteCount(), 468u);
    EXPECT_EQ(Text(IDC_FIFO_COMPARE_RESULT), "PASS");
    EXPECT_EQ(Cell(0, 2), "00");
    EXPECT_EQ(Cell(1, 2), "FF");
    EXPECT_EQ(Cell(0, 3), "");

    // WST.HEX: nine lines of 52 bytes, on disk as soon as the upload ended.
    std::string hex;
    for (std::size_t line = 0; line < 9; ++line)
        hex += HexLine(expected.data() + 52 * line, 52) + "\r\n";
    EXPECT_EQ(ReadWholeFile(test.Path("WST.HEX")), hex);
    dialog->ClickItem(IDC_FIFO_CLOSE);
    EXPECT_EQ(ReadWholeFile(test.Path("WST.HEX")), hex);
}

TEST_F(ReadVbiFifoTest, OneByteChangedOrNothingUploadedFails)
{
    Open();
    std::string ref;
    for (int i = 0; i < 8; ++i)
        ref += "11 ";
    WriteFile(test.Path("CC.REF"), ref);
    dialog->ClickItem(IDC_FIFO_COMPARE_YES);
    std::fill_n(dialog->GetUploadBuffer(), 8, 0x11);
    dialog->ShowFifoCount(8);
    dialog->SetByteCount(8);
    dialog->CompareWithExpected();
    EXPECT_EQ(Text(IDC_FIFO_COMPARE_RESULT), "PASS");
    dialog->GetUploadBuffer()[5] = 0x12;
    dialog->CompareWithExpected();
    EXPECT_EQ(Text(IDC_FIFO_COMPARE_RESULT), "FAIL");
    EXPECT_EQ(Cell(5, 3), "***Error***");
    EXPECT_EQ(Cell(4, 3), "");
    dialog->ShowFifoCount(0);
    dialog->CompareWithExpected();
    EXPECT_EQ(Text(IDC_FIFO_COMPARE_RESULT), "FAIL");
    // NO compares nothing.
    dialog->ClickItem(IDC_FIFO_COMPARE_NO);
    dialog->CompareWithExpected();
    EXPECT_EQ(Text(IDC_FIFO_COMPARE_RESULT), "");
}

TEST_F(ReadVbiFifoTest, FiveHundredTwelveBytesAtFortyFourALine)
{
    Open();
    dialog->CheckDlgButton(IDC_FIFO_SAVE_OUTPUT, 1);
    dialog->ClickItem(IDC_FIFO_SERVICE_NABTS);
    std::vector<BYTE> bytes(512);
    for (int i = 0; i < 512; ++i)
        bytes[i] = static_cast<BYTE>(i * 7);
    std::copy(bytes.begin(), bytes.end(), dialog->GetUploadBuffer());
    dialog->SetByteCount(512);
    dialog->OutputFifoData();
    dialog->ClickItem(IDC_FIFO_CLOSE);
    std::string hex;
    for (int line = 0; line < 11; ++line)
        hex += HexLine(bytes.data() + 44 * line, 44) + "\r\n";
    hex += HexLine(bytes.data() + 484, 28) + "\r\n";
    EXPECT_EQ(ReadWholeFile(test.Path("NABTS.HEX")), hex);
}

TEST_F(ReadVbiFifoTest, TheFirstByteOfEachLineIsRed)
{
    Open();
    dialog->ClickItem(IDC_FIFO_SERVICE_VPS); // 24 a line
    std::fill_n(dialog->GetUploadBuffer(), 50, 0xAB);
    dialog->SetByteCount(50);
    dialog->OutputFifoData();
    auto* list = dynamic_cast<QTreeWidget*>(dialog->GetDlgItem(IDC_FIFO_LIST));
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < 50; ++row) {
        const QColor colour = list->topLevelItem(row)->foreground(2).color();
        EXPECT_EQ(colour, row % 24 == 0 ? QColor(255, 0, 0) : QColor(0, 0, 0)) << row;
        EXPECT_EQ(Cell(row, 2), "AB");
    }
}

// OTHER takes a line length from 1 to 255 as it is typed; a text that is
// not one is told when it is used (Start, the OTHER button), never mid-edit:
// typing 7 then BackSpace brings nothing, and the keys after it reach the box.
TEST_F(ReadVbiFifoTest, OtherTakesALineLengthFromOneTo255WhenUsed)
{
    Open();
    auto* box = qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_FIFO_OTHER_COUNT));
    ASSERT_NE(box, nullptr);
    const std::size_t before = test.ui.TextsSoFar().size();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_7);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "abc");
    EXPECT_EQ(box->text(), "abc");
    EXPECT_EQ(test.ui.TextsSoFar().size(), before);

    for (const char* text : {"0", "300", "", "x"}) {
        SCOPED_TRACE(text);
        const std::string told = std::string("Enter a number from 1 to 255\nBytes per Line: \"") + text + "\"";
        const std::size_t typing = test.ui.TextsSoFar().size();
        dialog->TypeText(IDC_FIFO_OTHER_COUNT, text);
        EXPECT_EQ(test.ui.TextsSoFar().size(), typing);
        test.ui.AnswerMessage();
        dialog->ClickItem(IDC_FIFO_SERVICE_OTHER);
        ASSERT_EQ(test.ui.TextsSoFar().back(), told);
        EXPECT_EQ(dialog->GetBytesPerLine(), 32u);
        const std::size_t shown = test.ui.TextsSoFar().size();
        test.ui.AnswerMessage();
        dialog->ClickItem(IDC_FIFO_START);
        ASSERT_EQ(test.ui.TextsSoFar().size(), shown + 1);
        EXPECT_EQ(test.ui.TextsSoFar().back(), told);
        EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_START)); // nothing started
        EXPECT_EQ(Events(), "");
    }
    const std::size_t shown = test.ui.TextsSoFar().size();
    dialog->TypeText(IDC_FIFO_OTHER_COUNT, "100");
    EXPECT_EQ(test.ui.TextsSoFar().size(), shown);
    EXPECT_EQ(dialog->GetBytesPerLine(), 100u);
    EXPECT_EQ(dialog->GetCheckedRadioButton(IDC_FIFO_SERVICE_CC, IDC_FIFO_SERVICE_WST), IDC_FIFO_SERVICE_OTHER);
    EXPECT_EQ(Text(IDC_FIFO_OUTPUT_FILE), "OTHER.HEX");
    EXPECT_EQ(Text(IDC_FIFO_EXPECTED_FILE), "OTHER.REF");
    dialog->TypeText(IDC_FIFO_OTHER_COUNT, "256");
    EXPECT_EQ(test.ui.TextsSoFar().size(), shown);
    EXPECT_EQ(dialog->GetBytesPerLine(), 32u);
}

TEST_F(ReadVbiFifoTest, AMissingExpectedFileIsSaidAndStartWithoutItsOutputDoesNotStart)
{
    Open();
    test.ui.AnswerMessage();
    dialog->ClickItem(IDC_FIFO_COMPARE_YES);
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"Failed to open file \"CC.REF\" for reading."}));

    dialog->ClickItem(IDC_FIFO_COMPARE_NO);
    ASSERT_TRUE(QDir(test.dir.path()).mkdir("VITC.HEX"));
    dialog->CheckDlgButton(IDC_FIFO_SAVE_OUTPUT, 1);
    test.ui.AnswerMessage();
    dialog->ClickItem(IDC_FIFO_SERVICE_VITC);
    test.ui.AnswerMessage();
    dialog->ClickItem(IDC_FIFO_START);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Failed to open file \"VITC.HEX\" for writing.");
    EXPECT_FALSE(dialog->IsWaitingForFifo());
    EXPECT_EQ(Text(IDC_FIFO_STATUS), "Ready");
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_START));
    EXPECT_EQ(Events(), "");
}

TEST_F(ReadVbiFifoTest, StopEndsTheWaitAtTheNextIdleStep)
{
    Open();
    dialog->ClickItem(IDC_FIFO_START);
    dialog->ClickItem(IDC_FIFO_STOP);
    EXPECT_EQ(Text(IDC_FIFO_STATUS), "Ready");
    EXPECT_TRUE(dialog->IsWaitingForFifo());
    Events();
    dialog->UploadStep();
    EXPECT_FALSE(dialog->IsWaitingForFifo());
    EXPECT_EQ(Events(), "");
}

TEST_F(ReadVbiFifoTest, TheConfigurationRamGoesFromItsFileIntoTheChipAndBack)
{
    Open();
    test.ui.AnswerMessage();
    dialog->ClickItem(IDC_FIFO_LOAD_CRAM);
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"Cannot open CRAM_IN.BIN."}));

    std::string cram;
    for (int i = 0; i < 128; ++i)
        cram += static_cast<char>(i * 3 + 1);
    cram[10] = 0x1A; // Ctrl-Z is data here
    WriteFile(test.Path("CRAM_IN.BIN"), cram);
    dialog->ClickItem(IDC_FIFO_LOAD_CRAM);
    EXPECT_EQ(decoder->PeekMemory(0x902000, 128), std::vector<BYTE>(cram.begin(), cram.end()));
    dialog->ClickItem(IDC_FIFO_DUMP_CRAM);
    EXPECT_EQ(ReadWholeFile(test.Path("CRAM_OUT.BIN")), cram);
}

// A dump that did not read the whole RAM replaces nothing: the old
// CRAM_OUT.BIN stays whole, and the window says so after the error report.
TEST_F(ReadVbiFifoTest, AFailedDumpLeavesTheOldConfigurationRamFile)
{
    Open();
    const std::string old(128, '\x5A');
    const struct {
        const char* name;
        int passOver; // uses of sub-address 0xE0 that go through first
    } cases[] = {
        {"the first line-table read", 0},
        {"the sixth RAM read", 18 + 18 + 5}, // line table read, forced off, five RAM bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(test.Path("CRAM_OUT.BIN"), old);
        board.Faults().NackSubAddress(kDecoder, 0xE0, 1, c.passOver);
        test.ui.AnswerErrorReport(kReportContinue);
        const std::size_t shown = test.ui.ShownSoFar().size();
        dialog->ClickItem(IDC_FIFO_DUMP_CRAM);
        EXPECT_EQ(ReadWholeFile(test.Path("CRAM_OUT.BIN")), old);
        // One dialog: the report says the dump was not made.
        ASSERT_EQ(test.ui.ShownSoFar().size(), shown + 1);
        EXPECT_EQ(test.ui.ShownSoFar()[shown].kind, CScriptedUiServices::Kind::ErrorReport);
        const std::string text = test.ui.ShownSoFar()[shown].text;
        EXPECT_NE(text.find("\n\nC-RAM not dumped: CRAM_OUT.BIN was left as it was."), std::string::npos) << text;
        EXPECT_EQ(QDir(test.dir.path()).entryList({"*CRAM_OUT*"}, QDir::Files | QDir::Hidden),
                  QStringList{"CRAM_OUT.BIN"})
            << "no temporary left";
    }
}

// The window object outlives its window: opened again, it shows the service
// the user chose last. The OTHER count it puts back into its box is no edit
// of the user's.
TEST_F(ReadVbiFifoTest, ReopeningKeepsTheChosenServiceItsFilesAndLineLength)
{
    const struct {
        const char* other; // typed, and told of only when used
        int service;
        DWORD bytes;
        const char* output;
        const char* expected;
    } cases[] = {
        {"40", IDC_FIFO_SERVICE_VPS, 24, "VPS.HEX", "VPS.REF"},
        {"300", IDC_FIFO_SERVICE_VITC, 20, "VITC.HEX", "VITC.REF"},
        {"17", IDC_FIFO_SERVICE_OTHER, 17, "OTHER.HEX", "OTHER.REF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        Open();
        dialog->TypeText(IDC_FIFO_OTHER_COUNT, c.other);
        if (c.service != IDC_FIFO_SERVICE_OTHER)
            dialog->ClickItem(c.service);
        dialog->ClickItem(IDC_FIFO_CLOSE);
        const std::size_t told = test.ui.TextsSoFar().size();

        ASSERT_TRUE(dialog->CreateModeless());
        EXPECT_EQ(test.ui.TextsSoFar().size(), told);
        EXPECT_EQ(dialog->GetCheckedRadioButton(IDC_FIFO_SERVICE_CC, IDC_FIFO_SERVICE_WST), c.service);
        EXPECT_EQ(dialog->GetBytesPerLine(), c.bytes);
        EXPECT_EQ(Text(IDC_FIFO_OUTPUT_FILE), c.output);
        EXPECT_EQ(Text(IDC_FIFO_EXPECTED_FILE), c.expected);
        EXPECT_EQ(Text(IDC_FIFO_OTHER_COUNT), c.other);
        dialog.reset();
    }
}

// A Start that cannot open its expected file does not start, and the output
// the run before saved stays as it was; the Return that answers the
// message starts nothing. The real dialogs, answered by a key.
TEST_F(ReadVbiFifoTest, AStartWithoutItsExpectedFileLeavesTheOutputOfTheRunBefore)
{
    WriteFile(test.Path("WST.HEX"), "00  FF  FF  \r\n");
    CQtUiServices ui;
    test.context.SetUi(&ui);
    std::vector<std::string> told;
    CModalDriver driver(
        [&](QDialog& box) {
            for (QLabel* label : box.findChildren<QLabel*>())
                if (label->text().startsWith("Failed"))
                    told.push_back(label->text().toStdString());
            QApplication::setActiveWindow(&box);
            QTest::keyClick(&box, Qt::Key_Return);
        },
        2);
    Open();
    dialog->CheckDlgButton(IDC_FIFO_SAVE_OUTPUT, 1);
    dialog->ClickItem(IDC_FIFO_SERVICE_WST);
    dialog->ClickItem(IDC_FIFO_COMPARE_YES);
    dialog->ClickItem(IDC_FIFO_START);
    EXPECT_EQ(driver.ActedOn(), 2);
    EXPECT_EQ(told, (std::vector<std::string>(2, "Failed to open file \"WST.REF\" for reading.")));
    EXPECT_FALSE(dialog->IsWaitingForFifo());
    EXPECT_EQ(Text(IDC_FIFO_STATUS), "Ready");
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_START));
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->IsWaitingForFifo());
    EXPECT_EQ(ReadWholeFile(test.Path("WST.HEX")), "00  FF  FF  \r\n");
    dialog->ClickItem(IDC_FIFO_CLOSE);
    EXPECT_EQ(ReadWholeFile(test.Path("WST.HEX")), "00  FF  FF  \r\n");
    EXPECT_EQ(Events(), "");
    test.context.SetUi(&test.ui);
}

// A flag, count or upload the decoder refuses is reported at the bus and
// shows nothing: no count, no bytes, no comparison.
TEST_F(ReadVbiFifoTest, ARefusedReadShowsNothing)
{
    Open();
    WriteFile(test.Path("CC.REF"), "11 11 11 11");
    dialog->CheckDlgButton(IDC_FIFO_SAVE_OUTPUT, 1);
    dialog->ClickItem(IDC_FIFO_COMPARE_YES);
    const auto startFull = [&] {
        dialog->ClickItem(IDC_FIFO_START);
        while (decoder->PushVbiRecord(IdlA(7))) {
        }
        Events();
    };
    const auto endsWith = [](const std::string& events, const std::string& tail) {
        return events.size() >= tail.size() && events.compare(events.size() - tail.size(), tail.size(), tail) == 0;
    };
    startFull();
    dialog->ShowFifoCount(12);

    // The overflow flag: the wait goes on and nothing more is read.
    board.Faults().NackSubAddress(kDecoder, 0xF1, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    dialog->UploadStep();
    EXPECT_EQ(Events(), "S B8a F1n P");
    EXPECT_TRUE(dialog->IsWaitingForFifo());
    EXPECT_EQ(Text(IDC_FIFO_COUNT), "12");

    // The full FIFO's count: the wait ends without an upload.
    board.Faults().NackSubAddress(kDecoder, 0xBC, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    dialog->UploadStep();
    std::string events = Events();
    EXPECT_EQ(events.rfind("S B8a F1a P S B9a 01n P", 0), 0u) << events;
    EXPECT_TRUE(endsWith(events, "S B8a BCn P")) << events;
    EXPECT_EQ(Text(IDC_FIFO_COUNT), "12");
    const auto showsNothing = [&] {
        EXPECT_FALSE(dialog->IsWaitingForFifo());
        EXPECT_EQ(Text(IDC_FIFO_STATUS), "Ready");
        EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_FIFO_START));
        EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_FIFO_STOP));
        EXPECT_EQ(dialog->GetByteCount(), 0u);
        EXPECT_EQ(Cell(0, 2), "");
        EXPECT_EQ(Text(IDC_FIFO_COMPARE_RESULT), "");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(test.Path("CC.HEX"))));
    };
    showsNothing();

    // The upload itself.
    startFull();
    board.Faults().NackSubAddress(kDecoder, 0xE2, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    dialog->UploadStep();
    events = Events();
    EXPECT_TRUE(endsWith(events, "S B8a BCa P S B9a EAn P S B8a E2n P")) << events;
    EXPECT_EQ(Text(IDC_FIFO_COUNT), "468"); // read, so shown
    showsNothing();
    EXPECT_EQ(test.ui.PendingAnswers(), 0u);
}
