#pragma once
// Sweep rows of programming a dataset from a command file.
#include "cmdfile/CmdFile.h"
#include "sim/SimRegisterChip.h"
#include "support/FaultSweep.h"
#include "sweep/DialogCount.h"

#include <cstdlib>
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

// PROGRAM of a dataset whose TEST record reads a register between two
// writes: one dialog for the click (the stuck-clock notice for a held
// clock), and a clock held in the TEST's read ends the run there.
class ProgramTestRecordSweep : public SweepCase {
public:
    void SetUp() override
    {
        setenv("VISUAL", "true", 1); // the report opens in an editor that does nothing
        test.ClearConfigRows();
        test.config.SetRow(kDecoderRow, 2, 1, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        m_chip = board.AddRegisterChip(kDecoder);
        m_chip->SetRegister(0x70, 0x05);
        std::ofstream(test.Path("prog.cmd"))
            << "BEGIN_DATASET\nWR_REG,VID_DEC,1,0x10,0x01\n"
               "TEST,VID_DEC,0x30105,44,0,0x70,0x05,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
               "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
               "WR_REG,VID_DEC,3,0x20,0x33,0x44,0x55\nEND_DATASET\n";
        m_cmd.Open(test.Path("prog.cmd"));
        m_cmd.Recount();
    }
    void Run() override
    {
        if (m_cmd.SendDatasetFromTextList(0))
            m_cmd.RunDataset(0);
    }
    void Check(const SweepCase&, const SweepFault& fault) override
    {
        EXPECT_LE(DialogsInRun(*this), 1) << "one PROGRAM, one dialog";
        if (fault.kind == SimMessageFault::HoldClock && board.Faults().MessageFaultStruck()) {
            EXPECT_EQ(MessagesIn(RunEvents()), fault.message + 1) << "the run went on after the time-out\n  bus: "
                                                                  << RunEvents();
        }
    }

private:
    static constexpr BYTE kDecoder = 0x88;
    static constexpr int kDecoderRow = 2;
    std::shared_ptr<CSimRegisterChip> m_chip;
    CCmdFile m_cmd;
};
