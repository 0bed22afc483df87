// The register-map window on the simulated module: writes, reads, Read All,
// looped reads with their histogram file, the radix, entry checks and the
// generic device's layout, driven by control id as a user drives it.
#include "common/FileBuf.h"
#include "common/ScrollCodes.h"
#include "device/DeviceFixture.h"
#include "regedit/RegHistogram.h"
#include "regedit/RegMapPropPage.h"
#include "res/CommonIds.h"
#include "res/RegEditIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "platform/QtUiServices.h"
#include "sim/SimFaults.h"
#include "support/AwayClock.h"
#include "support/PaintWatch.h"
#include "support/StuckWorker.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEvent>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QRegularExpression>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

// A namespace of its own: the file compiles in a batch with others.
namespace reg_map_prop_page_test {

namespace {

constexpr BYTE kChip = 0x88;

// 00..03 read/write, 04..06 one register group, 10 read-only, 20 write-only.
void TestMap(CTestDevice& d)
{
    d.Define(0x00, 0x03, kRegReadable | kRegWritable);
    d.Define(0x04, 0x06, kRegReadable | kRegWritable, kBankDirect, 0xFF, 0);
    d.Define(0x10, 0x10, kRegReadable);
    d.Define(0x20, 0x20, kRegWritable);
    d.Record(0x01).Init(0x01, "CONTROL", "Main control", kRegReadable | kRegWritable, 0xFF, -1, 0, 0xFFFFFFFF);
}

// How often text occurs in a trace.
int Occurrences(const std::string& trace, const std::string& text)
{
    int count = 0;
    for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + text.size()))
        ++count;
    return count;
}

// Counts the paint events of the widgets it watches.
class CPaintCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

class RegMapTest : public BusTest {
protected:
    RegMapTest()
    {
        InstallRegMapWindows(nullptr);
        chip = AddChip(kChip);
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(test.dir.path());
    }
    void TearDown() override
    {
        device.reset();
        SetRegMapWindowFactory({});
        QDir::setCurrent(m_previousDir);
        BusTest::TearDown();
    }
    CRegMapPropPage& Open(DWORD family = kFamilyPrototype, CTestDevice::MapFn map = TestMap)
    {
        device = BuildDevice<CTestDevice>(family, kChip, std::move(map));
        page = dynamic_cast<CRegMapPropPage*>(device->GetRegMapPage());
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(page->CreateModeless());
        Events();
        return *page;
    }
    QTreeWidget* List() const { return qobject_cast<QTreeWidget*>(page->GetDlgItem(IDC_REGMAP_LIST)); }
    // The data column of every row, joined by blanks.
    std::string DataColumn() const { return Column(1); }
    std::string Column(int column) const
    {
        std::string text;
        for (int row = 0; row < List()->topLevelItemCount(); ++row) {
            if (row != 0)
                text += ' ';
            text += List()->topLevelItem(row)->text(column).toStdString();
        }
        return text;
    }
    void Enter(const std::string& address, const std::string& data = {})
    {
        page->TypeText(IDC_REGMAP_ADDRESS, address);
        page->TypeText(IDC_REGMAP_DATA, data);
    }
    static std::string HistogramFile() { return ReadWholeFile(CRegMapPropPage::kHistogramFile); }

    std::shared_ptr<CSimRegisterChip> chip;
    std::unique_ptr<CTestDevice> device;
    CRegMapPropPage* page = nullptr;

private:
    QString m_previousDir;
};

TEST_F(RegMapTest, ListsTheDefinedRegistersInHex)
{
    Open();
    EXPECT_EQ(page->GetWindowText(), "");
    EXPECT_EQ(Column(0), "00 01 02 03 04 05 06 10 20");
    EXPECT_EQ(DataColumn(), "- - - - - - - - -");
    EXPECT_EQ(Column(2), "R/W R/W R/W R/W R/W R/W R/W R W");
    EXPECT_EQ(List()->topLevelItem(1)->text(3), "CONTROL");
    EXPECT_EQ(List()->topLevelItem(1)->text(4), "Main control");
    EXPECT_TRUE(page->IsDlgItemVisible(IDC_REGMAP_NOTE1));
    EXPECT_FALSE(page->IsDlgItemVisible(IDC_REGMAP_SLAVE));
    EXPECT_TRUE(page->IsDlgItemEnabled(IDC_READ_ALL));
}

TEST_F(RegMapTest, WritesAndReadsOneRegister)
{
    Open();
    Enter("2", "5a");
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(Events(), "S 88a 02a 5Aa P");
    EXPECT_EQ(chip->GetRegister(0x02), 0x5A);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "02");
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "5A");
    EXPECT_EQ(DataColumn(), "- - 5A - - - - - -");

    chip->SetRegister(0x10, 0x77);
    Enter("10");
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_EQ(Events(), "S 88a 10a P S 89a 77n P");
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "77");
    EXPECT_EQ(page->GetDataByte(0x10), 0x77);
    EXPECT_EQ(DataColumn(), "- - 5A - - - - 77 -");
}

TEST_F(RegMapTest, WriteRepeatsLoopCountTimesAndReachesUnlistedAddresses)
{
    Open();
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "3");
    Enter("7F", "01");
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(Events(), "S 88a 7Fa 01a P S 88a 7Fa 01a P S 88a 7Fa 01a P");
    EXPECT_EQ(DataColumn(), "- - - - - - - - -");
    EXPECT_TRUE(page->IsDlgItemEnabled(IDC_REGMAP_LOOP_COUNT));

    // A count outside the label's "(1 - 999)" is refused by name and range:
    // nothing is sent.
    for (const char* count : {"0", "5000", "-1"}) {
        SCOPED_TRACE(count);
        page->TypeText(IDC_REGMAP_LOOP_COUNT, count);
        for (int command : {IDC_REGMAP_WRITE, IDC_REGMAP_READ, IDC_READ_ALL}) {
            test.ui.AnswerMessage();
            page->ClickItem(command);
            EXPECT_EQ(test.ui.TextsSoFar().back(), "Loop Count: Please enter an integer between 1 and 999.");
        }
        EXPECT_EQ(Events(), "");
    }
    // No read took place: the data shown is still what was entered.
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "01");
}

TEST_F(RegMapTest, WritingAGroupRegisterRefreshesAndWritesTheWholeGroup)
{
    Open();
    chip->SetRegister(0x04, 0x11);
    chip->SetRegister(0x06, 0x33);
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "2"); // a group write ignores the loop count
    Enter("05", "22");
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(Events(), "S 88a 04a P S 89a 11n P S 88a 05a P S 89a 00n P S 88a 06a P S 89a 33n P "
                        "S 88a 04a 11a P S 88a 05a 22a P S 88a 06a 33a P");
    EXPECT_EQ(DataColumn(), "- - - - 11 22 33 - -");
}

// A write the chip did not take, or a group write whose other registers
// could not be read, changes no row and the chip's registers keep their
// values.
TEST_F(RegMapTest, AFailedWriteChangesNothingItDidNotWrite)
{
    Open();
    Enter("02", "5A");
    page->ClickItem(IDC_REGMAP_WRITE);
    Events();
    Enter("02", "77");
    board.Faults().NackAt(kChip, SimPhase::Data, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(Events(), "S 88a 02a 77n P");
    EXPECT_EQ(DataColumn(), "- - 5A - - - - - -");
    EXPECT_EQ(page->GetDataByte(0x02), 0x5A);

    // The group's first read fails: the window does not know 04 and 06, so
    // it writes none of them.
    chip->SetRegister(0x04, 0x11);
    chip->SetRegister(0x06, 0x33);
    Enter("05", "22");
    board.Faults().NackAt(kChip, SimPhase::AddressRead, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(Events(), "S 88a 04a P S 89n P");
    EXPECT_EQ(chip->GetRegister(0x04), 0x11);
    EXPECT_EQ(chip->GetRegister(0x05), 0x00);
    EXPECT_EQ(DataColumn(), "- - 5A - - - - - -");
}

TEST_F(RegMapTest, EntryErrorsAreToldAndSendNothing)
{
    const struct {
        const char* address;
        const char* data;
        int button;
        const char* message;
        bool toldWhileTyping; // a data text is checked as it changes
    } cases[] = {
        {"1G", "00", IDC_REGMAP_WRITE, "Invalid address entered\nAddress: \"1G\"", false},
        {"10", "00", IDC_REGMAP_WRITE, "Cannot write to a read-only register.\nAddress: \"10\"", false},
        {"02", "0X", IDC_REGMAP_WRITE, "Invalid value entered\nData: \"0X\"", true},
        {"-1", "", IDC_REGMAP_READ, "Invalid address entered\nAddress: \"-1\"", false},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        if (c.toldWhileTyping)
            test.ui.AnswerMessage();
        Enter(c.address, c.data);
        test.ui.AnswerMessage();
        page->ClickItem(c.button);
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(test.ui.TextsSoFar().back(), c.message);
    }
    // Decimal texts may be longer: out of range now.
    page->ClickItem(IDC_REGMAP_DEC);
    Enter("300", "");
    test.ui.AnswerMessage();
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Out of range address entered\nAddress: \"300\"");
    test.ui.AnswerMessage();
    Enter("002", "256");
    test.ui.AnswerMessage();
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Out of range DATA entered\nData: \"256\"");
    EXPECT_EQ(Events(), "");
    // An empty address is no command and no message.
    Enter("", "");
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(Events(), "");
}

TEST_F(RegMapTest, ReadAllReadsOneBlockPerReadableRun)
{
    Open();
    for (BYTE sub : {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x10})
        chip->SetRegister(sub, static_cast<BYTE>(sub + 0xA0));
    Enter("02", "11");
    page->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Events(), "S 88a 00a P S 89a A0a A1a A2a A3a A4a A5a A6n P S 88a 10a P S 89a B0n P");
    EXPECT_EQ(DataColumn(), "A0 A1 A2 A3 A4 A5 A6 B0 -"); // 20 is write-only: never read
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "");
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "");
}

TEST_F(RegMapTest, LoopedReadWritesTheSortedHistogram)
{
    Open();
    chip->ScriptReads(0x02, {0x12, 0x12, 0x13, 0x12, 0x13});
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "5");
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    Enter("02");
    page->ClickItem(IDC_REGMAP_READ);
    const std::string file = HistogramFile();
    const std::string expected = "Masked Data (hex)  Occurrences (dec)\r\n"
                                 "------------------------------------\r\n"
                                 "12                 3\r\n"
                                 "13                 2\r\n";
    ASSERT_GT(file.size(), expected.size());
    EXPECT_EQ(file.substr(file.size() - expected.size()), expected);
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4}  \\d\\d:\\d\\d:\\d\\d [AP]M\r\n$")
                    .match(QString::fromStdString(file.substr(0, file.size() - expected.size())))
                    .hasMatch());
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "13");

    // A mask that is no hex number is told and FF is used.
    chip->ScriptReads(0x02, {0x31, 0x41});
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "2");
    page->TypeText(IDC_REGMAP_MASK, "G1");
    test.ui.AnswerMessage();
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Invalid Histogram AND-Mask. Using FF.\nAND Mask: \"G1\"");
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_MASK), "FF");
    EXPECT_NE(HistogramFile().find("31                 1\r\n41                 1\r\n"), std::string::npos);

    // Mask 0F counts the low four bits only.
    chip->ScriptReads(0x02, {0x31, 0x41});
    page->TypeText(IDC_REGMAP_MASK, "0f");
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_NE(HistogramFile().find("01                 2\r\n"), std::string::npos);

    // With the histogram off the file keeps what it holds.
    const std::string before = HistogramFile();
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_EQ(HistogramFile(), before);
    Events();
}

// Keys typed past a box's width stand as typed, in either radix: the
// command that takes them refuses them naming the box and sends nothing,
// never a shorter number cut from them (hex "300" is not register 0x30).
TEST_F(RegMapTest, TextTypedPastABoxsWidthIsRefusedByNameNotCut)
{
    const struct {
        int radix;
        int box;
        const char* keys;
        int button;
        const char* message;
    } cases[] = {
        {IDC_REGMAP_HEX, IDC_REGMAP_ADDRESS, "300", IDC_REGMAP_WRITE, "Out of range address entered\nAddress: \"300\""},
        {IDC_REGMAP_HEX, IDC_REGMAP_ADDRESS, "0102", IDC_REGMAP_READ, "Out of range address entered\nAddress: \"0102\""},
        {IDC_REGMAP_HEX, IDC_REGMAP_DATA, "123", IDC_REGMAP_WRITE, "Out of range DATA entered\nData: \"123\""},
        {IDC_REGMAP_DEC, IDC_REGMAP_ADDRESS, "1000", IDC_REGMAP_WRITE, "Out of range address entered\nAddress: \"1000\""},
        {IDC_REGMAP_DEC, IDC_REGMAP_DATA, "2550", IDC_REGMAP_WRITE, "Out of range DATA entered\nData: \"2550\""},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        page->ClickItem(c.radix);
        const bool hex = c.radix == IDC_REGMAP_HEX;
        Enter(hex ? "01" : "001", hex ? "12" : "018");
        auto* box = qobject_cast<QLineEdit*>(page->GetDlgItem(c.box));
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // select what stands
        // The data box checks its text as it changes: past 255 it says so.
        if (c.box == IDC_REGMAP_DATA)
            test.ui.AnswerMessage();
        QTest::keyClicks(box, c.keys);
        EXPECT_EQ(box->text().toStdString(), c.keys);
        test.ui.AnswerMessage();
        page->ClickItem(c.button);
        EXPECT_EQ(test.ui.TextsSoFar().back(), c.message);
        EXPECT_EQ(Events(), "");
    }
}

// The AND mask is one byte, in either radix: a wider mask typed is refused
// by name when the looped read takes it, which counts with FF instead.
TEST_F(RegMapTest, AMaskWiderThanAByteIsRefusedByName)
{
    Open();
    auto* mask = qobject_cast<QLineEdit*>(page->GetDlgItem(IDC_REGMAP_MASK));
    ASSERT_NE(mask, nullptr);
    QTest::keyClick(mask, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(mask, "1F0F");
    EXPECT_EQ(mask->text(), "1F0F");

    chip->ScriptReads(0x02, {0x3F, 0xFF});
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "2");
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    Enter("02");
    test.ui.AnswerMessage();
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Invalid Histogram AND-Mask. Using FF.\nAND Mask: \"1F0F\"");
    EXPECT_EQ(mask->text(), "FF");
    EXPECT_NE(HistogramFile().find("\r\n3F                 1\r\n"), std::string::npos) << HistogramFile();
    EXPECT_NE(HistogramFile().find("\r\nFF                 1\r\n"), std::string::npos) << HistogramFile();
    Events();
}

TEST_F(RegMapTest, AHistogramFileThatCannotBeWrittenStopsTheRead)
{
    Open();
    ASSERT_TRUE(QDir().mkdir(CRegMapPropPage::kHistogramFile)); // a folder where the file would go
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    Enter("02");
    for (int button : {IDC_REGMAP_READ, IDC_READ_ALL}) {
        test.ui.AnswerModal(IDD_MESSAGE, IDOK); // the file's own report of the failed open
        test.ui.AnswerMessage();
        page->ClickItem(button);
        EXPECT_EQ(test.ui.TextsSoFar().back(), "Cannot open file DATA.TXT for writing.");
        EXPECT_EQ(Events(), "");
    }
}

TEST_F(RegMapTest, LoopedReadAllWritesOneHistogramPerRow)
{
    Open(kFamilyPrototype, [](CTestDevice& d) {
        d.Define(0x00, 0x01, kRegReadable | kRegWritable);
        d.Define(0x08, 0x08, kRegWritable);
    });
    chip->ScriptReads(0x01, {0x05, 0x06, 0x05});
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "3");
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    page->ClickItem(IDC_READ_ALL);
    const std::string rule = "----------------------------------------------------\r\n";
    EXPECT_EQ(HistogramFile(), rule + "Register (hex)  Masked Data (hex)  Occurrences (dec)\r\n" + rule +
                                   "00                   00                         3\r\n" + rule +
                                   "01                   05                         2\r\n"
                                   "01                   06                         1\r\n" +
                                   rule + rule); // 08 is write-only: never read, never counted
}

// A block that fails leaves its rows as they were and adds nothing to the
// histogram; what the other blocks and passes read is shown and counted.
TEST_F(RegMapTest, AFailedReadAllShowsAndCountsOnlyBytesTheChipSent)
{
    Open();
    for (BYTE sub : {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x10})
        chip->SetRegister(sub, static_cast<BYTE>(sub + 0xA0));
    const auto failFirstBlockOnce = [&] {
        board.Faults().NackAt(kChip, SimPhase::AddressRead, 0, 1);
        test.ui.AnswerErrorReport(kReportContinue);
    };
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    failFirstBlockOnce();
    page->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Events(), "S 88a 00a P S 89n P S 88a 10a P S 89a B0n P");
    EXPECT_EQ(DataColumn(), "- - - - - - - B0 -");
    const std::string rule = "----------------------------------------------------\r\n";
    std::string expected = rule + "Register (hex)  Masked Data (hex)  Occurrences (dec)\r\n";
    for (int row = 0; row < 7; ++row)
        expected += rule;
    expected += rule + "10                   B0                         1\r\n" + rule + rule;
    EXPECT_EQ(HistogramFile(), expected);

    // Two passes, the first one's block failing: each count is of the
    // passes that read the register.
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "2");
    failFirstBlockOnce();
    page->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(DataColumn(), "A0 A1 A2 A3 A4 A5 A6 B0 -");
    EXPECT_NE(HistogramFile().find("00                   A0                         1\r\n"), std::string::npos);
    EXPECT_NE(HistogramFile().find("10                   B0                         2\r\n"), std::string::npos);

    // A block that fails later keeps the bytes read before it.
    chip->SetRegister(0x00, 0x5E);
    chip->SetRegister(0x10, 0xC0);
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "1");
    failFirstBlockOnce();
    page->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(DataColumn(), "A0 A1 A2 A3 A4 A5 A6 C0 -");
    EXPECT_EQ(page->GetDataByte(0x00), 0xA0);
    Events();
}

// Return in the loop-count box runs Read All, the default button, that
// many times; the list takes the bytes once, after the last pass, not on
// every pass (which cost minutes with a loop count of 999).
TEST_F(RegMapTest, ReturnInTheLoopCountReadsEveryPassAndFillsTheListOnce)
{
    Open();
    int reads = 0; // 0x10 gives another value on every read
    chip->SetReadHook([&](BYTE sub) -> std::optional<BYTE> {
        if (sub != 0x10)
            return std::nullopt;
        return static_cast<BYTE>(++reads);
    });
    QSignalSpy listChanges(List()->model(), &QAbstractItemModel::dataChanged);
    auto* loopCount = qobject_cast<QLineEdit*>(page->GetDlgItem(IDC_REGMAP_LOOP_COUNT));
    QTest::keyClick(loopCount, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(loopCount, "999");
    QTest::keyClick(loopCount, Qt::Key_Return);
    EXPECT_EQ(reads, 999);
    EXPECT_EQ(Occurrences(Events(), "S 88a 00a P S 89a 00a 00a 00a 00a 00a 00a 00n P S 88a 10a P"), 999);
    EXPECT_EQ(DataColumn(), "00 00 00 00 00 00 00 E7 -");
    EXPECT_LE(listChanges.count(), List()->topLevelItemCount());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no pass took time: no progress window
}

// A loop that has run for a second opens its progress window, which goes
// on painting; Escape there, or its Stop button, ends the loop after the
// pass that is running, and the histogram counts the passes done. Each
// pass here takes 10 ms of the test's clock (and the bus a little more).
TEST_F(RegMapTest, ALongLoopShowsItsProgressAndStopsWhenAsked)
{
    const struct {
        const char* how;
        std::function<void(QWidget*)> ask;
    } cases[] = {
        {"Escape", [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }},
        {"Stop", [](QWidget* window) { QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton); }},
    };
    Open();
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "999");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QPointer<QWidget> progress;
        std::chrono::nanoseconds shownAfter{};
        int passesWhenAsked = 0;
        CPaintCount painted;
        const std::chrono::nanoseconds start = test.clock.Elapsed();
        chip->SetReadHook([&](BYTE sub) -> std::optional<BYTE> {
            if (sub != 0x10)
                return std::nullopt;
            test.clock.Advance(std::chrono::milliseconds(10));
            if (progress || !(progress = QApplication::activeModalWidget()))
                return std::nullopt;
            // The window has just opened: the user asks for the stop.
            shownAfter = test.clock.Elapsed() - start;
            auto* label = progress->findChild<QLabel*>();
            label->installEventFilter(&painted);
            QWidget* window = progress;
            QMetaObject::invokeMethod(
                window,
                [&, window, label] {
                    std::sscanf(label->text().toStdString().c_str(), "Pass %d of 999", &passesWhenAsked);
                    c.ask(window);
                },
                Qt::QueuedConnection);
            return std::nullopt;
        });
        QTest::keyClick(page->Window(), Qt::Key_Return);
        EXPECT_GE(shownAfter, std::chrono::seconds(1));
        EXPECT_GT(painted.count, 0);
        // The pass that was running when the stop came was the last.
        EXPECT_GT(passesWhenAsked, 90);
        EXPECT_LT(passesWhenAsked, 110);
        EXPECT_EQ(Occurrences(Events(), "S 88a 10a P"), passesWhenAsked);
        EXPECT_NE(HistogramFile().find("10                   00                         " +
                                       std::to_string(passesWhenAsked) + "\r\n"),
                  std::string::npos);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(progress.isNull());
        EXPECT_TRUE(page->IsDlgItemEnabled(IDC_REGMAP_LOOP_COUNT));
    }
}

TEST_F(RegMapTest, ANackIsReportedOnceAndEndsTheLoop)
{
    Open();
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "3");
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    Enter("02");
    board.Faults().NackAt(kChip, SimPhase::AddressWrite, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_EQ(Events(), "S 88n P");
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    EXPECT_EQ(test.ui.ShownSoFar()[0].text, "Read,  Dev=0x88, Addr=0x02, Data=??\t - NO ACKN: RD1-DEV");
    EXPECT_EQ(HistogramFile(), ""); // opened, nothing to show
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "");
    EXPECT_TRUE(page->IsDlgItemEnabled(IDC_REGMAP_LOOP_COUNT));
}

TEST_F(RegMapTest, SwitchingTheRadixRewritesTextsAndList)
{
    Open();
    Enter("1A", "FF");
    page->ClickItem(IDC_REGMAP_DEC);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "026");
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "255");
    EXPECT_EQ(Column(0), "000 001 002 003 004 005 006 016 032");
    page->ClickItem(IDC_REGMAP_DEC);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "026");
    page->TypeText(IDC_REGMAP_ADDRESS, "0165"); // past the box's width, but as typed
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "0165");
    page->TypeText(IDC_REGMAP_ADDRESS, "016");
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "016");
    page->ClickItem(IDC_REGMAP_HEX);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "10");
    EXPECT_EQ(Column(0), "00 01 02 03 04 05 06 10 20");
}

TEST_F(RegMapTest, UpDownsListClicksAndAddressesMoveTogether)
{
    Open();
    page->TypeText(IDC_REGMAP_ADDRESS, "10");
    EXPECT_EQ(page->GetPos(IDC_REGMAP_ADDRESS_SPIN), 7);
    page->TypeText(IDC_REGMAP_ADDRESS, "15"); // undefined: the nearest below
    EXPECT_EQ(page->GetPos(IDC_REGMAP_ADDRESS_SPIN), 7);
    page->StepUpDown(IDC_REGMAP_ADDRESS_SPIN, 1);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "20");
    page->StepUpDown(IDC_REGMAP_DATA_SPIN, 1);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "01");

    chip->SetRegister(0x03, 0x3C);
    page->TypeText(IDC_REGMAP_ADDRESS, "03");
    page->ClickItem(IDC_REGMAP_READ);
    page->ClickListRow(IDC_REGMAP_LIST, 1);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "01");
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "");
    page->ClickListRow(IDC_REGMAP_LIST, 3);
    EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "3C");
    EXPECT_EQ(page->GetPos(IDC_REGMAP_ADDRESS_SPIN), 3);
    EXPECT_EQ(page->GetPos(IDC_REGMAP_DATA_SPIN), 0x3C);
    Events();
}

TEST_F(RegMapTest, TheGenericDeviceReadsAtTheEnteredSlaveAddress)
{
    auto other = AddChip(0x42);
    other->SetRegister(0x05, 0x99);
    Open(kFamilyGenericI2C, [](CTestDevice& d) { d.Define(0x00, 0xFF, kRegReadable | kRegWritable); });
    device->SetGenericI2C(true);
    EXPECT_TRUE(page->IsDlgItemVisible(IDC_REGMAP_SLAVE));
    EXPECT_TRUE(page->IsDlgItemVisible(IDC_REGMAP_REPEATED_START));
    EXPECT_FALSE(page->IsDlgItemVisible(IDC_REGMAP_NOTE1));
    EXPECT_FALSE(page->IsDlgItemEnabled(IDC_READ_ALL));

    Enter("05");
    test.ui.AnswerMessage();
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "Enter the I2C Slave Address (for writes).\nI2C Slave Address: \"\"");
    page->TypeText(IDC_REGMAP_SLAVE, "42");
    page->ClickItem(IDC_REGMAP_REPEATED_START);
    page->ClickItem(IDC_REGMAP_READ);
    EXPECT_EQ(Events(), "S 42a 05a Sr 43a 99n P");
    page->TypeText(IDC_REGMAP_DATA, "66");
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(Events(), "S 42a 05a 66a P");
}

TEST_F(RegMapTest, CloseKeepsTheValuesAndReopeningListsThemUnknown)
{
    Open();
    Enter("01", "44");
    page->ClickItem(IDC_REGMAP_WRITE);
    page->ClickItem(IDCANCEL);
    EXPECT_FALSE(page->IsOpen());
    EXPECT_FALSE(page->IsCreated());
    EXPECT_TRUE(page->CreateModeless());
    EXPECT_EQ(page->GetDataByte(0x01), 0x44);
    EXPECT_EQ(DataColumn(), "- - - - - - - - -");
    Events();
}

TEST_F(RegMapTest, ActivationReadsAllWhenAutoUpdateIsOn)
{
    CMainFrame frame;
    CLumbraView view(frame); // its configuration has "Auto-Update from Device" on
    InstallRegMapWindows(&view);
    Open();
    chip->SetRegister(0x10, 0x5D);
    // Whatever the loop count, the refresh reads every register once, and
    // it leaves the histogram file alone.
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "999");
    page->ClickItem(IDC_REGMAP_HISTOGRAM);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(page->Window(), &activate);
    EXPECT_EQ(Events(), "S 88a 00a P S 89a 00a 00a 00a 00a 00a 00a 00n P S 88a 10a P S 89a 5Dn P");
    EXPECT_EQ(DataColumn(), "00 00 00 00 00 00 00 5D -");
    EXPECT_FALSE(QFile::exists(CRegMapPropPage::kHistogramFile));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(page->Window(), &deactivate);
    EXPECT_EQ(Events(), "");
    page->ClickItem(IDCANCEL);

    // The generic device is never read on activation.
    Open(kFamilyGenericI2C, [](CTestDevice& d) { d.Define(0x00, 0xFF, kRegReadable | kRegWritable); });
    device->SetGenericI2C(true);
    QApplication::sendEvent(page->Window(), &activate);
    EXPECT_EQ(Events(), "");
    device.reset();
}

// What the user typed stays over an activation, also the one that closing
// a refusal brings: the activation's read refreshes the list only.
TEST_F(RegMapTest, ActivationKeepsWhatTheUserTyped)
{
    CMainFrame frame;
    CLumbraView view(frame); // "Auto-Update from Device" on
    InstallRegMapWindows(&view);
    Open();
    chip->SetRegister(0x10, 0x5D);
    QEvent activate(QEvent::WindowActivate);
    const auto boxes = [this] {
        return page->GetDlgItemText(IDC_REGMAP_ADDRESS) + " " + page->GetDlgItemText(IDC_REGMAP_DATA) + " " +
               page->GetDlgItemText(IDC_REGMAP_LOOP_COUNT);
    };
    Enter("09", "90");
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "5");
    QApplication::sendEvent(page->Window(), &activate);
    EXPECT_EQ(boxes(), "09 90 5");
    EXPECT_EQ(DataColumn(), "00 00 00 00 00 00 00 5D -");
    EXPECT_EQ(Events(), "S 88a 00a P S 89a 00a 00a 00a 00a 00a 00a 00n P S 88a 10a P S 89a 5Dn P");

    // A loop count out of range, or no number: the refusal, and the
    // activation its closing brings, leave every box as typed.
    for (const char* count : {"0", "x"}) {
        SCOPED_TRACE(count);
        const size_t told = test.ui.TextsSoFar().size();
        page->TypeText(IDC_REGMAP_LOOP_COUNT, count);
        test.ui.AnswerMessage();
        page->ClickItem(IDC_REGMAP_WRITE);
        EXPECT_EQ(test.ui.TextsSoFar().size(), told + 1);
        QApplication::sendEvent(page->Window(), &activate);
        EXPECT_EQ(boxes(), std::string("09 90 ") + count);
        EXPECT_NE(Events(), ""); // the list was read again
        EXPECT_EQ(test.ui.TextsSoFar().size(), told + 1);
    }
}

// Activation's read of a whole map on a slow bus: once it has run for a
// second its progress window opens while the registers are still being
// read, and the windows paint; Stop there ends the read between two runs.
// Closing that window activates the register map again, which reads
// nothing; the next activation reads. Each byte here takes 600 ms of the
// test's clock.
TEST_F(RegMapTest, ASlowActivationReadPaintsAndStops)
{
    CMainFrame frame;
    CLumbraView view(frame); // "Auto-Update from Device" on
    InstallRegMapWindows(&view);
    Open();
    chip->SetRegister(0x10, 0x5D);
    Enter("03", "44");
    int bytesRead = 0;
    chip->SetReadHook([&](BYTE) -> std::optional<BYTE> {
        ++bytesRead;
        test.clock.Advance(std::chrono::milliseconds(600));
        return std::nullopt;
    });
    constexpr int kAllBytes = 8; // 00..06 in one run, 10 in another
    constexpr const char* kFirstRun = "S 88a 00a P S 89a 00a 00a 00a 00a 00a 00a 00n P";
    QEvent activate(QEvent::WindowActivate);
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop" : "to the end");
        bytesRead = 0;
        int paintedAfterBytes = -1; // the bytes read when the window first painted
        int shownAfterBytes = -1;
        CPaintWatch painted([&] {
            if (paintedAfterBytes < 0)
                paintedAfterBytes = bytesRead;
        });
        page->Window()->installEventFilter(&painted);
        page->Window()->update();
        QTimer watch; // runs only when the read lets the event loop run
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* progress = QApplication::activeModalWidget();
            if (!progress || shownAfterBytes >= 0)
                return;
            shownAfterBytes = bytesRead;
            if (stop)
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        });
        watch.start(0);
        QApplication::sendEvent(page->Window(), &activate);
        watch.stop();
        page->Window()->removeEventFilter(&painted);
        EXPECT_GE(paintedAfterBytes, 0);
        EXPECT_LT(paintedAfterBytes, kAllBytes);
        EXPECT_EQ(shownAfterBytes, 7);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Events(), stop ? std::string(kFirstRun) : std::string(kFirstRun) + " S 88a 10a P S 89a 5Dn P");
        EXPECT_EQ(DataColumn(), "00 00 00 00 00 00 00 5D -");
        EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_ADDRESS), "03");
        EXPECT_EQ(page->GetDlgItemText(IDC_REGMAP_DATA), "44");
        EXPECT_TRUE(page->IsDlgItemEnabled(IDC_REGMAP_LOOP_COUNT));
        // The activation the progress window's closing brings reads nothing.
        QApplication::sendEvent(page->Window(), &activate);
        EXPECT_EQ(Events(), "");
    }
}

// Keys typed while a slow activation read runs reach the box the user was
// typing in, after the text already there: those typed before the progress
// window opens and those typed once it is open and active. Escape there is
// still its Stop, and the box has the keyboard again when it closes.
TEST_F(RegMapTest, KeysTypedDuringASlowActivationReadReachTheBox)
{
    CMainFrame frame;
    CLumbraView view(frame); // "Auto-Update from Device" on
    InstallRegMapWindows(&view);
    Open();
    Enter("0");
    QWidget* window = page->Window();
    auto* address = qobject_cast<QLineEdit*>(page->GetDlgItem(IDC_REGMAP_ADDRESS));
    ASSERT_NE(address, nullptr);
    QWidget elsewhere;
    elsewhere.show();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    address->setFocus();
    address->end(false);
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    Events();

    int bytesRead = 0;
    chip->SetReadHook([&](BYTE) -> std::optional<BYTE> {
        if (++bytesRead == 1) // typed before the progress window opens
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_1);
        test.clock.Advance(std::chrono::milliseconds(600));
        return std::nullopt;
    });
    bool typedWhileOpen = false;
    QTimer watch; // runs only when the read lets the event loop run
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* progress = QApplication::activeModalWidget();
        if (!progress || typedWhileOpen)
            return;
        typedWhileOpen = true;
        // The keyboard is the progress window's once it is active, as the
        // window system makes it.
        progress->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->window(), progress);
        QTest::keyClicks(QApplication::focusWidget(), "2");
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_3);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    });
    watch.start(0);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return typedWhileOpen && !QApplication::activeModalWidget(); }));
    watch.stop();
    EXPECT_TRUE(typedWhileOpen);
    EXPECT_EQ(address->text(), "0123");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Escape stopped the read after its first run.
    EXPECT_EQ(Events(), "S 88a 00a P S 89a 00a 00a 00a 00a 00a 00a 00n P");
    EXPECT_EQ(window->focusWidget(), address); // the keyboard's again when the window is
    EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{});
    chip->SetReadHook({});
}

// A chip that stops answering: the activation's read reports once for all
// its blocks, and the activations the report's closing brings read nothing;
// a command of the user's that goes through lets activation read again.
TEST_F(RegMapTest, AFailedActivationReadIsNotRepeatedByTheActivationsItsReportBrings)
{
    CMainFrame frame;
    CLumbraView view(frame); // "Auto-Update from Device" on
    InstallRegMapWindows(&view);
    Open();
    QEvent activate(QEvent::WindowActivate);
    board.Faults().NackAt(kChip, SimPhase::AddressWrite);
    test.ui.AnswerErrorReport(kReportContinue);
    QApplication::sendEvent(page->Window(), &activate);
    EXPECT_EQ(Events(), "S 88n P S 88n P"); // both readable runs tried
    for (int closed = 0; closed < 3; ++closed)
        QApplication::sendEvent(page->Window(), &activate);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(test.ui.TextsSoFar(),
              std::vector<std::string>{"Read,  Dev=0x88, Addr=0x00, Data=??\t - NO ACKN: RD1-DEV"});

    // The user's Read All, the chip still silent: its one report, and the
    // activation after it reads nothing either.
    test.ui.AnswerErrorReport(kReportContinue);
    page->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Events(), "S 88n P S 88n P");
    QApplication::sendEvent(page->Window(), &activate);
    EXPECT_EQ(Events(), "");

    // The chip back: the user's read goes through, activation reads again.
    board.Faults().Clear();
    page->ClickItem(IDC_READ_ALL);
    Events();
    QApplication::sendEvent(page->Window(), &activate);
    EXPECT_EQ(Events(), "S 88a 00a P S 89a 00a 00a 00a 00a 00a 00a 00n P S 88a 10a P S 89a 00n P");
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
}

// A loop with the chip gone brings one report and ends at the pass that
// met it: nothing more is sent, and no count of failed passes follows.
TEST_F(RegMapTest, ALoopWithTheChipGoneReportsOnceAndEndsThere)
{
    Open();
    board.Faults().NackAt(kChip, SimPhase::AddressWrite);
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "999");
    Enter("02", "5A");
    test.ui.AnswerErrorReport(kReportContinue);
    page->ClickItem(IDC_REGMAP_WRITE);
    EXPECT_EQ(Events(), "S 88n P");
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"Write, Dev=0x88, Addr=0x02, Data=0x5A - NO ACKN: WR-DEV"}));
    EXPECT_EQ(List()->topLevelItem(2)->text(1), "-");

    // Read All: the pass's blocks each met the chip gone, one report.
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "5");
    test.ui.AnswerErrorReport(kReportContinue);
    page->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(Events(), "S 88n P S 88n P");
    const std::vector<std::string> texts = test.ui.TextsSoFar();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "Read,  Dev=0x88, Addr=0x00, Data=??\t - NO ACKN: RD1-DEV");

    // A chip that fails now and then goes on answering: the loop goes on,
    // and the count says which passes failed.
    board.Faults().Clear();
    board.Faults().NackSubAddress(kChip, 0x10, 2, 1); // the 2nd and 3rd reads of 0x10
    test.ui.AnswerErrorReport(kReportContinue);
    test.ui.AnswerMessage();
    page->ClickItem(IDC_READ_ALL);
    EXPECT_EQ(test.ui.TextsSoFar().back(), "1 of the next 3 passes failed too.");
    Events();
}

// A loop whose first pass met a polling worker that would not pause ends
// there with that one message, Write and Read All alike: no later pass
// waits for the worker again or is sent, and no count of failed passes
// follows. Each click is a gesture of its own and waits again.
TEST_F(RegMapTest, ALoopEndsAtAWorkerThatDidNotPause)
{
    Open();
    CAwayClock clock{test.clock};
    clock.Arm(0, false, {}, [&] { test.clock.Advance(std::chrono::milliseconds(1)); });
    test.context.SetClock(&clock);
    const std::string message = "CI2CBus::PausePoller()->The polling worker did not pause within 3000 ms.";
    {
        const CStuckWorker worker;
        page->TypeText(IDC_REGMAP_LOOP_COUNT, "5");
        Enter("02", "5A");
        test.ui.AnswerMessage();
        page->ClickItem(IDC_REGMAP_WRITE);
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(test.ui.TextsSoFar(), std::vector<std::string>{message});
        EXPECT_EQ(List()->topLevelItem(2)->text(1), "-");

        test.ui.AnswerMessage();
        page->ClickItem(IDC_READ_ALL);
        EXPECT_EQ(Events(), "");
        EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{message, message}));
        EXPECT_EQ(List()->topLevelItem(2)->text(1), "-");
    }
    test.context.SetClock(&test.clock);
}

// With the real dialogs and a window manager that activates the window
// again as each dialog closes: an automatic read of a silent chip is
// reported once; a looped Write to it shows one report and ends. A looped
// Write to a chip that refuses its data byte shows one report, then its
// progress window at once, where the user stops the loop, and the count of
// the passes that failed after the first.
TEST_F(RegMapTest, WithTheRealDialogsASilentChipBringsOneReportPerCommand)
{
    CQtUiServices realUi;
    test.context.SetUi(&realUi);
    CMainFrame frame;
    CLumbraView view(frame);
    InstallRegMapWindows(&view);
    Open();
    board.Faults().NackAt(kChip, SimPhase::AddressWrite);
    int reports = 0;
    int pending = 0; // activations posted and not yet handled
    std::vector<std::string> messages;
    int stoppedAt = 0;
    const auto activateLater = [&] {
        ++pending;
        QMetaObject::invokeMethod(
            page->Window(),
            [&] {
                QEvent activate(QEvent::WindowActivate);
                QApplication::sendEvent(page->Window(), &activate);
                --pending;
            },
            Qt::QueuedConnection);
    };
    CModalDriver driver(
        [&](QDialog& dialog) {
            QObject::connect(&dialog, &QDialog::finished, &dialog, activateLater);
            if (dialog.windowTitle() == "I2C Error Report") {
                ++reports;
                ClickButton(dialog, "Continue");
            } else if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                messages.push_back(box->text().toStdString());
                ClickButton(dialog, "OK");
            } else { // the loop's progress window, open at once: the user
                     // stops the loop a few passes on
                auto* watch = new QTimer(&dialog);
                QObject::connect(watch, &QTimer::timeout, &dialog, [&stoppedAt, watch, window = &dialog] {
                    int pass = 0;
                    if (auto* label = window->findChild<QLabel*>())
                        std::sscanf(label->text().toStdString().c_str(), "Pass %d of 999", &pass);
                    if (pass < 10)
                        return;
                    stoppedAt = pass;
                    watch->stop();
                    ClickButton(*window, "Stop");
                });
                watch->start(0);
            }
        },
        2000); // as many as a window that reported on every pass would show
    // Until the window is left alone; a window that went on reading and
    // reporting would end here after 5 reports.
    const auto settle = [&] {
        for (int turns = 0; (pending > 0 || QApplication::activeModalWidget()) && reports < 5 && turns < 10000; ++turns)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    activateLater();
    settle();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Occurrences(Events(), "S 88n P"), 2);

    // A looped Write ends at its first pass: the chip is gone.
    page->TypeText(IDC_REGMAP_LOOP_COUNT, "999");
    Enter("02", "5A");
    page->ClickItem(IDC_REGMAP_WRITE);
    settle();
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(Events(), "S 88n P");
    EXPECT_EQ(stoppedAt, 0) << "no progress window";
    EXPECT_TRUE(messages.empty());

    // A chip that refuses bytes now and then still answers: the loop goes
    // on, opens its progress window at the first failure, where the user
    // stops it, and tells how many passes after it failed too.
    board.Faults().Clear();
    board.Faults().NackAt(kChip, SimPhase::Data);
    page->ClickItem(IDC_REGMAP_WRITE);
    settle();
    EXPECT_EQ(reports, 3);
    EXPECT_GE(stoppedAt, 10);
    EXPECT_LT(stoppedAt, 999);
    const int passes = Occurrences(Events(), "S 88a 02a 5An P");
    EXPECT_LT(passes, 999);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The next " + std::to_string(passes - 1) + " passes failed too.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A device of any family and chip, with the device flag and wide indirect
// addresses as a test sets them.
class CFlaggedDevice : public CDevice {
public:
    CFlaggedDevice(DWORD family, DWORD chip, bool wide) : CDevice(0, family, chip, kChip, "FLAGGED"), m_wide(wide) {}
    void BuildRegMap() override { Record(0).Init(0, "", "", kRegReadable | kRegWritable, 0xFF, -1, 0, 0xFFFFFFFF); }
    void SetDeviceFlag(DWORD flag) override { SetDeviceFlagValue(flag); }
    bool HasWideIndirect() override { return m_wide; }

private:
    bool m_wide;
};

TEST_F(RegMapTest, TheIndirectButtonsFollowFamilyChipAndDeviceFlag)
{
    const struct {
        DWORD family, chip, flag;
        bool wide, memory, indirect, save, usesMemoryEditor;
    } cases[] = {
        {kFamilyVidDec, 5, 1, false, true, false, false, true},
        {kFamilyVidDec, 7, 1, false, false, true, false, false},
        {kFamilyVidDec, 10, 1, true, false, true, true, false},
        {kFamilyVidEnc, 1, 1, false, false, true, false, false},
        {kFamilyVidDec, 7, 0, false, false, false, false, false},
        {kFamilyPrototype, 1, 0, true, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " chip " << c.chip << " flag " << c.flag);
        auto flagged = std::make_unique<CFlaggedDevice>(c.family, c.chip, c.wide);
        flagged->CreateRegMapPage(nullptr, 0);
        flagged->CreateDataXfers();
        flagged->SetDeviceFlag(c.flag);
        auto* window = dynamic_cast<CRegMapPropPage*>(flagged->GetRegMapPage());
        ASSERT_TRUE(window && window->CreateModeless());
        EXPECT_EQ(window->IsDlgItemVisible(IDC_REGMAP_EDIT_MEMORY), c.memory);
        EXPECT_EQ(window->IsDlgItemVisible(IDC_REGMAP_EDIT_INDIRECT), c.indirect);
        EXPECT_EQ(window->IsDlgItemVisible(IDC_REGMAP_SAVE_INDIRECT), c.save);
        EXPECT_EQ(window->UsesMemoryEditor(), c.usesMemoryEditor);
    }
}

TEST_F(RegMapTest, ShowOpensTheHistogramFileInTheEditor)
{
    const QByteArray saved = qgetenv("VISUAL");
    const bool wasSet = qEnvironmentVariableIsSet("VISUAL");
    qputenv("VISUAL", "/bin/true"); // used when the desktop opener is absent
    Open();
    page->ClickItem(IDC_REGMAP_SHOW);
    const std::vector<std::vector<std::string>> started = test.ui.StartedPrograms();
    ASSERT_EQ(started.size(), 1u);
    ASSERT_GE(started[0].size(), 2u);
    EXPECT_EQ(started[0].back(), CRegMapPropPage::kHistogramFile);
    if (wasSet)
        qputenv("VISUAL", saved);
    else
        qunsetenv("VISUAL");
}

// Bins of equal count are only moved past by higher counts, so they end in
// the order this leaves them: counts 1, 1, 2 for 00, 01, 02 give 02, 01, 00.
TEST(RegHistogramTest, SortsByFallingCountInItsFixedOrder)
{
    CRegHistogram histogram;
    histogram.Add(0, 0x00);
    histogram.Add(0, 0x01);
    histogram.Add(0, 0x02);
    histogram.Add(0, 0x02);
    histogram.Sort(0);
    EXPECT_EQ(histogram.At(0, 0).value, 0x02);
    EXPECT_EQ(histogram.At(0, 1).value, 0x01);
    EXPECT_EQ(histogram.At(0, 2).value, 0x00);
    EXPECT_EQ(histogram.At(0, 3).count, 0u);

    BYTE mask = 0;
    EXPECT_TRUE(CRegHistogram::ParseMask("", &mask));
    EXPECT_EQ(mask, 0x00);
    EXPECT_TRUE(CRegHistogram::ParseMask("3c", &mask));
    EXPECT_EQ(mask, 0x3C);
    EXPECT_FALSE(CRegHistogram::ParseMask("G1", &mask));
    EXPECT_FALSE(CRegHistogram::ParseMask("1F0F", &mask));
    EXPECT_TRUE(CRegHistogram::ParseMask("00F0", &mask));
    EXPECT_EQ(mask, 0xF0);
}

} // namespace

} // namespace reg_map_prop_page_test
