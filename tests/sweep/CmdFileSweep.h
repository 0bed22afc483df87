#pragma once
// Sweep rows of the command-file tools: a WR_MEM download into a decoder's
// patch memory.
#include "cmdfile/CmdFile.h"
#include "device/DeviceManager.h"
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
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
    void Run() override
    {
        if (m_cmd.SendDatasetFromTextList(0))
            m_cmd.RunDataset(0, m_manager.get());
    }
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

private:
    CCmdFile m_cmd;
};
