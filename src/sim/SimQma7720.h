#pragma once
// The QMA7720 graphics digitiser on the simulated module: registers 0x00 to
// 0x31 with their reset values and write masks, the read-only revision
// (0x00), sync detect status (0x14) and phase status (0x17, 0x18). A source
// with active-low HSYNC and VSYNC and sync on green is wired to the board's
// first input (input mux select 1 = 0x00): chosen there, the chip detects
// HSYNC, VSYNC and SOG; on any other input it detects none. The phase
// status reports the phase that 0x04 selects.
#include "sim/SimRegisterChip.h"

class CSimQma7720 : public CSimRegisterChip {
public:
    static constexpr BYTE kRevision = 0x00;
    static constexpr BYTE kSyncStatus = 0x14;
    static constexpr BYTE kPhaseStatus1 = 0x17;
    static constexpr BYTE kPhaseStatus2 = 0x18;

    CSimQma7720();

    // The sync detect status the chip reports for its registers now.
    BYTE SyncStatus() const;

    BYTE OnRead() override;
};
