#pragma once
// A video decoder on the simulated module: the behaviour every decoder chip
// shares, shaped by its personality (CSimDecoderPersonality). Registers
// reset to the chip's values; bus writes keep to the bits that exist, skip
// read-only registers and fire strobes; status registers read the input
// state, which tests script over the module's virtual time; a status
// request latches measured values; interrupt bits are cleared by writing 1;
// the VBI FIFO takes whole records that tests put in; and the host or the
// family indirect port reach the chip's internal memory.
//
// The sub-address pointer advances after each byte and survives STOP,
// except on data ports (FIFO data, host-port data), which hold it.
//
// Tests may call every member from their own thread while the bus runs
// (the polling worker, say): the model has its own lock.
#include "platform/Clock.h"
#include "sim/SimCRam.h"
#include "sim/SimDecoderPersonality.h"
#include "sim/SimFamilyPort.h"
#include "sim/SimHostPort.h"
#include "sim/SimSlave.h"
#include "sim/SimVbiFifo.h"
#include "sim/SimVbiSource.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class CSimDecoder : public CSimSlave {
public:
    CSimDecoder(const CSimDecoderPersonality& personality, IClock& clock);

    const CSimDecoderPersonality& Personality() const { return m_personality; }

    // Registers as a read would show them now, without a read's side effects
    // (no FIFO pop, no request countdown); Poke sets the stored value.
    BYTE Peek(BYTE sub);
    void Poke(BYTE sub, BYTE value);
    // Reads of `sub` show `value` from now on, whatever the chip computes
    // there (an identity, a version, a status); the read's side effects
    // stay. Nothing: the chip's own value again. For a test that needs the
    // chip to hold another byte where Poke cannot put one.
    void HoldRead(BYTE sub, std::optional<BYTE> value);
    // Every bus write, as (sub-address, value sent).
    std::vector<std::pair<BYTE, BYTE>> Writes();
    void ClearWrites();
    // Called with each register byte the decoder takes, as it takes it.
    void SetWriteHook(std::function<void(BYTE sub, BYTE value)> hook) { m_writeHook = std::move(hook); }

    // Input. Script's steps take effect at their time after now, in order.
    void Script(const std::vector<CSimSignalStep>& steps);
    void SetSignal(const CSimSignalStep& step);
    CSimVideoState State();

    // Status request: reads that still show the request bit set after it was
    // written (0: the first read shows it cleared). 1 by default.
    void SetCaptureBusyReads(int reads);

    // Interrupts: the raw bits of bank `bank`.
    void RaiseInterrupt(int bank, BYTE bits);
    BYTE RawInterrupt(int bank);

    // VBI FIFO: false when the record did not fit; it is then dropped whole
    // and the overflow interrupt is raised. The data interrupt is raised by
    // every record taken and stays raised while data waits.
    bool PushVbiRecord(const std::vector<BYTE>& record);
    int FifoBytes();
    // The broadcast the data processor slices: from now on, each field of
    // virtual time (50 Hz at 625 lines, else 59.94 Hz) raises the data
    // interrupt when the line-interrupt register enables that field, and
    // puts the source's records into the FIFO, the first at the start of
    // the field and each next one a line time (64 us) later. Null stops it.
    void SetVbiSource(std::shared_ptr<CSimVbiSource> source);
    std::shared_ptr<CSimVbiSource> VbiSource();

    // Host port (a chip without one has nothing there).
    std::uint32_t HostAddress();
    BYTE PeekMemory(std::uint32_t address);
    std::vector<BYTE> PeekMemory(std::uint32_t address, std::size_t count);
    void PokeMemory(std::uint32_t address, const std::vector<BYTE>& bytes);
    std::vector<BYTE> PatchImage();
    void SetCrcBusyPolls(int polls);
    void SetCrcOutcome(std::optional<BYTE> outcome);
    int CrcTestsStarted();

    // Family port (a chip without one has nothing there).
    WORD FamilyWord(WORD address);
    void SetFamilyWord(WORD address, WORD value);
    bool FamilyPortLocked();
    int RefusedFamilyWrites();

    // C-RAM (a chip without one has nothing there).
    BYTE CRamByte(int address);
    void SetCRam(int address, const std::vector<BYTE>& bytes);
    int CRamAddress();
    int RefusedCRamWrites();

    bool OnAddress(bool read) override;
    bool OnWrite(BYTE value, int index) override;
    BYTE OnRead() override;

private:
    enum class Kind : BYTE { Undefined, ReadWrite, ReadOnly, Strobe };
    struct ScheduledStep {
        IClock::time_point when;
        CSimSignalStep step;
    };

    void Catch();
    void MakeFields(IClock::time_point now);
    bool PushRecord(const std::vector<BYTE>& record);
    void Apply(const CSimSignalStep& step);
    void Store(BYTE sub, BYTE value);
    BYTE Load(BYTE sub, bool sideEffects);
    void Latch();
    void Raise(const CSimInterruptBit& bit);
    BYTE RawBits(std::size_t bank) const;
    std::optional<BYTE> LoadChipMemory(std::uint32_t address) const;
    const CSimLiveRegister* FindLive(BYTE sub) const;
    bool HoldsPointer(BYTE sub) const;

    CSimDecoderPersonality m_personality;
    IClock& m_clock;
    std::mutex m_mutex;
    std::array<Kind, 256> m_kinds{};
    std::array<BYTE, 256> m_masks{};
    std::array<BYTE, 256> m_regs{};
    std::array<std::optional<BYTE>, 256> m_heldReads{};
    std::vector<std::pair<BYTE, BYTE>> m_writes;
    std::function<void(BYTE sub, BYTE value)> m_writeHook;
    BYTE m_pointer = 0;
    CSimVideoState m_state;
    std::vector<ScheduledStep> m_script;
    int m_captureBusyReads = 1;
    int m_captureLeft = 0;
    bool m_capturing = false;
    std::vector<BYTE> m_raw;
    std::optional<CSimVbiFifo> m_fifo;
    std::optional<CSimHostPort> m_host;
    std::optional<CSimFamilyPort> m_family;
    std::optional<CSimCRam> m_cram;
    std::shared_ptr<CSimVbiSource> m_vbiSource;
    IClock::time_point m_nextField{};
    // Records of a field not yet in the FIFO, each with the time its line
    // is sliced.
    std::deque<std::pair<IClock::time_point, std::vector<BYTE>>> m_lines;
    int m_fieldParity = 1;
};
