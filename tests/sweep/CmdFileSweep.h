#pragma once
// Sweep rows of the command-file tools: a WR_MEM download into a decoder's
// patch memory, and the decoder's CRC test of a downloaded patch.
#include "cmdfile/CmdFile.h"
#include "cmdfile/PatchCodeCRC.h"
#include "device/DeviceManager.h"
#include "res/CmdFileIds.h"
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "support/FaultSweep.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A QMD6634 as the first video decoder, on its model, with the device
// manager built from that configuration.
class Qmd6634SweepCase : public SweepCase {
protected:
    static constexpr BYTE kDecoder = 0xB8;

    void BuildDecoder()
    {
        test.ClearConfigRows().SetRow(CConfigTable::kVidDec, kFamilyVidDec, 5, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == kFamilyVidDec ? 0 : -1; });
        FollowConfiguration(board, test.config);
        m_manager = std::make_unique<CDeviceManager>(test.config);
    }
    // A patch image whose trailer states its length and signs it, as the
    // lines of a C array file.
    static std::vector<BYTE> PatchImage()
    {
        std::vector<BYTE> image(40);
        for (std::size_t i = 0; i + 4 < image.size(); ++i)
            image[i] = static_cast<BYTE>(i * 37 + 1);
        image[36] = static_cast<BYTE>(image.size() / 2);
        const WORD signature = CCmdFile::PatchCodeSignature(image.data(), static_cast<DWORD>(image.size() - 2));
        image[38] = static_cast<BYTE>(signature);
        image[39] = static_cast<BYTE>(signature >> 8);
        return image;
    }

    std::unique_ptr<CDeviceManager> m_manager;
};

// PROGRAM of a dataset whose WR_MEM downloads a patch into the QMD6634: a
// download that failed at any step leaves no payload to verify.
class WrMemDownloadSweep : public Qmd6634SweepCase {
public:
    void SetUp() override
    {
        BuildDecoder();
        std::ofstream patch(test.Path("PATCH.C"));
        patch << "const unsigned char patch[] = {\n";
        for (BYTE b : PatchImage())
            patch << "0x" << std::hex << static_cast<int>(b) << ",\n";
        patch << "};\n";
        patch.close();
        std::ofstream(test.Path("prog.cmd")) << "BEGIN_DATASET\nWR_MEM,VID_DEC,PATCH.C\nEND_DATASET\n";
        m_cmd.Open(test.Path("prog.cmd"));
        m_cmd.Recount();
    }
    void Run() override { Download(); }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        const auto& cleanRun = dynamic_cast<const WrMemDownloadSweep&>(clean);
        ASSERT_EQ(cleanRun.m_cmd.GetPatchLength(), PatchImage().size());
        if (ReportsInRun() > 0) {
            EXPECT_EQ(m_cmd.GetPatchLength(), 0u) << "a failed download is kept for verification";
        } else {
            EXPECT_EQ(m_cmd.GetPatchLength(), PatchImage().size());
        }
    }

protected:
    void Download()
    {
        if (m_cmd.SendDatasetFromTextList(0))
            m_cmd.RunDataset(0, m_manager.get());
    }

    CCmdFile m_cmd;
};

// Run Test of Verify Patch Code Download, after a first test of the same
// patch has PASSED and a byte of the chip's patch memory has changed since:
// the test either runs and shows the chip's FAILED, or shows nothing at all
// (a test that was not started says so). An earlier outcome is never shown
// as this one's.
class PatchCrcTestSweep : public WrMemDownloadSweep {
public:
    ~PatchCrcTestSweep() override { m_crc.reset(); }

    void SetUp() override
    {
        WrMemDownloadSweep::SetUp();
        Download();
        ASSERT_EQ(m_cmd.GetPatchLength(), PatchImage().size());
        m_crc = std::make_unique<CPatchCodeCRC>();
        m_crc->SetCmdFile(&m_cmd);
        m_crc->UseDeviceManager(m_manager.get());
        ASSERT_TRUE(m_crc->Create());
        Decoder().SetCrcBusyPolls(1);
        m_crc->ClickItem(IDC_CRC_RUN_TEST);
        RunIdle();
        ASSERT_EQ(m_crc->GetDlgItemText(IDC_CRC_TEST_STATUS), "PASSED");
        Decoder().PokeMemory(CPatchCodeCRC::kPatchMemory + 3, {0xEE});
        Decoder().SetCrcBusyPolls(1);
    }
    void Run() override
    {
        m_crc->ClickItem(IDC_CRC_RUN_TEST);
        RunIdle();
    }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        const auto& cleanRun = dynamic_cast<const PatchCrcTestSweep&>(clean);
        ASSERT_EQ(cleanRun.m_crc->GetDlgItemText(IDC_CRC_TEST_STATUS), "FAILED");
        // Nothing runs: the test can be run again, not aborted.
        EXPECT_FALSE(m_crc->HasIdleWork());
        EXPECT_TRUE(m_crc->IsDlgItemEnabled(IDC_CRC_RUN_TEST));
        EXPECT_FALSE(m_crc->IsDlgItemEnabled(IDC_CRC_ABORT_TEST));
        const std::string status = m_crc->GetDlgItemText(IDC_CRC_TEST_STATUS);
        bool notStarted = false;
        for (const auto& shown : ShownInRun())
            notStarted = notStarted || shown.text == "The patch code CRC test could not be started.";
        if (status.empty()) {
            EXPECT_GT(ReportsInRun(), 0) << "no outcome, and nothing said why";
        } else {
            EXPECT_EQ(status, "FAILED");
            EXPECT_FALSE(notStarted);
        }
        // The chip's own count of the tests it started: a test that did not
        // start shows no outcome, and one that did is not said to have failed
        // to start.
        if (Decoder().CrcTestsStarted() == 1)
            EXPECT_EQ(status, "");
        else
            EXPECT_FALSE(notStarted);
    }

private:
    CSimDecoder& Decoder() { return dynamic_cast<CSimDecoder&>(*board.SlaveAt(kDecoder)); }
    void RunIdle()
    {
        for (int steps = 0; m_crc->HasIdleWork() && steps < 100; ++steps)
            m_crc->RunIdleStep();
    }

    std::unique_ptr<CPatchCodeCRC> m_crc;
};
