#pragma once
// Moves one register bank of one device between its shadow and the chip. It
// walks the bank's runs with the shadow's iterator, picks runs by an
// operation code, and sends each stretch of consecutive registers as one
// block transfer (direct bank) or register by register through the device's
// indirect access (indirect bank). A failed transfer is reported with the
// I2C error report; the result then carries the negative I2C code of the
// first failure. A write, and the read an apply makes first, end at a
// failure; a read of the bank goes on with the registers after one the chip
// refused, and ends only at a clock held past its time-out or a busy bus.
//
// Every walk keeps the shadow's known marks: a register read or written
// without fault is known, one whose transfer failed or that a failed walk
// never reached is unknown. A failed read leaves the shadow's bytes as they
// were.
#include "device/HWRegs.h"

#include <functional>

class IRegMapWindow;

class CDataXfer : public CHWRegs {
public:
    // Operation codes: which runs a transfer takes.
    static constexpr DWORD kOpReadable = 0;  // read-only and read/write
    static constexpr DWORD kOpReadOnly = 1;  // read-only only
    static constexpr DWORD kOpWriteOnly = 2; // write-only only (also any unknown code)
    static constexpr DWORD kOpWritable = 3;  // write-only and read/write
    static constexpr DWORD kOpReadWrite = 4; // read/write only

    // The continuous I2C test hears of every register a test pass moves: 0
    // when it went through, the I2C code of a failed one, 1 for a register a
    // failed block never reached.
    using TestRecorder = std::function<void(BYTE sub, bool isRead, const DWORD* code)>;

    CDataXfer(CDevice* owner, IRegMapWindow* window, DWORD bank);

    static void GetRunFilter(DWORD op, DWORD* filter, DWORD* mode);

    // i2cAddress -1: the owner's address.
    [[nodiscard]] int WriteBlock(DWORD first, WORD count, const BYTE* data, int i2cAddress);
    [[nodiscard]] int ReadBlock(DWORD first, WORD count, BYTE* buffer, int i2cAddress, bool repeatedStart);
    [[nodiscard]] int WriteBlockCounted(DWORD first, WORD count, const BYTE* data, WORD* written, int i2cAddress);
    [[nodiscard]] int ReadBlockCounted(DWORD first, WORD count, BYTE* buffer, WORD* read, int i2cAddress, bool repeatedStart);

    // Which registers of the bank a read brought from the chip.
    using ReadMarks = RegisterMarks;

    // Reads the runs of `op` (flagged) into the shadow. A register the chip
    // refused is not known and the read goes on with the next one (without
    // the multi-byte option every register is a transaction of its own; with
    // it, a stretch); after a held clock or a busy bus nothing more is sent.
    // Between two transactions the windows paint, and a Stop the user gives
    // the running long task ends the read: then the result is kStopped
    // (unless a failure came first). What the read did not bring is not
    // known.
    [[nodiscard]] int ReadRegisters(DWORD bank, DWORD op, DWORD flagged, bool repeatedStart);
    // A read the user stopped before its end.
    static constexpr int kStopped = -3;
    // Sends the dirty registers of the runs of `op` (flagged) or all of
    // them. When a register to send is not known, nothing is sent and the
    // result is kUnknownBytes. sent, when given, marks each register the
    // chip acknowledged.
    [[nodiscard]] int WriteRegisters(DWORD bank, DWORD op, DWORD flagged, RegisterMarks* sent = nullptr);
    // Reads again the registers of `wanted` whose bytes are not known.
    // Negative when a read failed (reported); registers that no read can
    // bring (write-only ones) are left in *unreadable.
    [[nodiscard]] int ReadUnknown(const RegisterMarks& wanted, bool repeatedStart, RegisterMarks* unreadable);
    // A write that was refused because a register byte was not known.
    static constexpr int kUnknownBytes = -2;
    // Reads the bank's runs of `op` into the shadow, every run whatever
    // failed before it, and copies the whole bank's bytes into out. False
    // when a register of those runs could not be read (each failure has been
    // reported): out then holds bytes the chip never sent (the shadow's
    // bytes from before). read, when given, marks each register whose byte the chip
    // sent in this call; a register of a transfer that failed stays unmarked.
    // stoppable: a Stop the user gives the running long task ends the walk
    // between two runs; the runs after it are not read (and not marked).
    bool ReadRegsToBuffer(DWORD bank, BYTE* out, DWORD op, bool repeatedStart, ReadMarks* read = nullptr,
                          bool stoppable = false);
    void CopyShadowBytes(BYTE* out) const;
    void MarkAllDirty();
    DWORD CountRegs(DWORD op, DWORD mode, DWORD flagged);
    void ListRegs(DWORD op, DWORD flagged, DWORD* out);

    // Test passes of the continuous I2C test: every run, and with flagged
    // only the registers that take part in tests.
    [[nodiscard]] int WriteRegisters(DWORD op, DWORD flagged, const TestRecorder& record);
    [[nodiscard]] int ReadRegisters(DWORD op, DWORD flagged, bool repeatedStart, const TestRecorder& record);

    void LoadShadowBytes(const BYTE* bytes);
    void LoadDirtyFlags(const DWORD* flags);

    IRegMapWindow* GetWindow() const { return m_window; }

private:
    // A walk over the stretches a transfer takes.
    template <typename Visit>
    void ForEachStretch(DWORD filter, DWORD mode, DWORD flagged, Visit visit);
    template <typename Body>
    int Guarded(bool isWrite, DWORD first, WORD count, const BYTE* bytes, int i2cAddress, Body body);
    // How a read walk meets a failure.
    enum class Walk {
        StopAtFailure, // nothing more is read; the rest is not known
        PastRefusals,  // the next register is read; a held bus or a Stop ends it, the rest not known
        EveryRun,      // every stretch is tried (a held bus fails them at once)
    };
    // stoppable: the walk ends at the user's Stop of the running long task.
    // Between transfers the long task's windows go on painting.
    [[nodiscard]] int ReadMarked(DWORD bank, DWORD filter, DWORD mode, DWORD flagged, bool repeatedStart, Walk walk,
                                 ReadMarks* read, bool stoppable = false);
    // A failure after which nothing more goes onto the bus.
    bool BusHeldAfter(int code) const;
    // One stretch read into the shadow: its bytes and known marks change
    // only when the chip sent them all.
    [[nodiscard]] int ReadStretch(DWORD bank, DWORD first, DWORD count, bool repeatedStart);
    int TestPass(bool isRead, DWORD flagged, bool repeatedStart, const TestRecorder& record);
    DWORD IndirectExtra(DWORD reg) const;
    BYTE Address(int i2cAddress) const;
    int Failed(bool isWrite, BYTE address, DWORD first, BYTE data, int code);

    IRegMapWindow* m_window;
};
