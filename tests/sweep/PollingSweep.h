#pragma once
// Sweep rows of real-time polling (a job and a worker pass), live capture and the register-map window.
#include "device/DeviceFixture.h"
#include "regedit/RegMapPropPage.h"
#include "res/RegEditIds.h"
#include "res/VbiIds.h"
#include "sim/SimDecoder.h"
#include "sim/SimQme1205.h"
#include "sim/SimQmd6634.h"
#include "support/FaultSweep.h"
#include "vbi/MyWinThread.h"
#include "vbi/PollerFixture.h"
#include "vbi/VbiCaptureDlg.h"

#include <QApplication>
#include <QDir>
#include <QTreeWidget>

// The polling pass that applies the encoder settings of a new standard: the
// QME1205's built-in dataset. A dataset the encoder did not take whole is
// not applied, and the next pass, the fault gone, leaves the encoder as the
// clean pass did. (The line-count job's read of 0x7D is left out: a clock
// held after the last byte of a read is not seen by the bus, so the sweep
// would take that fault for one nobody was told of.)
class PollingPassSweep : public SweepCase {
public:
    void SetUp() override
    {
        test.ClearConfigRows().SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, 3, kEncoderAddress);
        m_encoder = std::make_shared<CSimQme1205>(test.clock);
        board.Attach(kEncoderAddress, m_encoder);
        m_manager = std::make_unique<CPollManager>(test.config); // the QME1205 in slot 0
        m_manager->Place<CPollDecoder>(1, kFamilyVidDec, 5, m_log);
        test.config.SetFamilySlotLookup([this](int familyCode) {
            DWORD slot = 0;
            return m_manager->FindFamily(static_cast<DWORD>(familyCode), &slot) ? static_cast<int>(slot) : -1;
        });
        m_dialog = std::make_unique<CRealTimePollingDlg>(m_manager.get());
        Poller().SetPollingDlg(m_dialog.get());
    }
    ~PollingPassSweep() override { test.config.SetFamilySlotLookup({}); }
    void Run() override { Pass(); }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        EXPECT_EQ(Poller().IsStandardApplied(), ReportsInRun() == 0);
        board.Faults().Clear();
        Pass();
        EXPECT_TRUE(Poller().IsStandardApplied());
        const auto& first = dynamic_cast<const PollingPassSweep&>(clean);
        for (int reg = 0; reg < 256; ++reg)
            EXPECT_EQ(m_encoder->GetRegister(static_cast<BYTE>(reg)), first.m_encoder->GetRegister(static_cast<BYTE>(reg)))
                << "register 0x" << std::hex << reg << " after the next pass";
    }

private:
    CDatasetPoller& Poller() { return *m_manager->GetVbiFifoData(); }
    void Pass()
    {
        const DWORD job1[] = {1};
        Poller().PollVideoStandard(job1, 1);
    }

    CPollLog m_log;
    std::shared_ptr<CSimQme1205> m_encoder;
    std::unique_ptr<CPollManager> m_manager;
    std::unique_ptr<CRealTimePollingDlg> m_dialog;
};

// One pass of the polling worker over its jobs on a QMD6634 locked to a PAL
// source and a QME1205: job 1 reads the lock, the standard and the output
// format and applies the encoder's dataset, job 2 reads the lock and the
// line count and writes it to the encoder. Every failure of the pass is one
// report and holds polling; after a clock time-out the pass sends nothing
// more. The next pass, the fault gone, leaves the encoder as the clean one.
class PollingWorkerPassSweep : public SweepCase {
public:
    void SetUp() override
    {
        test.ClearConfigRows().SetRow(2, kFamilyVidDec, 5, kDecoder);
        test.config.SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, 3, kEncoderAddress);
        m_decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        m_decoder->SetSignal({.standard = 2, .lines = 625, .locked = true, .standardFlag = true});
        m_decoder->Poke(0x0D, 0x02);
        board.Attach(kDecoder, m_decoder);
        m_encoder = std::make_shared<CSimQme1205>(test.clock);
        board.Attach(kEncoderAddress, m_encoder);
        m_manager = std::make_unique<CDeviceManager>(test.config);
        test.config.SetFamilySlotLookup([this](int familyCode) {
            DWORD slot = 0;
            return m_manager->FindFamily(static_cast<DWORD>(familyCode), &slot) ? static_cast<int>(slot) : -1;
        });
        m_dialog = std::make_unique<CRealTimePollingDlg>(m_manager.get());
        Poller().SetPollingDlg(m_dialog.get());
        m_dialog->EnablePolling(1, true);
        m_dialog->EnablePolling(2, true);
        ASSERT_TRUE(m_manager->FindFamily(kFamilyVidDec, &m_jobs[0].slotList[0]));
        m_jobs[0].type = 1;
        m_jobs[0].slotCount = 1;
        m_jobs[1] = m_jobs[0];
        m_jobs[1].type = 2;
        m_jobs[1].slotCount = 2;
        ASSERT_TRUE(m_manager->FindFamily(kFamilyVidEnc, &m_jobs[1].slotList[1]));
    }
    ~PollingWorkerPassSweep() override { test.config.SetFamilySlotLookup({}); }
    void Run() override { m_end = Pass(); }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        const auto& first = dynamic_cast<const PollingWorkerPassSweep&>(clean);
        ASSERT_EQ(first.m_end, CMyWinThread::PassEnd::Done);
        EXPECT_EQ(m_end, ReportsInRun() == 0 ? CMyWinThread::PassEnd::Done : CMyWinThread::PassEnd::Held);
        if (m_end == CMyWinThread::PassEnd::Done) {
            EXPECT_TRUE(Poller().IsStandardApplied());
            EXPECT_TRUE(Poller().IsLineCountApplied());
        }
        board.Faults().Clear();
        board.SetAccessCost(std::chrono::milliseconds(0));
        test.clock.Advance(CI2CBus::kClockStretchTimeout); // a held clock is let go
        EXPECT_EQ(Pass(), CMyWinThread::PassEnd::Done);
        EXPECT_TRUE(Poller().IsStandardApplied());
        EXPECT_TRUE(Poller().IsLineCountApplied());
        EXPECT_EQ(Poller().GetOutputLineCount(), 625);
        for (int reg = 0; reg < 256; ++reg)
            EXPECT_EQ(m_encoder->GetRegister(static_cast<BYTE>(reg)), first.m_encoder->GetRegister(static_cast<BYTE>(reg)))
                << "register 0x" << std::hex << reg << " after the next pass";
    }

private:
    static constexpr BYTE kDecoder = 0xB8;
    CDatasetPoller& Poller() { return *m_manager->GetVbiFifoData(); }
    CMyWinThread::PassEnd Pass()
    {
        return CMyWinThread::RunPass(m_jobs, [this](DWORD type, const DWORD* slotList, DWORD count) {
            m_manager->RunPollJobs(type, slotList, count);
        });
    }

    std::shared_ptr<CSimDecoder> m_decoder;
    std::shared_ptr<CSimQme1205> m_encoder;
    std::unique_ptr<CDeviceManager> m_manager;
    std::unique_ptr<CRealTimePollingDlg> m_dialog;
    CMyWinThread::CJobBlock m_jobs{};
    CMyWinThread::PassEnd m_end = CMyWinThread::PassEnd::Failed;
};

// Run in the live-capture window: the first slicer setting (slice level
// through the host port, VDP offset, VDP gain), then the capture start. A
// setting the decoder did not take starts no sweep and is named; a start
// that failed stops the capture and says so. Nothing is logged either way.
class SlicerSweepStepSweep : public SweepCase {
public:
    void SetUp() override
    {
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(test.dir.path());
        test.ClearConfigRows().SetRow(2, kFamilyVidDec, 5, kDecoder);
        board.Attach(kDecoder, std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock));
        m_manager = std::make_unique<CDeviceManager>(test.config);
        m_dialog = std::make_unique<CVbiCaptureDlg>(m_manager.get());
        m_dialog->CreateModeless();
        m_dialog->SetDlgItemText(IDC_CAP_OFFSET_MIN, "136");
        m_dialog->SetDlgItemText(IDC_CAP_OFFSET_MAX, "137");
    }
    ~SlicerSweepStepSweep() override
    {
        m_dialog.reset();
        if (!m_previousDir.isEmpty())
            QDir::setCurrent(m_previousDir);
    }
    void Run() override { m_dialog->ClickItem(IDC_CAP_RUN); }
    void Check(const SweepCase&, const SweepFault&) override
    {
        if (ReportsInRun() == 0) {
            EXPECT_TRUE(m_dialog->IsSweeping());
            return;
        }
        EXPECT_FALSE(m_dialog->IsSweeping());
        EXPECT_FALSE(m_dialog->IsCaptureActive() && !m_dialog->IsStopRequested());
        const auto shown = ShownInRun();
        // Said in the report of the refused setting, not after it.
        const bool named = shown.size() == 1
                           && shown.back().text.find("\n\nThe sweep has ended: Slice Level 20, VDP Offset 136 could not be set.")
                                  != std::string::npos;
        const bool held = m_dialog->GetDlgItemText(IDC_CAP_MESSAGES) == CVbiCaptureDlg::kHeldText;
        EXPECT_TRUE(named != held) << shown.back().text;
        EXPECT_EQ(ReadWholeFile(test.Path(CVbiCaptureDlg::kSweepLogName)), "");
    }

private:
    static constexpr BYTE kDecoder = 0xB8;
    std::unique_ptr<CDeviceManager> m_manager;
    std::unique_ptr<CVbiCaptureDlg> m_dialog;
    QString m_previousDir;
};

// The register-map window's Read All and looped Write: a failure is
// reported once, the other passes still run, and a row shows only a byte
// the chip sent or took. (Read All runs one pass: a clock held in a later
// pass's read is not seen by the bus, see above.)
class RegMapLoopSweep : public SweepCase {
public:
    explicit RegMapLoopSweep(bool write) : m_write(write) {}
    void SetUp() override
    {
        InstallRegMapWindows(nullptr);
        m_chip = board.AddRegisterChip(kChip);
        for (BYTE sub = 0; sub < 4; ++sub)
            m_chip->SetRegister(sub, static_cast<BYTE>(0xA0 + sub));
        m_chip->SetRegister(0x10, 0xB0);
        m_device = BuildDevice<CTestDevice>(kFamilyPrototype, kChip, [](CTestDevice& d) {
            d.Define(0x00, 0x03, kRegReadable | kRegWritable);
            d.Define(0x10, 0x10, kRegReadable);
        });
        m_page = dynamic_cast<CRegMapPropPage*>(m_device->GetRegMapPage());
        m_page->CreateModeless();
        m_page->TypeText(IDC_REGMAP_LOOP_COUNT, m_write ? "3" : "1");
        if (m_write) {
            m_page->TypeText(IDC_REGMAP_ADDRESS, "02");
            m_page->TypeText(IDC_REGMAP_DATA, "5A");
        }
    }
    ~RegMapLoopSweep() override
    {
        m_device.reset();
        SetRegMapWindowFactory({});
    }
    void Run() override
    {
        // The windows the command opens: a one-pass Read All has no pass
        // left to stop, so no progress window flashes up for it.
        CWindowsShown shown;
        m_page->ClickItem(m_write ? IDC_REGMAP_WRITE : IDC_READ_ALL);
        m_windowsShown = shown.Count();
    }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        if (!m_write) {
            EXPECT_EQ(m_windowsShown, 0);
        }
        // Every pass reads or writes the same bytes: a row shows what the
        // clean run showed, or nothing when no pass brought its byte.
        const auto& first = dynamic_cast<const RegMapLoopSweep&>(clean);
        const std::vector<std::string> rows = DataColumn();
        const std::vector<std::string> cleanRows = first.DataColumn();
        ASSERT_EQ(rows.size(), cleanRows.size());
        for (std::size_t row = 0; row < rows.size(); ++row)
            EXPECT_TRUE(rows[row] == cleanRows[row] || rows[row] == "-") << "row " << row << ": " << rows[row];
    }
    std::vector<std::string> DataColumn() const
    {
        auto* list = qobject_cast<QTreeWidget*>(m_page->GetDlgItem(IDC_REGMAP_LIST));
        std::vector<std::string> rows;
        for (int row = 0; list && row < list->topLevelItemCount(); ++row)
            rows.push_back(list->topLevelItem(row)->text(1).toStdString());
        return rows;
    }

private:
    // Counts the windows shown while it lives.
    class CWindowsShown : public QObject {
    public:
        CWindowsShown() { qApp->installEventFilter(this); }
        ~CWindowsShown() override { qApp->removeEventFilter(this); }
        int Count() const { return m_count; }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                ++m_count;
            return false;
        }

    private:
        int m_count = 0;
    };

    static constexpr BYTE kChip = 0x88;
    bool m_write;
    int m_windowsShown = 0;
    std::shared_ptr<CSimRegisterChip> m_chip;
    std::unique_ptr<CTestDevice> m_device;
    CRegMapPropPage* m_page = nullptr;
};

class RegMapReadAllSweep : public RegMapLoopSweep {
public:
    RegMapReadAllSweep() : RegMapLoopSweep(false) {}
};

class RegMapWriteSweep : public RegMapLoopSweep {
public:
    RegMapWriteSweep() : RegMapLoopSweep(true) {}
};
