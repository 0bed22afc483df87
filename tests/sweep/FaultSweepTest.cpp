// Every tool's main path on the simulated module, run once for every bus
// message of a clean run with a fault at that message: nothing the chip did
// not send or take is written, shown, counted, logged or left on disk, and
// each failure reaches the user once. One table of (tool, path) rows; the
// rows' cases live in the headers beside this file, one per area.
#include "support/FaultSweep.h"

#include "sweep/DatasetSweep.h"
// pages
#include "sweep/PagesSweep.h"
// families
#include "sweep/FamiliesSweep.h"
// tools
#include "sweep/ToolsSweep.h"
// polling
#include "sweep/PollingSweep.h"
// command files
#include "sweep/CmdFileSweep.h"
#include "sweep/I2CTestSweep.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const SweepRow kSweepRows[] = {
    // datasets
    MakeSweepRow<ProgramDatasetSweep>("System Initialization", "PROGRAM a dataset of single and block writes"),
    MakeSweepRow<ProgramTestRecordSweep>("System Initialization", "PROGRAM a write, a TEST record's read, a write"),
    // pages
    MakeSweepRow<ComponentGainDragSweep>("QMD6634 Component Gain page", "greyed after a refused Read All; Read All, then a drag of Y to 61"),
    MakeSweepRow<OutputFormatApplySweep>("QMD6634 Output Control page", "greyed after a refused Read All; Read All, format entry 2 and Apply"),
    MakeSweepRow<ComponentChoiceAfterRefusedOpeningSweep>("QMD6634 Component Gain page",
                                                          "greyed after refused opening reads; Read All, 0 typed into Y and Apply"),
    MakeSweepRow<Qmd2281InterruptToggleSweep>("QMD2281 Macrovision page", "the interrupt toggle"),
    MakeSweepRow<Qmd2281ReadAllSweep>("QMD2281 Macrovision page", "Read All"),

    // families
    MakeSweepRow<QMD8804CaptureOffSweep>("QMD8804 VBI capture", "switch off: restore the saved line modes"),
    MakeSweepRow<FamilySheetOpenSweep<kQma7720Status>>("QMA7720 sheet", "opened, then its Status page"),
    MakeSweepRow<FamilySheetOpenSweep<kQmv9902Input, Qmv9902CountingTiming>>("QMV9902 sheet", "opened on its Input Controls page"),
    MakeSweepRow<FamilySheetOpenSweep<kQme1205Status>>("QME1205 sheet", "opened, then its Status page"),

    // tools
    MakeSweepRow<MemoryEditorSweep>("Memory Editor", "Read All, then Apply"),
    MakeSweepRow<IndirectEditorSweep>("Indirect Editor", "Read"),
    MakeSweepRow<RegMapChildCloseSweep>("Register map", "Edit Indirect Registers: Read, Close, the map activated"),
    MakeSweepRow<DumpCRamSweep>("Read VBI FIFO", "Dump C-RAM"),
    MakeSweepRow<ReadFifoStartSweep>("Read VBI FIFO", "Start"),
    MakeSweepRow<ReadFifoUploadSweep>("Read VBI FIFO", "an upload step of a full FIFO"),
    MakeSweepRow<TunerChannelSweep>("TV Tuner", "Ch -"),
    MakeSweepRow<TunerScanSweep>("TV Tuner", "the end of a scan and the tuning after it, channel 98 current before"),
    MakeSweepRow<VbiReaderSweep>("VBI reader", "records"),
    MakeSweepRow<OverflowResetSweep>("VBI reader", "two calls over an overflowing FIFO"),
    MakeSweepRow<VbiResetWriteSweep>("VBI reader", "a dataset's write over the FIFO reset register, a VPS header waiting"),

    // polling
    MakeSweepRow<PollingPassSweep>("Real-time polling", "a pass applying the encoder's dataset"),
    MakeSweepRow<PollingWorkerPassSweep>("Real-time polling", "a worker pass of both jobs on a QMD6634"),
    MakeSweepRow<SlicerSweepStepSweep>("Live capture", "Run: the first slicer setting and the capture start"),
    MakeSweepRow<RegMapReadAllSweep>("Register map", "Read All"),
    MakeSweepRow<RegMapWriteSweep>("Register map", "Write, loop count 3"),

    // command files
    MakeSweepRow<ContinuousTestPassSweep>("Run Continuous I2C Test", "one pass over four registers, one at a time"),
    MakeSweepRow<ContinuousTestRunSweep>("Run Continuous I2C Test", "a run of three passes, from Go to its end"),
    MakeSweepRow<WrMemDownloadSweep>("System Initialization", "PROGRAM a WR_MEM download into the patch memory"),
    MakeSweepRow<PatchCrcTestSweep>("Verify Patch Code Download", "Run Test after a change in the patch memory"),

};

// The rule on bits itself, on traces: a write is founded bit by bit on what
// the chip sent or took in that run, or on what the clean run wrote there.
TEST(FaultSweepRule, AWriteIsFoundedOnlyOnBytesReadTakenOrChosen)
{
    const std::string clean = "S B8a 10a Sr B9a 86a 19a B2n P S B8a 11a 3Da P";
    struct Case {
        const char* faulted;
        std::vector<std::string> unfounded;
    };
    const Case cases[] = {
        // The chosen byte alone, after the read that founded the others.
        {"S B8a 10a Sr B9a 86a 19a B2n P S B8a 11a 3Da P", {}},
        // Reads refused: zeros in registers nobody read.
        {"S B8a 10a Sr B9n P S B8a 10a 00a 3Da 00a P",
         {"dev 0xB8 reg 0x10: wrote 0x00 (bits 0xFF neither read nor chosen)",
          "dev 0xB8 reg 0x12: wrote 0x00 (bits 0xFF neither read nor chosen)"}},
        // Read whole, then written back with what was read.
        {"S B8a 10a Sr B9a 86a 19a B2n P S B8a 10a 86a 3Da B2a P", {}},
        // A byte the chip refused is offered all the same: it counts.
        {"S B8a 12a 01n P", {"dev 0xB8 reg 0x12: wrote 0x01 (bits 0xFF neither read nor chosen)"}},
        // Bits that some chosen byte has founded are founded.
        {"S B8a 11a 3Fa P", {"dev 0xB8 reg 0x11: wrote 0x3F (bits 0x02 neither read nor chosen)"}},
        // A byte the chip took founds a later write of it.
        {"S B8a 11a 3Da P S B8a 11a 3Da P", {}},
        // The sub-address pointer survives STOP.
        {"S B8a 20a P S B9a 44a P S B8a 20a 44a P", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faulted);
        EXPECT_EQ(UnfoundedWrites(clean, c.faulted, {}), c.unfounded);
    }
    EXPECT_TRUE(UnfoundedWrites(clean, "S B8a 12a 01a P", [](BYTE, int reg, BYTE) { return reg == 0x12; }).empty());
}

TEST(FaultSweepRule, EveryMessageOfTheCleanRunGetsTheFaultsItsBytesAllow)
{
    const auto faults = SweepFaultsFor("S B8a 10a Sr B9a 86a 19n P S B8a 11a 3Da 00a P S 88n P");
    std::vector<std::string> described;
    for (const SweepFault& fault : faults)
        described.push_back(fault.Describe());
    EXPECT_EQ(described, (std::vector<std::string>{
                             "NACK on the address of message 0",
                             "NACK on the sub-address of message 0",
                             "NACK on the address of message 1",
                             "clock held past its time-out in the read of message 1",
                             "NACK on the address of message 2",
                             "NACK on the sub-address of message 2",
                             "NACK on data byte 0 of message 2",
                             "NACK on data byte 1 of message 2",
                             "NACK on the address of message 3",
                         }));
}

// A step repeated over many items is swept at its first two items and its
// last; what differs from its neighbours is swept whole.
TEST(FaultSweepRule, ARepeatedStepIsSweptAtItsFirstTwoItemsAndItsLast)
{
    // One register read: the sub-address written, then the byte read.
    const auto read = [](int sub, int value) {
        char text[48];
        std::snprintf(text, sizeof text, "S B8a %02Xa P S B9a %02Xn P ", sub, value);
        return std::string(text);
    };
    std::string fiveReadsOfOneRegister;
    for (int i = 0; i < 5; ++i)
        fiveReadsOfOneRegister += read(0xE0, 0x10 + i);
    const std::string fourRegisters = read(0x10, 1) + read(0x11, 1) + read(0x12, 1) + read(0x13, 1);
    const struct {
        const char* name;
        std::string events;
        bool registerWalks;
        std::vector<bool> swept;
    } cases[] = {
        {"five reads of one register", fiveReadsOfOneRegister, false,
         {true, true, true, true, false, false, false, false, true, true}},
        {"three are too few", read(0xE0, 1) + read(0xE0, 2) + read(0xE0, 3), true, std::vector<bool>(6, true)},
        {"other registers differ", fourRegisters, false, std::vector<bool>(8, true)},
        {"a walk over registers is one step", fourRegisters, true,
         {true, true, true, true, false, false, true, true}},
        {"a write of data is not a register pointer",
         "S B8a 10a 01a P S B8a 11a 01a P S B8a 12a 01a P S B8a 13a 01a P", true, std::vector<bool>(4, true)},
        {"a write before and after", "S B8a 01a 02a P " + fiveReadsOfOneRegister + "S B8a 01a 03a P", false,
         {true, true, true, true, true, false, false, false, false, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SampleRepeats(c.events, c.registerWalks), c.swept);
    }
}

class FaultSweep : public ::testing::TestWithParam<SweepRow> {};

TEST_P(FaultSweep, NothingUnknownIsWrittenShownCountedOrLogged)
{
    RunFaultSweep(GetParam());
}

std::string RowName(const ::testing::TestParamInfo<SweepRow>& info)
{
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.tool; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Tools, FaultSweep, ::testing::ValuesIn(kSweepRows), RowName);

} // namespace
