#pragma once
// The QME1205 video encoder on the simulated module. DEV_ID (0x00) and
// REV_ID (0x01) read fixed ids; STATUS (0x02) is read only: bit 6 S-Video
// connected, bit 5 composite connected (connected by default), bits 4 and 3
// the even and odd field's closed caption sent ("no data pending"), bits
// 2:0 the field sequence, which advances with the module's time at the
// field rate that 0x61 bit 0 selects (1: 60 Hz, 0: 50 Hz). Every other
// sub-address is a plain byte, so a burst over the whole range lands.
#include "platform/Clock.h"
#include "sim/SimRegisterChip.h"

class CSimQme1205 : public CSimRegisterChip {
public:
    static constexpr BYTE kDeviceId = 0x05;
    static constexpr BYTE kRevisionId = 0x02;
    static constexpr BYTE kStatus = 0x02;
    static constexpr BYTE kFieldRateRegister = 0x61;

    explicit CSimQme1205(IClock& clock);

    void SetConnections(bool svideo, bool composite);
    void SetCaptionsSent(bool even, bool odd);
    // The field sequence counts from 0 again, now.
    void RestartFieldSequence();
    int FieldSequence();

private:
    void OnWritten(BYTE sub, BYTE value);
    IClock::time_point::duration FieldPeriod() const;

    IClock& m_clock;
    BYTE m_statusBits = 0x20;
    IClock::time_point m_anchor;
    int m_anchorSequence = 0;
    bool m_sixtyHz = false;
};
