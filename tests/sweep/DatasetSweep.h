#pragma once
// Sweep rows of programming a dataset from a command file.
#include "cmdfile/CmdFile.h"
#include "sim/SimRegisterChip.h"
#include "support/FaultSweep.h"

#include <fstream>

// A dataset of single and block writes to a decoder row, programmed from
// the loaded command file.
class ProgramDatasetSweep : public SweepCase {
public:
    void SetUp() override
    {
        test.ClearConfigRows();
        test.config.SetRow(kDecoderRow, 2, 1, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        m_chip = board.AddRegisterChip(kDecoder);
        m_chip->SetRegister(0x21, 0x5A);
        std::ofstream(test.Path("prog.cmd")) << "BEGIN_DATASET\nWR_REG,VID_DEC,1,0x10,0x01\n"
                                                "WR_REG,VID_DEC,3,0x20,0x33,0x44,0x55\nEND_DATASET\n";
        m_cmd.Open(test.Path("prog.cmd"));
        m_cmd.Recount();
    }
    void Run() override
    {
        if (m_cmd.SendDatasetFromTextList(0))
            m_cmd.RunDataset(0);
    }
    // The run goes on after a failed record: every record is a step of its
    // own.
    int MaxReports() const override { return 1; }

private:
    static constexpr BYTE kDecoder = 0x88;
    static constexpr int kDecoderRow = 2;
    std::shared_ptr<CSimRegisterChip> m_chip;
    CCmdFile m_cmd;
};
