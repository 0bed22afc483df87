// The VBI Live Data Capture window: capture and sweep by idle steps on the
// simulated module, its displays and its two log files.
#include "platform/QtUiServices.h"
#include "res/ViewMessages.h"
#include "sim/SimFaults.h"
#include "support/ModalDriver.h"
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/RealTimePollingDlg.h"
#include "vbi/VbiCaptureFixture.h"
#include "vbi/VbiRateText.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
using Record = std::vector<BYTE>;
}

TEST(VbiRateText, ThreeDigitExponentsTenWide)
{
    EXPECT_EQ(FormatRate(1.0), "1.000e+000");
    EXPECT_EQ(FormatRate(0.0), "0.000e+000");
    EXPECT_EQ(FormatRate(0.0025), "2.500e-003");
    EXPECT_EQ(FormatRate(1.0 / 3.0), "3.333e-001");
}

TEST_F(VbiCaptureTest, OpeningShowsTheDefaults)
{
    EXPECT_EQ(dialog->GetWindowText(), "VBI Live Data Capture");
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_CAP_CAPTURE));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_CAP_RUN));
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_CAP_STOP));
    EXPECT_EQ(dialog->GetCurSel(IDC_CAP_LINE_NUMBER), 18);
    EXPECT_EQ(dialog->GetItemText(IDC_CAP_LINE_NUMBER, 18), "20");
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_CAP_FIELD1), 1);
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_CAP_FIELD2), 0);
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_CAP_SAVE_ERROR_LOG), 1);
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_CAP_FRAME_CODE), 1);
    EXPECT_FALSE(dialog->IsDlgItemVisible(IDC_CAP_LOCK_STATUS));
    EXPECT_FALSE(dialog->IsDlgItemVisible(IDC_CAP_VDP_GAIN));
    EXPECT_EQ(Text(IDC_CAP_ERROR_LOG_NAME), "ERROR_LOG.TXT");
    EXPECT_EQ(Text(IDC_CAP_SLICE_MIN), "20");
    EXPECT_EQ(Text(IDC_CAP_OFFSET_MIN), "135");
    EXPECT_EQ(Text(IDC_CAP_OFFSET_MAX), "145");
    EXPECT_EQ(Text(IDC_CAP_BEST_RATE), "1.000e+000");
    EXPECT_EQ(Text(IDC_CAP_BLOCK_ERROR_RATE), "1.000");
    EXPECT_TRUE(dialog->IsDlgItemVisible(IDC_CAP_CI_RUN));
}

TEST_F(VbiCaptureTest, CaptureProgramsTheDecoderThenCountsAndDecodesByIdleSteps)
{
    CRealTimePollingDlg polling(manager.get());
    reader().SetPollingDlg(&polling);
    polling.EnablePolling(3, true);
    dialog->ChooseItem(IDC_CAP_LINE_NUMBER, 19); // line 21
    dialog->CheckDlgButton(IDC_CAP_FIELD2, 1);
    dialog->ClickItem(IDC_CAP_CAPTURE);
    // Line interrupt (both fields, line 21), FIFO reset, interrupts cleared.
    EXPECT_EQ(Events(), "S B8a C1a D5a P S B8a BFa 00a P S B8a F6a FFa P S B8a F7a 01a P");
    EXPECT_TRUE(dialog->IsCaptureActive());
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_CAP_CAPTURE));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_CAP_STOP));
    EXPECT_FALSE(polling.IsPollingEnabled(3));
    EXPECT_EQ(reader().GetPacketOffset(), 9u);

    // Nothing flagged yet: no frame, a rate of 1.
    dialog->CaptureStep();
    EXPECT_EQ(dialog->GetPasses(), 0u);
    EXPECT_EQ(Text(IDC_CAP_BLOCK_ERROR_RATE), "1.000e+000");

    Broadcast({{CSimVbiService::IdlA},
               {CSimVbiService::Format1, 2, 0, 1},
               {CSimVbiService::Format2, 2, 1, 2},
               {CSimVbiService::Vps, 4, 0, 1}});
    decoder->PokeMemory(0x90205C, {CSimVbiSource::kOptimumSlice});
    WriteOne(0xAD, CSimVbiSource::kOptimumOffset);
    StepUntil([&] { return dialog->Shown().packets[CVbiReadSet::kIdlA] >= 20; });
    const CVbiReadSet& s = dialog->Shown();
    EXPECT_EQ(s.packets[CVbiReadSet::kIdlA], 20u);
    EXPECT_EQ(s.errors[CVbiReadSet::kIdlA], 0u);
    EXPECT_GE(s.packets[CVbiReadSet::kFormat1], 9u);
    EXPECT_GE(s.packets[CVbiReadSet::kFormat2], 9u);
    EXPECT_GE(s.packets[CVbiReadSet::kVps], 4u);
    EXPECT_EQ(Text(IDC_CAP_IDLA_PACKETS), "20");
    EXPECT_EQ(Text(IDC_CAP_IDLA_ERRORS), "0");
    EXPECT_EQ(Text(IDC_CAP_BLOCK_ERROR_RATE), "0.000e+000");
    EXPECT_EQ(Text(IDC_CAP_PDC1_LABEL), "Country=0x41, Network ID=0x01");
    EXPECT_EQ(Text(IDC_CAP_PDC1_COUNTRY), "Switzerland");
    EXPECT_EQ(Text(IDC_CAP_PDC1_NETWORK), "SF 1");
    EXPECT_EQ(Text(IDC_CAP_PDC2_LABEL), "SEP 17 20:15  CNI=0x24C1");
    EXPECT_EQ(Text(IDC_CAP_PDC2_PTY), "football/soccer");
    EXPECT_EQ(Text(IDC_CAP_VPS_LABEL), "SEP 17 20:15  CNI=0x04C1  PTY=0x43");
    EXPECT_EQ(Text(IDC_CAP_VPS_NETWORK), "SF 1            ");
    EXPECT_EQ(Text(IDC_CAP_PDC1_GOOD), std::to_string(s.packets[CVbiReadSet::kFormat1]));
    EXPECT_EQ(Text(IDC_CAP_FRAMES), std::to_string(dialog->GetPasses()));
    EXPECT_EQ(Text(IDC_CAP_PERCENT_DROPPED), "  0.00%");
    EXPECT_NE(Text(IDC_CAP_MESSAGES), "");

    // Stop: the run since the last continuity error is shown, the next idle
    // step ends the capture.
    polling.EnablePolling(3, true);
    dialog->ClickItem(IDC_CAP_STOP);
    EXPECT_EQ(Text(IDC_CAP_CI_RUN), "20");
    EXPECT_TRUE(dialog->IsStopRequested());
    EXPECT_FALSE(polling.IsPollingEnabled(3));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_CAP_CAPTURE));
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_CAP_STOP));
    reader().SetPollingDlg(nullptr);
}

TEST_F(VbiCaptureTest, DroppedLinesAndTheirPercentage)
{
    dialog->ClickItem(IDC_CAP_CAPTURE);
    for (int ci : {10, 11, 15, 16}) { // three lines dropped
        Push(IdlA(static_cast<BYTE>(ci)));
        dialog->CaptureStep();
    }
    EXPECT_EQ(Text(IDC_CAP_DROPPED_LINES), "3");
    EXPECT_EQ(Text(IDC_CAP_PERCENT_DROPPED), " 42.86%"); // 3 / (3 + 4)
    dialog->ClickItem(IDC_CAP_STOP);
}

TEST_F(VbiCaptureTest, TheErrorLogHoldsEachStepsTextAsOneLine)
{
    dialog->ClickItem(IDC_CAP_CAPTURE);
    Push(CSimVbiRecord::Vps(kVps, {.day = 1, .month = 2, .hour = 3, .minute = 4, .cni = 0x0AC1}));
    dialog->CaptureStep();
    dialog->CaptureStep(); // nothing flagged: nothing written
    Push(CSimVbiRecord::Cc(1, 'A', 'B'));
    dialog->CaptureStep();
    for (int i = 0; i < 10; ++i)
        decoder->PushVbiRecord(IdlA(static_cast<BYTE>(i)));
    dialog->CaptureStep();
    dialog->ClickItem(IDC_CAP_STOP);
    EXPECT_EQ(ReadWholeFile(test.Path("ERROR_LOG.TXT")),
              "\nVPS Packet Count: 1  FIFO Count: 0  VSYNC: Locked  Country: Austria  Network: ORF-1           \n"
              "00: 00 FF FF 00  04 44 00 00\n08: 55 51 00 00  00 00 00 00\n16: C2 43 12 81  00 00 00 00\n"
              "24: 00 00 00 00\r\n"
              "\nError: Unsupported VBI data type code: 1, FIFO Count: 4  VSYNC: Locked\r\n"
              "\n+----------------------\nFIFO RESET# 1: FIFO Overflow, FIFO Count: 468  VSYNC: Locked\r\n");
    EXPECT_EQ(ReadWholeFile(test.Path("SWEEP_LOG.TXT")), "");
    EXPECT_EQ(Text(IDC_CAP_FIFO_RESETS), "1");
    EXPECT_EQ(Text(IDC_CAP_HEADER_ERRORS), "1");
    EXPECT_EQ(Text(IDC_CAP_BYTES_READ), "16");
}

TEST_F(VbiCaptureTest, WithoutTheErrorLogBoxOnlyTheSweepLogIsWritten)
{
    dialog->CheckDlgButton(IDC_CAP_SAVE_ERROR_LOG, 0);
    dialog->ClickItem(IDC_CAP_CAPTURE);
    Push(IdlA(1));
    dialog->CaptureStep();
    dialog->ClickItem(IDC_CAP_STOP);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(test.Path("ERROR_LOG.TXT"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(test.Path("SWEEP_LOG.TXT"))));
}

TEST_F(VbiCaptureTest, ALogThatCannotBeOpenedIsSaidAndCaptureGoesOn)
{
    ASSERT_TRUE(QDir(QString::fromStdString(test.dir.path().toStdString())).mkdir("ERROR_LOG.TXT"));
    test.ui.AnswerMessage();
    dialog->ClickItem(IDC_CAP_CAPTURE);
    EXPECT_EQ(test.ui.TextsSoFar(), (std::vector<std::string>{"Cannot open ERROR_LOG.TXT."}));
    EXPECT_EQ(dialog->IsDlgButtonChecked(IDC_CAP_SAVE_ERROR_LOG), 0);
    EXPECT_TRUE(dialog->IsCaptureActive());
    Push(IdlA(1));
    dialog->CaptureStep();
    EXPECT_EQ(Text(IDC_CAP_IDLA_PACKETS), "1");
    dialog->ClickItem(IDC_CAP_STOP);
}

TEST_F(VbiCaptureTest, CloseAsksTheViewToDestroyTheWindowAndEndsTheCapture)
{
    dialog->ClickItem(IDC_CAP_CAPTURE);
    dialog->ClickItem(IDC_CAP_CLOSE);
    EXPECT_EQ(messages, (std::vector<int>{WM_USER_END_CAPTURE_LIVE_VBI_DATA}));
    EXPECT_TRUE(dialog->IsStopRequested());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(test.Path("ERROR_LOG.TXT"))));
}

// ---------------------------------------------------------------- sweep

TEST_F(VbiCaptureTest, AStepBelowOneIsRefused)
{
    dialog->SetDlgItemText(IDC_CAP_OFFSET_STEP, "0");
    test.ui.AnswerMessage();
    dialog->ClickItem(IDC_CAP_RUN);
    EXPECT_FALSE(dialog->IsCaptureActive());
    EXPECT_FALSE(dialog->IsSweeping());
    EXPECT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(Events(), "");
}

TEST_F(VbiCaptureTest, ASweepOfOneSettingMeasuresTwoHundredFiftyPacketsAndAppliesThem)
{
    Broadcast({{CSimVbiService::IdlA}, {CSimVbiService::IdlA}});
    dialog->SetDlgItemText(IDC_CAP_SLICE_MIN, "20");
    dialog->SetDlgItemText(IDC_CAP_SLICE_MAX, "20");
    dialog->SetDlgItemText(IDC_CAP_OFFSET_MIN, "140");
    dialog->SetDlgItemText(IDC_CAP_OFFSET_MAX, "140");
    dialog->ClickItem(IDC_CAP_RUN);
    // Slice level through the host port, VDP offset, then the capture start.
    std::string events = Events();
    EXPECT_EQ(events.rfind("S B8a E8a 5Ca P S B8a E9a 20a P S B8a EAa 90a P S B8a E0a 14a P S B8a ADa 8Ca P S B8a "
                           "C1a 94a P",
                           0),
              0u)
        << events;
    EXPECT_TRUE(dialog->IsSweeping());
    EXPECT_FALSE(dialog->IsDlgItemVisible(IDC_CAP_CI_RUN));
    EXPECT_FALSE(dialog->IsDlgItemVisible(IDC_CAP_CONTINUITY_GROUP));
    EXPECT_EQ(Text(IDC_CAP_SETTING), "Slice Level: 20\nVBI Offset: 140");

    StepUntil([&] { return !dialog->IsSweeping(); });
    EXPECT_FALSE(dialog->IsSweeping());
    EXPECT_TRUE(dialog->IsStopRequested());
    EXPECT_EQ(dialog->GetBestRate(), 0.0); // an error-free setting is taken
    EXPECT_EQ(Text(IDC_CAP_BEST_RATE), "0.000e+000");
    EXPECT_EQ(Text(IDC_CAP_BEST_SLICE), "20");
    EXPECT_EQ(Text(IDC_CAP_BEST_OFFSET), "140");
    events = Events();
    // The best setting written at the end.
    EXPECT_NE(events.find("S B8a E0a 14a P S B8a ADa 8Ca P"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(test.Path("SWEEP_LOG.TXT")), "20 140 0.000e+000\r\n");
    EXPECT_EQ(ReadWholeFile(test.Path("ERROR_LOG.TXT")).find("Slice Level:"), std::string::npos);
}

TEST_F(VbiCaptureTest, TheSweepFindsTheSlicersOptimumWithTheOffsetInTheInnerLoop)
{
    Broadcast({{CSimVbiService::IdlA}, {CSimVbiService::IdlA}, {CSimVbiService::IdlA}}, 11);
    dialog->SetDlgItemText(IDC_CAP_SLICE_MIN, "20");
    dialog->SetDlgItemText(IDC_CAP_SLICE_MAX, "22");
    dialog->SetDlgItemText(IDC_CAP_SLICE_STEP, "2");
    dialog->SetDlgItemText(IDC_CAP_OFFSET_MIN, "138");
    dialog->SetDlgItemText(IDC_CAP_OFFSET_MAX, "142");
    dialog->SetDlgItemText(IDC_CAP_OFFSET_STEP, "2");
    dialog->ClickItem(IDC_CAP_RUN);
    StepUntil([&] { return !dialog->IsSweeping(); }, 200000);
    ASSERT_FALSE(dialog->IsSweeping());
    const std::string sweep = ReadWholeFile(test.Path("SWEEP_LOG.TXT"));
    // Six settings, the offset running fastest.
    std::vector<std::pair<int, int>> settings;
    std::vector<double> rates;
    std::size_t at = 0;
    while (at < sweep.size()) {
        const std::size_t end = sweep.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        int slice = 0, offset = 0;
        double rate = 0;
        ASSERT_EQ(std::sscanf(sweep.substr(at, end - at).c_str(), "%d %d %lf", &slice, &offset, &rate), 3);
        settings.emplace_back(slice, offset);
        rates.push_back(rate);
        at = end + 2;
    }
    EXPECT_EQ(settings, (std::vector<std::pair<int, int>>{{20, 138}, {20, 140}, {20, 142}, {22, 138}, {22, 140},
                                                           {22, 142}}));
    // The model is error-free at (20, 140) only; every other setting spoils
    // some packets.
    for (std::size_t i = 0; i < rates.size(); ++i) {
        if (i == 1)
            EXPECT_EQ(rates[i], 0.0);
        else
            EXPECT_GT(rates[i], 0.0) << i;
    }
    EXPECT_EQ(Text(IDC_CAP_BEST_RATE), "0.000e+000");
    EXPECT_EQ(Text(IDC_CAP_BEST_SLICE), "20");
    EXPECT_EQ(Text(IDC_CAP_BEST_OFFSET), "140");
    // The settings were logged in the error log as the sweep moved on.
    const std::string errors = ReadWholeFile(test.Path("ERROR_LOG.TXT"));
    EXPECT_NE(errors.find("Slice Level: 20 VDP Offset: 140\r\n"), std::string::npos);
    EXPECT_NE(errors.find("Slice Level: 22 VDP Offset: 138\r\n"), std::string::npos);
    // The best setting is in the chip.
    EXPECT_EQ(decoder->PeekMemory(0x90205C), 20);
    EXPECT_EQ(decoder->Peek(0xAD), 140);
}

// ---------------------------------------------------------------- FIFO resets

// A header read while its payload had not arrived waits for that payload;
// once the FIFO is reset, whichever tool resets it, nothing waits any more.
TEST_F(VbiCaptureTest, AFifoResetByAnyToolDropsTheHeaderThatWaitsForItsPayload)
{
    const Record idla = IdlA(1);
    const Record header(idla.begin(), idla.begin() + 8);
    const auto leaveAHeaderWaiting = [&] {
        dialog->ClickItem(IDC_CAP_CAPTURE);
        Push(header);
        dialog->CaptureStep();
        ASSERT_TRUE(reader().HasPendingHeader());
        dialog->ClickItem(IDC_CAP_STOP);
        dialog->SetCaptureActive(false);
    };

    // Stop and Capture: four clean records are four received.
    leaveAHeaderWaiting();
    dialog->ClickItem(IDC_CAP_CAPTURE);
    for (int ci = 2; ci < 6; ++ci) {
        Push(IdlA(static_cast<BYTE>(ci)));
        dialog->CaptureStep();
    }
    EXPECT_EQ(Text(IDC_CAP_IDLA_PACKETS), "4");
    EXPECT_EQ(Text(IDC_CAP_IDLA_ERRORS), "0");
    EXPECT_EQ(Text(IDC_CAP_HEADER_ERRORS), "0");
    EXPECT_EQ(Text(IDC_CAP_MESSAGES).find("Unsupported"), std::string::npos);
    dialog->ClickItem(IDC_CAP_STOP);
    dialog->SetCaptureActive(false);

    // Run.
    leaveAHeaderWaiting();
    dialog->ClickItem(IDC_CAP_RUN);
    EXPECT_FALSE(reader().HasPendingHeader());
    dialog->ClickItem(IDC_CAP_STOP);
    dialog->SetCaptureActive(false);

    // The Read VBI FIFO window's Start.
    leaveAHeaderWaiting();
    manager->SetVbiSlot(0);
    CReadVbiFifoDlg fifo(manager.get());
    ASSERT_TRUE(fifo.CreateModeless());
    fifo.ClickItem(IDC_FIFO_START);
    EXPECT_FALSE(reader().HasPendingHeader());
}

// ---------------------------------------------------------------- sizes

// At its opening size, in the application font, each label and network box
// shows the longest texts it is given from their first character (a box too
// narrow scrolls them to their end); and the setting a Run moves on to
// never changes the window's width.
TEST_F(VbiCaptureTest, DecodedTextsShowWholeAndASweepKeepsTheWindowWidth)
{
    QCoreApplication::processEvents();
    const int width = dialog->Window()->width();
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {IDC_CAP_PDC1_LABEL, "Country=0x41, Network ID=0x01"},
        {IDC_CAP_PDC2_LABEL, "MAY 28 23:58  CNI=0xDDDD"},
        {IDC_CAP_VPS_LABEL, "SEP 17 20:15  CNI=0x04C1  PTY=0x43"},
        {IDC_CAP_VPS_LABEL, "MAY 28 08:08  CNI=0xDDDD  PTY=0xDD"},
        {IDC_CAP_PDC1_NETWORK, "Discovery Travel and Adventure"},
        {IDC_CAP_PDC2_NETWORK, "TMF (Belgian Flanders service)"},
        {IDC_CAP_VPS_NETWORK, "SF 1            "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* box = dynamic_cast<QLineEdit*>(dialog->GetDlgItem(c.id));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->font(), QApplication::font());
        dialog->SetDlgItemText(c.id, c.text);
        box->setCursorPosition(static_cast<int>(box->text().size()));
        box->grab(); // lays the text out as it is shown
        EXPECT_EQ(box->cursorPositionAt(QPoint(box->contentsRect().left() + 4, box->height() / 2)), 0);
    }

    dialog->SetDlgItemText(IDC_CAP_OFFSET_MIN, "255");
    dialog->SetDlgItemText(IDC_CAP_OFFSET_MAX, "255");
    dialog->SetDlgItemText(IDC_CAP_SLICE_MIN, "31");
    dialog->SetDlgItemText(IDC_CAP_SLICE_MAX, "31");
    dialog->ClickItem(IDC_CAP_RUN);
    EXPECT_EQ(Text(IDC_CAP_SETTING), "Slice Level: 31\nVBI Offset: 255");
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->Window()->width(), width);
    dialog->SetDlgItemText(IDC_CAP_SETTING, "Slice Level: 28\nVDP Offset: 188");
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->Window()->width(), width);
    dialog->ClickItem(IDC_CAP_STOP);
}

// ---------------------------------------------------------------- failures

// A setting the decoder does not take is neither measured nor logged: the
// sweep ends there with one report and a message that names the setting,
// and the decoder keeps the last setting it took.
TEST_F(VbiCaptureTest, ASettingTheDecoderRefusesEndsTheSweepUnmeasured)
{
    Broadcast({{CSimVbiService::IdlA}, {CSimVbiService::IdlA}});
    dialog->SetDlgItemText(IDC_CAP_SLICE_MIN, "20");
    dialog->SetDlgItemText(IDC_CAP_SLICE_MAX, "20");
    dialog->SetDlgItemText(IDC_CAP_OFFSET_MIN, "135");
    dialog->SetDlgItemText(IDC_CAP_OFFSET_MAX, "137");
    // The VDP offset register takes 135, then refuses 136.
    board.Faults().NackSubAddress(kDecoder, 0xAD, 1, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    dialog->ClickItem(IDC_CAP_RUN);
    StepUntil([&] { return !dialog->IsSweeping(); });
    ASSERT_FALSE(dialog->IsSweeping());
    EXPECT_TRUE(dialog->IsStopRequested());
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_CAP_RUN));
    // One dialog: the report says the sweep ended there.
    EXPECT_EQ(test.ui.TextsSoFar(),
              (std::vector<std::string>{"Write, Dev=0xB8, Addr=0xAD, Data=0x88 - NO ACKN: WR-SUB\n\n"
                                        "The sweep has ended: Slice Level 20, VDP Offset 136 could not be set."}));
    const std::string sweep = ReadWholeFile(test.Path("SWEEP_LOG.TXT"));
    EXPECT_EQ(sweep.rfind("20 135 ", 0), 0u) << sweep;
    EXPECT_EQ(sweep.find("\r\n"), sweep.size() - 2) << sweep; // that line alone
    EXPECT_EQ(ReadWholeFile(test.Path("ERROR_LOG.TXT")).find("VDP Offset: 136"), std::string::npos);
    EXPECT_EQ(decoder->Peek(0xAD), 135);
    Events();
}

// A decoder that stops answering brings one report for the capture, not
// one per idle step: the capture stops, says so, and starts again only when
// the user asks.
TEST_F(VbiCaptureTest, ADecoderThatStopsAnsweringStopsTheCaptureAfterOneReport)
{
    Broadcast({{CSimVbiService::IdlA}});
    dialog->ClickItem(IDC_CAP_CAPTURE);
    StepUntil([&] { return dialog->Shown().packets[CVbiReadSet::kIdlA] > 0; });
    board.Faults().NackAt(kDecoder, SimPhase::AddressWrite);
    test.ui.AnswerErrorReport(kReportContinue);
    for (int step = 0; step < 50 && dialog->IsCaptureActive() && !dialog->IsStopRequested(); ++step)
        dialog->CaptureStep();
    EXPECT_TRUE(dialog->IsStopRequested());
    ASSERT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0].rfind("Read,  Dev=0xB8", 0), 0u) << test.ui.TextsSoFar()[0];
    EXPECT_EQ(Text(IDC_CAP_MESSAGES), CVbiCaptureDlg::kHeldText);
    EXPECT_TRUE(dialog->IsDlgItemEnabled(IDC_CAP_CAPTURE));
    EXPECT_FALSE(dialog->IsDlgItemEnabled(IDC_CAP_STOP));

    // Capture again, the decoder still silent: its start brings one report.
    test.ui.AnswerErrorReport(kReportContinue);
    dialog->ClickItem(IDC_CAP_CAPTURE);
    EXPECT_TRUE(dialog->IsStopRequested());
    EXPECT_EQ(test.ui.TextsSoFar().size(), 2u);
    board.Faults().Clear();
    Events();
}

// The same with the real dialogs, the idle steps going on as long as the
// capture asks for them, and a window manager that activates the capture
// window again as the report closes: one report, answered, and the capture
// stands stopped with nothing modal open.
TEST_F(VbiCaptureTest, WithTheRealDialogsASilentDecoderBringsOneReport)
{
    CQtUiServices realUi;
    test.context.SetUi(&realUi);
    Broadcast({{CSimVbiService::IdlA}});
    dialog->ClickItem(IDC_CAP_CAPTURE);
    board.Faults().NackAt(kDecoder, SimPhase::AddressWrite);
    int reports = 0;
    CModalDriver driver(
        [&](QDialog& report) {
            ++reports;
            QObject::connect(&report, &QDialog::finished, dialog->Window(), [this] {
                QEvent activate(QEvent::WindowActivate);
                QApplication::sendEvent(dialog->Window(), &activate);
            }, Qt::QueuedConnection);
            ClickButton(report, "Continue");
        },
        20);
    // (A capture that went on reporting would end here after 5 reports.)
    for (int step = 0; step < 200 && reports < 5 && dialog->IsCaptureActive() && !dialog->IsStopRequested(); ++step)
        dialog->CaptureStep();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(dialog->IsStopRequested());
    EXPECT_EQ(Text(IDC_CAP_MESSAGES), CVbiCaptureDlg::kHeldText);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    board.Faults().Clear();
    Events();
}
