#pragma once
// What a decoder's VBI data processor slices from the broadcast at its
// input, field by field: a schedule of lines (teletext IDL format A, packet
// 8/30 formats 1 and 2, page rows, VPS, closed captions, WSS, VITC), each
// turned into a FIFO record by CSimVbiRecord.
//
// A slicer model spoils records at a rate that grows with the distance of
// the slice level and the VDP offset from a known optimum (error-free
// there); a seeded generator decides which records and which bit, so a
// stream repeats exactly. Faults on demand spoil the next records on
// purpose: bit flips, a bad preamble, a continuity gap, a wrong length, an
// overflow (a burst of records the FIFO cannot hold) and a late payload
// (the header in one field, its payload in the next).
//
// All members may be called from any thread; the source has its own lock.
#include "sim/SimVbiRecord.h"

#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

enum class CSimVbiService { IdlA, Format1, Format2, Vps, Cc, Wss, Vitc, TeletextRow };

// One line of the schedule: sliced in every `every`-th field from field
// `phase` on (counting fields from 0), in field 1, field 2 or both (0).
struct CSimVbiLine {
    CSimVbiService service;
    int every = 1;
    int phase = 0;
    int field = 0;
};

enum class CSimVbiFault { BitFlip, BadPreamble, ContinuityGap, WrongLength, Overflow, LatePayload };

class CSimVbiSource {
public:
    // The chip's data type code of each service (the QMD6634's by default:
    // teletext 5, VPS 4, and codes outside both for the others).
    struct CTypeCodes {
        BYTE teletext = 5, vps = 4, cc = 1, wss = 2, vitc = 3;
    };
    static constexpr int kOptimumSlice = 20;
    static constexpr int kOptimumOffset = 140;
    // A burst that no 510-byte FIFO holds.
    static constexpr int kOverflowBurst = 12;

    explicit CSimVbiSource(std::uint32_t seed = 1);

    // The broadcast every configured decoder model carries: an IDL-A line
    // and a page row in every field, the 8/30 packets and VPS every tenth.
    static std::vector<CSimVbiLine> DefaultSchedule();
    void SetSchedule(std::vector<CSimVbiLine> schedule);
    void SetFrameCode(bool on);
    void SetTypeCodes(const CTypeCodes& codes);
    void SetNetwork(WORD ni, const CSimVbiRecord::CLabel& pdc, const CSimVbiRecord::CLabel& vps);

    // Slicer model: the chance that a record comes out spoiled.
    void SetOptimum(int sliceLevel, int vdpOffset);
    double ErrorRate(int sliceLevel, int vdpOffset) const;

    // The next `count` records (teletext or VPS) get the fault; a
    // continuity gap skips `gap` indexes.
    void Inject(CSimVbiFault fault, int count = 1, int gap = 30);

    // The records of the next field (1 or 2) in the order they enter the
    // FIFO; a late payload's bytes come first in the field after.
    std::vector<std::vector<BYTE>> NextField(int field, int sliceLevel, int vdpOffset);
    long FieldsMade() const;
    long RecordsMade() const;

private:
    std::vector<BYTE> MakeRecord(CSimVbiService service, int field);
    bool TakeFault(CSimVbiFault fault);
    void Spoil(std::vector<BYTE>& record, bool teletext);

    mutable std::mutex m_mutex;
    std::mt19937 m_random;
    std::vector<CSimVbiLine> m_schedule;
    bool m_frameCode = true;
    CTypeCodes m_codes;
    WORD m_ni = 0x4101;
    CSimVbiRecord::CLabel m_pdc;
    CSimVbiRecord::CLabel m_vps;
    int m_optimumSlice = kOptimumSlice;
    int m_optimumOffset = kOptimumOffset;
    double m_rate = 0.0;
    int m_faults[6] = {};
    int m_gap = 0;
    BYTE m_continuity = 0;
    int m_row = 1;
    int m_frames = 0;
    std::vector<BYTE> m_latePayload;
    long m_field = 0;
    long m_records = 0;
};
