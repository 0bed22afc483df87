#pragma once
// The VBI FIFO reader of live capture, which is also the system's one
// real-time poller. The device manager makes and owns it; its construction
// registers it with the I2C bus for the pause handshake.
//
// One ReadFifo call reads at most one record from the decoder's FIFO:
// header (bytes 0-7) and payload (44 bytes of a teletext line, 16 of VPS).
// It checks the record and the packet in it byte by byte, counts packets
// and errors, decodes teletext 8/30 and VPS labels and appends what it
// found to the program-wide capture log. A record whose header or payload
// read failed (the decoder reports it) is neither decoded nor counted. A
// read refused before any byte was clocked out leaves the record in the
// FIFO for the next call; one that failed later (a clock held past its
// time-out) may have taken bytes out, so the record is dropped with a FIFO
// reset and the next call starts on the next record.
//
// A header that waits for its payload is dropped by every reset of its
// FIFO: the device manager's, and any acknowledged write of the decoder's
// FIFO reset register (a dataset's, the register map's), which the reader
// hears of from the bus.
//
// Record layout: 0-2 preamble 00 FF FF; 4 data type; 5 bits 5-0 payload
// words (a teletext line: 0x4B); 7 bit 4 the slicer's data error; the
// payload from byte 8. A teletext packet (two address bytes, designation)
// starts at the packet offset: 9 when byte 8 holds the framing code, else 8.
#include "i2c/I2CBus.h"
#include "vbi/Poller.h"
#include "vbi/Vbi830Format1Decoder.h"
#include "vbi/Vbi830Format2Decoder.h"
#include "vbi/VbiVpsDecoder.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

class IVbiCaptureClient;

// The counters and texts a capture hands to the reader and gets back.
struct CVbiReadSet {
    // Index of the packet counts and error counts.
    enum Service { kFormat1, kFormat2, kVps, kIdlA, kServiceCount };
    // Index of the run counters: current run of packets with errors, of
    // error-free packets, longest run with errors; format 1, then 2.
    enum Run { kBad1, kBad2, kGood1, kGood2, kLongestBad1, kLongestBad2, kRunCount };

    std::array<DWORD, kServiceCount> packets{};
    std::array<DWORD, kServiceCount> errors{};
    // Format 1, format 2, VPS.
    std::array<std::string, 3> labels, programmeTypes, countries, networks;
    DWORD droppedLines = 0;
    DWORD bytesRead = 0;
    DWORD headerErrors = 0;
    DWORD fifoCount = 0;
    DWORD fifoResets = 0;
    std::array<DWORD, kRunCount> runs{};
};

class CVbiFifoData : public CDatasetPoller, public II2CWriteListener {
public:
    static constexpr DWORD kRecordBytes = 52;
    static constexpr DWORD kHeaderBytes = 8;
    static constexpr DWORD kTeletextPayload = 44;
    static constexpr DWORD kVpsPayload = 16;
    static constexpr BYTE kFramingCode = 0x27;

    CVbiFifoData();
    ~CVbiFifoData() override;

    // The capture window the reader works for (its sweep flag, data shift,
    // pass counter and continuity run); null counts nothing there.
    // A capture's start or end: a FIFO reset the last capture owed, and a
    // header that waited for its payload, were that capture's, and go with
    // it (a capture starts on a FIFO it resets itself).
    void SetCaptureClient(IVbiCaptureClient* client);

    // Reads and checks at most one record of the decoder in `slot`.
    // idlaLogCount: the capture's count of packets since the last
    // continuity error. Returns 0.
    int ReadFifo(DWORD* idlaLogCount, CVbiReadSet& set, DWORD slot, bool pausePoller);

    void SetPacketOffset(DWORD offset);
    DWORD GetPacketOffset() const { return m_packetOffset; }
    void ResetContinuity() { m_lastContinuityIndex = -1; }
    int GetLastContinuityIndex() const { return m_lastContinuityIndex; }

    // The packet checks on the record buffer; each returns 1 when an error
    // flag of the record is set.
    int CheckIdlAPacket(DWORD slot);
    int CheckFormat1Packet();
    int CheckFormat2Packet();
    int CheckPilCodes();

    // "\n%2.2d: ..." lines of n bytes, 8 to a line, then one line of the 4
    // bytes after the last full group.
    static void DumpHex(const BYTE* buffer, std::string& log, DWORD n);
    // Feeds one byte, least significant bit first, into the CRC register;
    // crc receives its value.
    void CrcByte(BYTE byte, DWORD* crc, bool clearFirst);
    // Sum of bytes first to last, low 8 bits.
    static BYTE Checksum(const BYTE* buffer, DWORD first, DWORD last);
    // Good and error runs from the previous and current packet state (0
    // none yet, 1 good, 2 in error).
    static void UpdateErrorRuns(DWORD previous, DWORD current, DWORD* goodRun, DWORD* errorRun,
                                DWORD* longestErrorRun);

    BYTE* Record() { return m_record.data(); }
    const std::array<DWORD, kRecordBytes>& IdlAFlags() const { return m_idlaFlags; }
    const std::array<DWORD, kRecordBytes>& Format830Flags() const { return m_830Flags; }
    // Whether a record header waits for its payload.
    bool HasPendingHeader() const { return m_pendingHeader; }
    // A write of the waiting header's decoder that covers its FIFO reset
    // register drops the header.
    void OnAcknowledgedWrite(BYTE dev, DWORD sub, int count) override;
    const CVbiVpsDecoder& VpsDecoder() const { return *m_vpsDecoder; }

private:
    // The eleven display counters kept between calls.
    struct CCounters {
        DWORD droppedLines, bytesRead, headerErrors, fifoCount, fifoResets;
        std::array<DWORD, CVbiReadSet::kRunCount> runs;
    };
    enum class Step { Done, Return };
    // How a FIFO read ended: every byte came; it failed before any byte left
    // the FIFO; it failed after bytes may have left it.
    enum class FifoRead { Whole, Untouched, Lost };

    void CopyIn(const CVbiReadSet& set);
    void CopyOut(CVbiReadSet& set) const;
    void CountPass();
    Step ReadRecord(DWORD* idlaLogCount, CVbiReadSet& set, DWORD slot, bool pausePoller);
    // A failed read is reported by the decoder.
    FifoRead ReadFifoBytes(DWORD slot, BYTE* buffer, DWORD count);
    // Reads the payload of the header in the buffer. One that has not fully
    // arrived, or whose read failed before a byte left the FIFO, leaves the
    // header waiting for it; a read that may have taken bytes drops the
    // record. The step to end the call with is returned then.
    std::optional<Step> ReadPayload(DWORD slot, DWORD bytes, bool recordError);
    void KeepHeaderWaiting(DWORD slot, bool recordError);
    // The record is lost to the reader: the FIFO is emptied before anything
    // more is read from it, so that the next record starts on a boundary.
    void DropRecord(DWORD slot);
    Step ReadVps(CVbiReadSet& set, DWORD slot, bool recordError, const std::string& vsync);
    Step ReadTeletext(DWORD* idlaLogCount, CVbiReadSet& set, DWORD slot, bool recordError,
                      const std::string& vsync);
    void Realign(int shift);
    int Check830Packet(bool format1);
    void Handle830(int format, CVbiReadSet& set, bool recordError, const std::string& vsync);
    bool IsSweeping() const;
    // Why the FIFO is reset, with what the log says of it: an overflow and
    // a preamble out of sync are logged and counted once the chip took the
    // reset; a record dropped is neither.
    struct CResetNote {
        enum class Reason { DroppedRecord, Overflow, Preamble };
        Reason reason = Reason::DroppedRecord;
        DWORD fifoCount = 0;
        std::string vsync;
        std::array<BYTE, 3> preamble{};
    };
    // Whether the chip took the reset; one it took is logged and counted as
    // its note says. One that failed (reported by the decoder) is owed with
    // its note: the next call tries it again before it reads anything from
    // that FIFO, and logs and counts it once it went through.
    bool ResetFifo(DWORD slot, const CResetNote& note);
    // A reset that drops what the FIFO holds, with nothing to log.
    bool ResetFifo(DWORD slot);
    void LogReset(const CResetNote& note);
    // False while a reset of the slot's FIFO is owed and fails again.
    bool PayOwedReset(DWORD slot);

    DWORD m_format1State = 0;
    DWORD m_format1Previous = 0;
    DWORD m_format2State = 0;
    DWORD m_format2Previous = 0;
    DWORD m_packetOffset = 8;
    DWORD m_continuityError = 0;
    int m_lastContinuityIndex = -1;
    std::array<BYTE, kRecordBytes> m_record{};
    std::array<DWORD, kRecordBytes> m_idlaFlags{};
    std::array<DWORD, kRecordBytes> m_830Flags{};
    std::array<DWORD, 13> m_pilFlags{};
    CCounters m_counters{};
    std::array<BYTE, 16> m_crcCells{};
    // A header read while its payload had not yet fully arrived, or whose
    // payload read failed: the next call reads the payload for it instead
    // of a new header.
    // The bus may tell of a write from another thread: the flag and what it
    // is compared with are atomic.
    std::atomic<bool> m_pendingHeader{false};
    bool m_pendingError = false;
    // The waiting header's decoder: its write address and FIFO reset
    // register (-1: none).
    std::atomic<int> m_pendingAddress{-1};
    std::atomic<int> m_pendingResetRegister{-1};
    bool m_resetOwed = false;
    DWORD m_resetOwedSlot = 0;
    CResetNote m_owedNote;
    std::unique_ptr<CVbi830Format1Decoder> m_format1Decoder;
    std::unique_ptr<CVbi830Format2Decoder> m_format2Decoder;
    std::unique_ptr<CVbiVpsDecoder> m_vpsDecoder;
    IVbiCaptureClient* m_client = nullptr;
};
