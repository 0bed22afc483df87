/*
 * Produces the FIFO records of one broadcast field per call, from a schedule of lines and a seeded
 * generator. NextField picks the lines that are due, has MakeRecord build each, then spoils
 * teletext and VPS records by the slicer's error rate or by faults queued with Inject. Continuity
 * index, page row, time code and a late payload carry over between calls, so the output depends on
 * call order. One mutex guards this state, and the private helpers rely on their caller holding
 * it.
 */
#include "sim/SimVbiSource.h"

#include <algorithm>

namespace {

// Spoiled records: the chance grows with the square of the distance from
// the optimum, up to this much.
constexpr double kRatePerStep = 0.01;
constexpr double kWorstRate = 0.3;
constexpr int kPacketStart = 9; // with the framing code

} // namespace

CSimVbiSource::CSimVbiSource(std::uint32_t seed) : m_random(seed), m_schedule(DefaultSchedule())
{
    m_pdc = {.lci = 0, .luf = 0, .prf = 0, .pcs = 1, .mi = 1, .day = 17, .month = 9, .hour = 20, .minute = 15,
             .cni = 0x24C1, .programmeType = 0x43};
    m_vps = {.day = 17, .month = 9, .hour = 20, .minute = 15, .cni = 0x04C1, .programmeType = 0x43};
}

std::vector<CSimVbiLine> CSimVbiSource::DefaultSchedule()
{
    return {
        {CSimVbiService::IdlA},
        {CSimVbiService::TeletextRow},
        {CSimVbiService::Format1, 10, 0, 1},
        {CSimVbiService::Format2, 10, 5, 1},
        {CSimVbiService::Vps, 10, 2, 1},
    };
}

void CSimVbiSource::SetSchedule(std::vector<CSimVbiLine> schedule)
{
    std::lock_guard lock(m_mutex);
    m_schedule = std::move(schedule);
}

void CSimVbiSource::SetFrameCode(bool on)
{
    std::lock_guard lock(m_mutex);
    m_frameCode = on;
}

void CSimVbiSource::SetTypeCodes(const CTypeCodes& codes)
{
    std::lock_guard lock(m_mutex);
    m_codes = codes;
}

void CSimVbiSource::SetNetwork(WORD ni, const CSimVbiRecord::CLabel& pdc, const CSimVbiRecord::CLabel& vps)
{
    std::lock_guard lock(m_mutex);
    m_ni = ni;
    m_pdc = pdc;
    m_vps = vps;
}

void CSimVbiSource::SetOptimum(int sliceLevel, int vdpOffset)
{
    std::lock_guard lock(m_mutex);
    m_optimumSlice = sliceLevel;
    m_optimumOffset = vdpOffset;
}

double CSimVbiSource::ErrorRate(int sliceLevel, int vdpOffset) const
{
    std::lock_guard lock(m_mutex);
    const double ds = sliceLevel - m_optimumSlice;
    const double dof = vdpOffset - m_optimumOffset;
    // With the optimum at 20 and 140, slice level 22 and offset 141 give 0.01 * (4 + 1) = 0.05;
    // the cap applies from a squared distance of 30.
    return std::min(kWorstRate, kRatePerStep * (ds * ds + dof * dof));
}

void CSimVbiSource::Inject(CSimVbiFault fault, int count, int gap)
{
    std::lock_guard lock(m_mutex);
    // Counts add up over calls, but one gap value serves all waiting continuity faults: the latest
    // wins.
    m_faults[static_cast<int>(fault)] += count;
    if (fault == CSimVbiFault::ContinuityGap)
        m_gap = gap;
}

long CSimVbiSource::FieldsMade() const
{
    std::lock_guard lock(m_mutex);
    return m_field;
}

long CSimVbiSource::RecordsMade() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

bool CSimVbiSource::TakeFault(CSimVbiFault fault)
{
    int& left = m_faults[static_cast<int>(fault)];
    if (left == 0)
        return false;
    --left;
    return true;
}

// One bit of the part a receiver checks: the CRC-protected bytes of a
// teletext packet, the label of a VPS line.
void CSimVbiSource::Spoil(std::vector<BYTE>& record, bool teletext)
{
    // With the framing code the flipped byte lies in 15 to 50, without it in 14 to 49: packet
    // bytes 6 to 41 either way, so the packet's address stays intact. The sum in byte 51 is not
    // updated.
    const int first = teletext ? (m_frameCode ? kPacketStart : 8) + 6 : 16;
    const int last = teletext ? first + 35 : 20;
    const int byte = std::uniform_int_distribution<int>(first, last)(m_random);
    const int bit = std::uniform_int_distribution<int>(0, 7)(m_random);
    record[byte] = static_cast<BYTE>(record[byte] ^ (1 << bit));
}

std::vector<BYTE> CSimVbiSource::MakeRecord(CSimVbiService service, int field)
{
    switch (service) {
    case CSimVbiService::IdlA: {
        std::array<BYTE, 32> data{};
        for (BYTE& b : data)
            b = static_cast<BYTE>(m_random());
        // The gap is added before the index is used: at index 10 a gap of 30 sends 40, then 41.
        // The BYTE wraps from 255 to 0.
        if (TakeFault(CSimVbiFault::ContinuityGap))
            m_continuity = static_cast<BYTE>(m_continuity + m_gap);
        return CSimVbiRecord::Teletext(m_codes.teletext, CSimVbiRecord::IdlA(2, m_continuity++, data), m_frameCode);
    }
    case CSimVbiService::Format1:
        return CSimVbiRecord::Teletext(m_codes.teletext, CSimVbiRecord::Format1(m_ni), m_frameCode);
    case CSimVbiService::Format2:
        return CSimVbiRecord::Teletext(m_codes.teletext, CSimVbiRecord::Format2(m_pdc), m_frameCode);
    case CSimVbiService::TeletextRow: {
        const int row = m_row;
        m_row = m_row % 24 + 1;
        return CSimVbiRecord::Teletext(m_codes.teletext,
                                       CSimVbiRecord::TeletextRow(1, row, "LUMBRA TELETEXT ROW " + std::to_string(row)),
                                       m_frameCode);
    }
    case CSimVbiService::Vps:
        return CSimVbiRecord::Vps(m_codes.vps, m_vps);
    case CSimVbiService::Cc:
        return CSimVbiRecord::Cc(m_codes.cc, field == 1 ? 'C' : 'X', field == 1 ? 'C' : 'D');
    case CSimVbiService::Wss:
        return CSimVbiRecord::Wss(m_codes.wss, 7, 0, 0, 0);
    case CSimVbiService::Vitc: {
        // At 25 frames a second, 1500 make a minute and 90000 an hour: count 91526 becomes
        // 01:01:01, frame 1. The count steps once per VITC record, not per field.
        const int f = m_frames++;
        return CSimVbiRecord::Vitc(m_codes.vitc, (f / 90000) % 24, (f / 1500) % 60, (f / 25) % 60, f % 25);
    }
    }
    return {};
}

std::vector<std::vector<BYTE>> CSimVbiSource::NextField(int field, int sliceLevel, int vdpOffset)
{
    // Must come before the lock: ErrorRate takes the same non-recursive mutex.
    const double rate = ErrorRate(sliceLevel, vdpOffset);
    std::lock_guard lock(m_mutex);
    std::vector<std::vector<BYTE>> out;
    if (!m_latePayload.empty())
        out.push_back(std::move(m_latePayload));
    m_latePayload.clear();
    for (const CSimVbiLine& line : m_schedule) {
        // An every of 0 is rejected before the remainder would divide by it. m_field counts calls
        // from 0: every 10 with phase 2 fits at 2, 12 and 22. The remainder can also be 0 before
        // the phase, hence the last test.
        if ((line.field != 0 && line.field != field) || line.every < 1 || (m_field - line.phase) % line.every != 0 ||
            m_field < line.phase)
            continue;
        std::vector<BYTE> record = MakeRecord(line.service, field);
        const bool teletext = record.size() == 52;
        const bool vps = line.service == CSimVbiService::Vps;
        if (teletext || vps) {
            // The draw comes first, so a record spoiled by chance leaves a queued bit flip for a
            // later one. Each fault kind has its own count, and one record can take several.
            if (std::bernoulli_distribution(rate)(m_random) || TakeFault(CSimVbiFault::BitFlip)) {
                Spoil(record, teletext);
                record[7] = static_cast<BYTE>(record[7] | CSimVbiRecord::kSlicerError);
            }
            if (TakeFault(CSimVbiFault::BadPreamble))
                record[1] = 0xFE;
            if (TakeFault(CSimVbiFault::WrongLength))
                record[5] = static_cast<BYTE>(record[5] - 1);
            // These copies are extra to the push below: a teletext record goes out 13 times, 676
            // bytes, yet m_records counts it once.
            if (TakeFault(CSimVbiFault::Overflow))
                for (int i = 0; i < kOverflowBurst; ++i)
                    out.push_back(record);
            if (TakeFault(CSimVbiFault::LatePayload)) {
                m_latePayload.assign(record.begin() + 8, record.end());
                record.resize(8);
            }
        }
        out.push_back(std::move(record));
        ++m_records;
    }
    ++m_field;
    return out;
}
