#pragma once
// Sweep rows of the tools on a QMD6634 or the tuner module: the memory
// editor's Read All and Apply, the indirect-register editor's read loop, Dump
// C-RAM, Start and an upload step of the Read VBI FIFO window, a channel
// change and a scan of the TV tuner, the VBI FIFO reader's pass over one record, over a FIFO
// that overflows, and a dataset's write of the FIFO reset register while a
// header waits.
#include "cmdfile/RecWrReg.h"
#include "common/NumberText.h"
#include "device/DeviceManager.h"
#include "regedit/EditIndirectDlg.h"
#include "regedit/MemoryEditorDlg.h"
#include "regedit/RegMapPropPage.h"
#include "res/CommonIds.h"
#include "res/EditorIds.h"
#include "res/RegEditIds.h"
#include "res/TunerIds.h"
#include "res/VbiIds.h"
#include "res/ViewMessages.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "sim/SimTunerModule.h"
#include "sim/SimVbiRecord.h"
#include "support/FaultSweep.h"
#include "sweep/DialogCount.h"
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/Tuner.h"
#include "vbi/TunerDlg.h"
#include "vbi/VbiCaptureClient.h"
#include "vbi/VbiCaptureLog.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "vbi/VbiFifoData.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A QMD6634 at 0xB8 in slot 0, the devices built from the configuration, and
// the test folder as the working folder (the tools write their files there).
class Qmd6634ToolSweep : public SweepCase {
public:
    ~Qmd6634ToolSweep() override
    {
        if (!m_previousDir.isEmpty())
            QDir::setCurrent(m_previousDir);
    }

protected:
    static constexpr BYTE kDecoder = 0xB8;
    using Bytes = std::vector<BYTE>;

    void SetUpDecoder()
    {
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(test.dir.path());
        test.ClearConfigRows();
        test.config.SetRow(2, 2, 5, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kDecoder, decoder);
        manager = std::make_unique<CDeviceManager>(test.config);
    }
    static Bytes Pattern(int first, int count)
    {
        Bytes bytes(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>(first + 7 * i);
        return bytes;
    }
    static std::string Hex2(BYTE value)
    {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", value);
        return text;
    }

    std::shared_ptr<CSimDecoder> decoder;
    std::unique_ptr<CDeviceManager> manager;

private:
    QString m_previousDir;
};

// Read All of a page, then Apply with nothing typed: the page goes back as
// it was read. A page not read whole shows no byte and writes none.
class MemoryEditorSweep : public Qmd6634ToolSweep {
public:
    void SetUp() override
    {
        SetUpDecoder();
        decoder->PokeMemory(kBase, m_page);
        m_editor = std::make_unique<CMemoryEditorDlg>(4, manager->GetDevice(0), nullptr, nullptr, "Memory Editor");
        m_editor->UseDeviceManager(manager.get());
        ASSERT_TRUE(m_editor->CreateModeless());
    }
    void Run() override
    {
        m_editor->ClickItem(IDC_MEM_READ_ALL);
        m_editor->ClickItem(IDC_MEM_APPLY);
    }
    void Check(const SweepCase&, const SweepFault&) override
    {
        EXPECT_EQ(decoder->PeekMemory(kBase, 128), m_page);
        int shown = 0;
        for (int cell = 0; cell < 128; ++cell) {
            const std::string text = m_editor->GetDlgItemText(IDC_MEM_FIRST_CELL + cell);
            if (text.empty())
                continue;
            ++shown;
            EXPECT_EQ(text, Hex2(m_page[static_cast<std::size_t>(cell)])) << "cell " << cell;
        }
        EXPECT_TRUE(shown == 0 || shown == 128) << shown << " cells shown";
    }

private:
    static constexpr DWORD kBase = 0x800000;
    const Bytes m_page = Pattern(0x81, 128);
    std::unique_ptr<CMemoryEditorDlg> m_editor;
};

// Three reads of one register with the histogram on: the reads that came,
// and only they, are counted; without one DATA.TXT and the edits stay.
class IndirectEditorSweep : public Qmd6634ToolSweep {
public:
    void SetUp() override
    {
        SetUpDecoder();
        decoder->PokeMemory(0x800210, {0x01, 0x02, 0x03, 0x04});
        std::ofstream(test.Path("DATA.TXT")) << "old\n";
        m_editor = std::make_unique<CEditIndirectDlg>(4, manager->GetDevice(0), nullptr, nullptr,
                                                      "Edit Indirect Registers");
        m_editor->UseDeviceManager(manager.get());
        ASSERT_TRUE(m_editor->CreateModeless());
        m_editor->TypeText(IDC_IND_OFFSET, "10");
        for (int data : {IDC_IND_DATA0, IDC_IND_DATA1, IDC_IND_DATA2, IDC_IND_DATA3})
            m_editor->TypeText(data, "11");
        m_editor->TypeText(IDC_IND_LOOP_COUNT, "3");
        m_editor->ClickItem(IDC_IND_HISTOGRAM);
    }
    void Run() override { m_editor->ClickItem(IDC_IND_READ); }
    void Check(const SweepCase&, const SweepFault&) override
    {
        // A read that came whole ends on its fourth byte, not acknowledged.
        int reads = 0;
        for (std::size_t at = RunEvents().find("04n P"); at != std::string::npos;
             at = RunEvents().find("04n P", at + 1))
            ++reads;
        const std::string file = ReadWholeFile(test.Path("DATA.TXT"));
        if (reads == 0) {
            EXPECT_EQ(file, "old\n");
            EXPECT_EQ(m_editor->GetDlgItemText(IDC_IND_DATA0), "11");
            return;
        }
        char line[64];
        std::snprintf(line, sizeof line, "04 03 02 01                 %4d\r\n", reads);
        EXPECT_EQ(file.substr(file.find("----\r\n") + 6), line);
        EXPECT_EQ(m_editor->GetDlgItemText(IDC_IND_DATA0), "01");
        EXPECT_EQ(m_editor->GetDlgItemText(IDC_IND_DATA3), "04");
    }

private:
    std::unique_ptr<CEditIndirectDlg> m_editor;
};

// Dump C-RAM of the Read VBI FIFO window: the line table is read and forced
// off, the configuration RAM read byte by byte into CRAM_OUT.BIN, the line
// table put back. The file holds the whole RAM as the chip sent it, or
// stays as it was with the window saying so; the line table is put back
// from what was read.
class DumpCRamSweep : public Qmd6634ToolSweep {
public:
    ~DumpCRamSweep() override { m_dialog.reset(); }

    void SetUp() override
    {
        SetUpDecoder();
        manager->SetVbiSlot(0);
        decoder->PokeMemory(kCRam, m_cram);
        decoder->PokeMemory(kLineTable, m_lineTable);
        WriteBytes(test.Path("CRAM_OUT.BIN"), m_old);
        m_dialog = std::make_unique<CReadVbiFifoDlg>(manager.get());
        ASSERT_TRUE(m_dialog->CreateModeless());
    }
    void Run() override { m_dialog->ClickItem(IDC_FIFO_DUMP_CRAM); }
    void Check(const SweepCase&, const SweepFault&) override
    {
        const std::string file = ReadWholeFile(test.Path("CRAM_OUT.BIN"));
        bool notDumped = false;
        for (const auto& shown : ShownInRun())
            notDumped = notDumped || shown.text.find("C-RAM not dumped: CRAM_OUT.BIN was left as it was.") != std::string::npos;
        if (notDumped) {
            EXPECT_EQ(file, std::string(m_old.begin(), m_old.end()));
        } else {
            EXPECT_EQ(file, std::string(m_cram.begin(), m_cram.end()));
        }
        // A table put back whole when every write went through.
        if (ReportsInRun() == 0) {
            EXPECT_EQ(decoder->PeekMemory(kLineTable, m_lineTable.size()), m_lineTable);
        }
    }
    bool SamplesRepeats() const override { return true; }

private:
    static constexpr DWORD kCRam = 0x902000;
    static constexpr DWORD kLineTable = 0x800600;
    static void WriteBytes(const std::string& path, const Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    const Bytes m_cram = Pattern(0x03, 128);
    const Bytes m_lineTable = Pattern(0x11, 18);
    const Bytes m_old = Bytes(128, 0x5A);
    std::unique_ptr<CReadVbiFifoDlg> m_dialog;
};

// Start of the Read VBI FIFO window: the line table is switched off, the
// interrupts cleared and the FIFO emptied, the line table put back. The
// window waits for the FIFO only when the chip took the clear and the
// reset; else it stands ready to start again.
// The Read VBI FIFO window open on a QMD6634 whose line table holds a
// pattern.
class ReadFifoWindowSweep : public Qmd6634ToolSweep {
public:
    ~ReadFifoWindowSweep() override { m_dialog.reset(); }

protected:
    void OpenWindow()
    {
        SetUpDecoder();
        manager->SetVbiSlot(0);
        decoder->PokeMemory(0x800600, Pattern(0x11, 18));
        m_dialog = std::make_unique<CReadVbiFifoDlg>(manager.get());
        ASSERT_TRUE(m_dialog->CreateModeless());
    }

    std::unique_ptr<CReadVbiFifoDlg> m_dialog;
};

class ReadFifoStartSweep : public ReadFifoWindowSweep {
public:
    void SetUp() override { OpenWindow(); }
    void Run() override { m_dialog->ClickItem(IDC_FIFO_START); }
    void Check(const SweepCase&, const SweepFault&) override
    {
        const bool emptied = RunEvents().find("S B8a F6a FFa P S B8a F7a 01a P S B8a BFa 00a P") != std::string::npos;
        EXPECT_EQ(m_dialog->IsWaitingForFifo(), emptied);
        EXPECT_EQ(m_dialog->IsDlgItemEnabled(IDC_FIFO_START), !emptied);
        EXPECT_EQ(m_dialog->GetDlgItemText(IDC_FIFO_STATUS), emptied ? "Waiting for FIFO full..." : "Ready");
    }
};

// An upload step of the Read VBI FIFO window on a full FIFO: the line table
// put back, the interrupts cleared, the count read and the FIFO read whole.
// The list shows every byte the clean step showed, or none; a step that met
// a failure is one report, and after a clock time-out it sends nothing more.
class ReadFifoUploadSweep : public ReadFifoWindowSweep {
public:
    void SetUp() override
    {
        OpenWindow();
        if (::testing::Test::HasFatalFailure())
            return;
        m_dialog->ClickItem(IDC_FIFO_START);
        ASSERT_TRUE(m_dialog->IsWaitingForFifo());
        std::array<BYTE, 32> data{};
        for (int i = 0; i < 32; ++i)
            data[static_cast<std::size_t>(i)] = static_cast<BYTE>(0x40 + i);
        for (BYTE index = 0; decoder->PushVbiRecord(CSimVbiRecord::Teletext(
                 5, CSimVbiRecord::IdlA(2, static_cast<BYTE>(index & 0x0F), data), true));
             ++index) {
        }
    }
    void Run() override { m_dialog->UploadStep(); }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        const auto& first = dynamic_cast<const ReadFifoUploadSweep&>(clean);
        ASSERT_GT(first.m_dialog->GetByteCount(), 0u);
        const std::vector<std::string> shown = ActualColumn();
        if (m_dialog->GetByteCount() != 0) {
            EXPECT_EQ(m_dialog->GetByteCount(), first.m_dialog->GetByteCount());
            EXPECT_EQ(shown, first.ActualColumn());
        } else {
            EXPECT_EQ(shown, std::vector<std::string>(shown.size()));
        }
    }
    std::vector<std::string> ActualColumn() const
    {
        std::vector<std::string> column;
        for (int row = 0; row < m_dialog->GetCount(IDC_FIFO_LIST); ++row)
            column.push_back(m_dialog->GetItemText(IDC_FIFO_LIST, row, 2));
        return column;
    }

};

// Ch - from channel 9 to 7. The channel is current once the module took its
// PLL message; a message it refused at its address leaves 9 current and
// selected; one refused after that leaves the module's divider unknown, and
// no channel current.
class TunerChannelSweep : public SweepCase {
public:
    ~TunerChannelSweep() override { m_dialog.reset(); }

    void SetUp() override
    {
        m_module->AttachTo(board);
        m_module->SetCarriers({});
        m_dialog = std::make_unique<CTunerDlg>();
        m_dialog->SetViewMessageSink([this](int message) {
            if (message == WM_USER_TUNER_SCAN)
                m_dialog->ScanFinished();
        });
        ASSERT_TRUE(m_dialog->CreateModeless());
        Tune(7);
        m_pll7 = "S C6a";
        for (int i = 0; i < CTuner::kPllMessageSize; ++i)
            m_pll7 += " " + Hex2(Tuner().GetMessageByte(CTuner::kPll, i)) + "a";
        m_pll7 += " P";
        Tune(9);
    }
    void Run() override
    {
        m_dialog->ClickItem(IDC_TUNER_CHANNEL_DOWN);
        RunToIdle();
    }
    void Check(const SweepCase&, const SweepFault&) override
    {
        const int current = Tuner().GetCurrentChannel();
        const int selected = m_dialog->GetCurSel(IDC_TUNER_CHANNEL_LIST);
        EXPECT_EQ(selected < 0 ? "" : m_dialog->GetItemText(IDC_TUNER_CHANNEL_LIST, selected),
                  current < 0 ? "" : std::to_string(current));
        if (RunEvents().find(m_pll7) != std::string::npos) {
            EXPECT_EQ(current, 7);
        } else if (RunEvents().rfind("S C6n P", 0) == 0) {
            EXPECT_EQ(current, 9);
        } else if (RunEvents().rfind("S C6a", 0) == 0) {
            EXPECT_EQ(current, -1);
        }
    }

private:
    CTuner& Tuner() { return *m_dialog->GetCurrentTuner(); }
    void RunToIdle()
    {
        for (int steps = 0; Tuner().GetScanState() != CTuner::kIdle && steps < 1000; ++steps)
            Tuner().RunScanStep();
    }
    void Tune(int channel)
    {
        Tuner().TuneOneChannel(channel);
        RunToIdle();
    }
    static std::string Hex2(BYTE value)
    {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", value);
        return text;
    }

    std::shared_ptr<CSimTunerModule> m_module = std::make_shared<CSimTunerModule>(test.clock);
    std::unique_ptr<CTunerDlg> m_dialog;
    std::string m_pll7;
};

// The end of a scan of the NTSC plan and the tuning after it: a carrier on
// every channel and a PLL that locks at once; channel 98 current before the
// scan, at 0.25 MHz above its grid; the scan stepped to channel 97 before
// the path starts (the messages of a scan differ in their first byte, so no
// repeats are sampled). A scan that went through makes channel 1 current
// and tunes it. One that ended on a failed transfer, or whose tuning of
// channel 1 failed, tunes nothing more: current is only a channel the module
// is tuned to (the one whose PLL message it last took whole, in the list at
// that divider), or none. The window shows the current channel's own
// frequency, or none, and no AFC offset after a failure.
class TunerScanSweep : public SweepCase {
public:
    ~TunerScanSweep() override { m_dialog.reset(); }

    void SetUp() override
    {
        m_module->AttachTo(board);
        m_module->SetSettlingTime(std::chrono::nanoseconds(0));
        m_dialog = std::make_unique<CTunerDlg>();
        m_dialog->SetViewMessageSink([this](int message) {
            if (message == WM_USER_TUNER_SCAN)
                m_dialog->ScanFinished();
        });
        ASSERT_TRUE(m_dialog->CreateModeless());
        std::vector<double> carriers;
        for (int channel = Tuner().GetFirstChannel(); channel <= Tuner().GetLastChannel(); ++channel)
            carriers.push_back(Tuner().GetDefaultDivider(channel) / 16.0 - Tuner().GetIfFrequency());
        m_module->SetCarriers(carriers);
        Tuner().SetCurrentDivider(kBefore, Tuner().GetDefaultDivider(kBefore) + 4);
        Tuner().TuneOneChannel(kBefore);
        RunToIdle();
        m_dialog->ClickItem(IDC_TUNER_START_SCAN);
        for (int steps = 0; Tuner().GetCurrentChannel() != kBefore - 1 && steps < 5000; ++steps)
            Tuner().RunScanStep();
        ASSERT_EQ(Tuner().GetScanState(), CTuner::kTune);
    }
    void Run() override { RunToIdle(); }
    void Check(const SweepCase&, const SweepFault&) override
    {
        CTuner& tuner = Tuner();
        EXPECT_EQ(tuner.GetScanState(), CTuner::kIdle);
        EXPECT_TRUE(m_dialog->IsDlgItemEnabled(IDC_TUNER_START_SCAN));
        int active = 0;
        for (int channel = tuner.GetFirstChannel(); channel <= tuner.GetLastChannel(); ++channel)
            active += tuner.IsChannelActive(channel) ? 1 : 0;
        const bool scanned = active == tuner.GetLastChannel() - tuner.GetFirstChannel() + 1;
        const int current = tuner.GetCurrentChannel();
        if (ReportsInRun() == 0) {
            EXPECT_TRUE(scanned);
            EXPECT_EQ(current, 1);
        }
        if (current >= 0) {
            EXPECT_TRUE(tuner.IsChannelActive(current));
            EXPECT_EQ(tuner.GetCurrentDivider(current), m_module->Divider()) << "the module is tuned to it";
        }
        const int selected = m_dialog->GetCurSel(IDC_TUNER_CHANNEL_LIST);
        EXPECT_EQ(selected < 0 ? "" : m_dialog->GetItemText(IDC_TUNER_CHANNEL_LIST, selected),
                  current < 0 ? "" : std::to_string(current));
        EXPECT_EQ(m_dialog->GetDlgItemText(IDC_TUNER_RF_FREQUENCY),
                  current < 0 ? ""
                              : FormatNumber("%6.2lf", tuner.GetCurrentDivider(current) / 16.0
                                                           - tuner.GetIfFrequency()));
        if (ReportsInRun() > 0) {
            EXPECT_EQ(m_dialog->GetDlgItemText(IDC_TUNER_IF_OFFSET), "");
        }
    }

private:
    static constexpr int kBefore = 98;
    CTuner& Tuner() { return *m_dialog->GetCurrentTuner(); }
    void RunToIdle()
    {
        for (int steps = 0; Tuner().GetScanState() != CTuner::kIdle && steps < 5000; ++steps)
            Tuner().RunScanStep();
    }

    std::shared_ptr<CSimTunerModule> m_module = std::make_shared<CSimTunerModule>(test.clock);
    std::unique_ptr<CTunerDlg> m_dialog;
};

// Live capture as the reader sees it: no sweep, no shift.
class CSweepCaptureClient : public IVbiCaptureClient {
public:
    bool IsSweeping() const override { return false; }
    int GetBitShift() const override { return 0; }
    void CountPass() override {}
    void PublishCiRun() override {}
};

// One pass of the VBI FIFO reader over an IDL-A record: counted and logged
// as the clean pass does, or not at all; never a header error or a packet
// read out of step.
class VbiReaderSweep : public Qmd6634ToolSweep {
public:
    void SetUp() override
    {
        SetUpDecoder();
        Reader().SetCaptureClient(&m_client);
        Reader().SetPacketOffset(9);
        std::array<BYTE, 32> data{};
        for (int i = 0; i < 32; ++i)
            data[static_cast<std::size_t>(i)] = static_cast<BYTE>(0x40 + i);
        ASSERT_TRUE(decoder->PushVbiRecord(CSimVbiRecord::Teletext(5, CSimVbiRecord::IdlA(2, 7, data), true)));
    }
    void Run() override
    {
        CVbiCaptureLog::Global().Clear();
        DWORD logCount = 0;
        Reader().ReadFifo(&logCount, m_set, 0, true);
        m_log = CVbiCaptureLog::Global().Text();
        CVbiCaptureLog::Global().Clear();
    }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        const auto& cleanRun = dynamic_cast<const VbiReaderSweep&>(clean);
        EXPECT_EQ(m_set.headerErrors, 0u);
        EXPECT_EQ(m_set.errors, CVbiReadSet{}.errors);
        if (m_set.packets[CVbiReadSet::kIdlA] != 0) {
            EXPECT_EQ(m_set.packets, cleanRun.m_set.packets);
            EXPECT_EQ(m_log, cleanRun.m_log);
        } else {
            EXPECT_EQ(m_log, "");
        }
    }
    // A record a read lost is dropped with the FIFO.
    bool MayWrite(BYTE address, int reg, BYTE value) const override
    {
        return address == kDecoder && reg == 0xBF && value == 0x00;
    }

private:
    CVbiFifoData& Reader() { return *manager->GetVbiFifoData(); }

    CSweepCaptureClient m_client;
    CVbiReadSet m_set;
    std::string m_log;
};

// A dataset's write over the decoder's FIFO reset register (0xBF, the
// second of three bytes from 0xBE) while a VPS header waits for its
// payload. The header is dropped exactly when the chip emptied its FIFO,
// whatever became of the rest of the write; the next call then reads the
// next record from its own header, or the payload for the waiting one.
class VbiResetWriteSweep : public Qmd6634ToolSweep {
public:
    void SetUp() override
    {
        SetUpDecoder();
        Reader().SetCaptureClient(&m_client);
        Reader().SetPacketOffset(9);
        ASSERT_TRUE(decoder->PushVbiRecord(Bytes(m_vps.begin(), m_vps.begin() + 12)));
        ReadOnce();
        ASSERT_TRUE(Reader().HasPendingHeader());
        m_set = {};
    }
    void Run() override
    {
        const std::string line = "WR_REG,0XB8,3,0XBE,0X00,0X00,0X00";
        CRecWrReg record(line, 0);
        std::vector<BYTE> image(record.GetLength());
        record.Serialize(image.data(), line);
        record.Execute(nullptr, true);
    }
    void Check(const SweepCase&, const SweepFault&) override
    {
        const bool emptied = decoder->FifoBytes() == 0;
        EXPECT_EQ(Reader().HasPendingHeader(), !emptied);
        std::array<BYTE, 32> data{};
        const Bytes next = emptied ? CSimVbiRecord::Teletext(5, CSimVbiRecord::IdlA(2, 7, data), true)
                                   : Bytes(m_vps.begin() + 12, m_vps.end());
        ASSERT_TRUE(decoder->PushVbiRecord(next));
        const std::string log = ReadOnce();
        EXPECT_EQ(log.find("rror"), std::string::npos) << log;
        EXPECT_EQ(m_set.headerErrors, 0u);
        EXPECT_EQ(m_set.packets[CVbiReadSet::kIdlA], emptied ? 1u : 0u);
        EXPECT_EQ(m_set.packets[CVbiReadSet::kVps], emptied ? 0u : 1u);
    }

private:
    CVbiFifoData& Reader() { return *manager->GetVbiFifoData(); }
    std::string ReadOnce()
    {
        CVbiCaptureLog::Global().Clear();
        DWORD logCount = 0;
        Reader().ReadFifo(&logCount, m_set, 0, true);
        const std::string log = CVbiCaptureLog::Global().Text();
        CVbiCaptureLog::Global().Clear();
        return log;
    }

    const Bytes m_vps = CSimVbiRecord::Vps(4, {.day = 1, .month = 1, .cni = 0x0AC1});
    CSweepCaptureClient m_client;
    CVbiReadSet m_set;
};

// An overflowing FIFO over two calls of the reader: the FIFO is reset once,
// and that reset is logged and counted once, in whichever call the chip
// took it (a reset refused in the first call is made in the second).
class OverflowResetSweep : public Qmd6634ToolSweep {
public:
    void SetUp() override
    {
        SetUpDecoder();
        Reader().SetCaptureClient(&m_client);
        Reader().SetPacketOffset(9);
        // Records until the FIFO overflows.
        std::array<BYTE, 32> data{};
        int pushed = 0;
        while (pushed < 20 &&
               decoder->PushVbiRecord(CSimVbiRecord::Teletext(5, CSimVbiRecord::IdlA(2, static_cast<BYTE>(pushed), data), true)))
            ++pushed;
        ASSERT_EQ(pushed, 9);
    }
    void Run() override
    {
        CVbiCaptureLog::Global().Clear();
        for (int call = 0; call < 2; ++call) {
            // Capture steps lie apart in time: a clock held in one has been
            // let go by the next.
            if (call > 0)
                test.clock.Advance(std::chrono::seconds(1));
            DWORD logCount = 0;
            Reader().ReadFifo(&logCount, m_set, 0, true);
        }
        m_log = CVbiCaptureLog::Global().Text();
        CVbiCaptureLog::Global().Clear();
    }
    void Check(const SweepCase&, const SweepFault&) override
    {
        const bool emptied = decoder->FifoBytes() == 0;
        EXPECT_EQ(m_set.fifoResets, emptied ? 1u : 0u);
        const std::string logged = "\n+----------------------\nFIFO RESET# 1: FIFO Overflow, FIFO Count: 468  VSYNC: Locked";
        const std::size_t at = m_log.find(logged);
        EXPECT_EQ(at != std::string::npos, emptied) << m_log;
        EXPECT_EQ(m_log.find("FIFO RESET", at == std::string::npos ? 0 : at + logged.size()), std::string::npos)
            << m_log;
        EXPECT_EQ(m_set.packets, CVbiReadSet{}.packets);
    }

private:
    CVbiFifoData& Reader() { return *manager->GetVbiFifoData(); }

    CSweepCaptureClient m_client;
    CVbiReadSet m_set;
    std::string m_log;
};

// The register map's Edit Indirect Registers: Read, Close, and the
// activation of the register map that the closing brings (auto-update on).
// The action brings one dialog: when the editor's read failed, the map's
// automatic Read All does not go to the chip and report it again.
class RegMapChildCloseSweep : public Qmd6634ToolSweep {
public:
    ~RegMapChildCloseSweep() override
    {
        manager.reset(); // the windows go before the view
        SetRegMapWindowFactory({});
    }
    void SetUp() override
    {
        InstallRegMapWindows(&m_view);
        SetUpDecoder();
        decoder->PokeMemory(0x800210, {0x01, 0x02, 0x03, 0x04});
        manager->SetDeviceFlag(0, 1);
        m_page = dynamic_cast<CRegMapPropPage*>(manager->GetRegMapPage(0));
        ASSERT_NE(m_page, nullptr);
        m_page->UseDeviceManager(manager.get());
        ASSERT_TRUE(m_page->CreateModeless());
        // The QMD6634's button opens the memory editor; the indirect editor
        // is the same device's other window.
        ASSERT_TRUE(m_page->GetIndirectEditor()->CreateModeless());
        m_page->GetIndirectEditor()->TypeText(IDC_IND_OFFSET, "10");
    }
    void Run() override
    {
        CEditIndirectDlg& editor = *m_page->GetIndirectEditor();
        editor.ClickItem(IDC_IND_READ);
        m_readMessages = board.Faults().MessageCount();
        m_readFailed = DialogsInRun(*this) > 0;
        editor.ClickItem(IDC_IND_CLOSE);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(m_page->Window(), &activate);
    }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        const auto& cleanRun = dynamic_cast<const RegMapChildCloseSweep&>(clean);
        ASSERT_GT(MessagesIn(cleanRun.RunEvents()), cleanRun.m_readMessages) << "the clean activation read nothing";
        EXPECT_LE(DialogsInRun(*this), 1) << "a close brought a second dialog";
        if (m_readFailed) {
            EXPECT_EQ(board.Faults().MessageCount(), m_readMessages) << "the activation read a chip that had failed";
        }
    }

private:
    CMainFrame m_frame;
    CLumbraView m_view{m_frame}; // "Auto-Update from Device" on
    CRegMapPropPage* m_page = nullptr;
    int m_readMessages = 0;
    bool m_readFailed = false;
};
