// The simulated QMA7720: reset values and write masks, read-only registers,
// sync detect status following the input mux and sync control, phase status
// following the phase select; and the board carrying it beside a decoder.
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
#include "sim/SimDecoder.h"
#include "sim/SimQma7720.h"
#include "support/BusFixture.h"

#include <gtest/gtest.h>

namespace {

class SimQma7720Test : public BusTest {
protected:
    SimQma7720Test() { board.Attach(0xBA, chip); }
    BYTE Read(BYTE sub)
    {
        BYTE value = 0;
        bus.ReadReg(0xBA, sub, &value, true, false);
        return value;
    }
    std::shared_ptr<CSimQma7720> chip = std::make_shared<CSimQma7720>();
};

} // namespace

TEST_F(SimQma7720Test, ResetValuesMasksAndReadOnlyRegisters)
{
    BYTE regs[0x32] = {};
    bus.ReadBlock(0xBA, 0x00, regs, sizeof regs, true, true, true, false);
    const BYTE expected[0x32] = {
        0x00, 0x69, 0xD0, 0x48, 0x80, 0x80, 0x80, 0x20, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40, 0x4E, 0xB8,
        0x20, 0x00, 0x00, 0x92, 0x00, 0x00, 0x10, 0x80, 0x00, 0x00, 0x55, 0x05, 0x00, 0x20, 0x20, 0x20, 0x09,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (int sub = 0; sub < 0x32; ++sub)
        EXPECT_EQ(regs[sub], expected[sub]) << sub;

    const struct {
        BYTE sub, written, readBack;
    } writes[] = {
        {0x02, 0xFF, 0xF0}, // low nibble not writable
        {0x1A, 0xFF, 0x05},
        {0x00, 0x12, 0x00}, // revision: read-only
        {0x16, 0xA5, 0xA5},
        {0x40, 0x77, 0x00}, // no register there
    };
    for (const auto& w : writes) {
        bus.WriteReg(0xBA, w.sub, w.written, true);
        EXPECT_EQ(Read(w.sub), w.readBack) << static_cast<int>(w.sub);
    }
}

TEST_F(SimQma7720Test, SyncStatusFollowsTheInputAndTheSyncControl)
{
    const struct {
        BYTE mux1, mux2, syncControl, status;
    } rows[] = {
        {0x00, 0x00, 0x40, 0x92}, // the first input: HSYNC, VSYNC and SOG active
        {0x00, 0x05, 0x40, 0x92},
        {0x55, 0x00, 0x40, 0x00}, // any other input: nothing
        {0xAA, 0x05, 0x00, 0x00},
        {0x00, 0x00, 0x18, 0xD2}, // HSYNC from SOG, overridden
        {0x00, 0x00, 0x08, 0x92}, // not overridden: from HSYNC
        {0x00, 0x00, 0x03, 0x9A}, // VSYNC from the sync separator, overridden
    };
    for (const auto& r : rows) {
        bus.WriteReg(0xBA, 0x19, r.mux1, true);
        bus.WriteReg(0xBA, 0x1A, r.mux2, true);
        bus.WriteReg(0xBA, 0x0E, r.syncControl, true);
        EXPECT_EQ(Read(0x14), r.status) << static_cast<int>(r.mux1) << " " << static_cast<int>(r.syncControl);
    }
    bus.WriteReg(0xBA, 0x14, 0x00, true);
    EXPECT_EQ(Read(0x14), 0x9A); // read-only
}

TEST_F(SimQma7720Test, PhaseStatusFollowsThePhaseSelect)
{
    bus.WriteReg(0xBA, 0x04, 0x4F, true);
    EXPECT_EQ(Read(0x04), 0x48);
    EXPECT_EQ(Read(0x17), 9);
    EXPECT_EQ(Read(0x18), 0x48);
    Events();
}

TEST_F(SimQma7720Test, TheBoardCarriesItBesideADecoder)
{
    CConfigTable config;
    config.SetRow(CConfigTable::kVidDec, CConfigTable::kVidDec, 5, 0xB8);      // QMD6634
    config.SetRow(CConfigTable::kQma7720, CConfigTable::kQma7720, 1, 0xBA);    // QMA7720
    FollowConfiguration(board, config);
    EXPECT_EQ(board.Addresses(), (std::vector<BYTE>{0x86, 0xB8, 0xBA, 0xC6, 0xFC}));
    EXPECT_NE(std::dynamic_pointer_cast<CSimDecoder>(board.SlaveAt(0xB8)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CSimQma7720>(board.SlaveAt(0xBA)), nullptr);
    EXPECT_EQ(Read(0x01), 0x69);

    // The other way round: the digitiser's model is at the decoder's usual address.
    config.SetRow(CConfigTable::kVidDec, 0, 0, 0);
    config.SetRow(CConfigTable::kQma7720, CConfigTable::kQma7720, 1, 0xB8);
    FollowConfiguration(board, config);
    EXPECT_NE(std::dynamic_pointer_cast<CSimQma7720>(board.SlaveAt(0xB8)), nullptr);
    Events();
}
