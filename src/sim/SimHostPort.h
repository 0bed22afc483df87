#pragma once
// A decoder's 24-bit host port (see CSimHostPortLayout) over the chip's
// internal memory: code ROM from address 0 (read only), patch memory that
// the host downloads, areas the chip fills itself (read only to the host),
// and everything else as plain memory, kept sparse. Its command byte runs
// the chip's patch-code CRC test: 0x04, written while the host holds the
// chip's memory (bit 0 of the host-access byte), starts it; the status in
// its low two bits reads 0 while it runs, then 1 passed, 3 failed (2 would
// be an invalid test). The command bit stays set beside the status, as on a
// chip that leaves it there: a passed test reads 0x05.
#include "sim/SimDecoderPersonality.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class CSimHostPort {
public:
    static constexpr BYTE kStartCrcTest = 0x04;
    static constexpr BYTE kCrcRunning = 0x00;
    static constexpr BYTE kCrcPassed = 0x01;
    static constexpr BYTE kCrcInvalid = 0x02;
    static constexpr BYTE kCrcFailed = 0x03;
    static constexpr BYTE kCrcStateBits = 0x03;

    explicit CSimHostPort(const CSimHostPortLayout& layout);

    bool Handles(BYTE sub) const;
    // The data registers keep the I2C sub-address pointer where it is.
    bool HoldsPointer(BYTE sub) const { return sub == m_layout.data || sub == m_layout.burstData; }
    void Write(BYTE sub, BYTE value);
    BYTE Read(BYTE sub);

    std::uint32_t Address() const { return m_address; }
    // Memory as it stands, without the host port's side effects; Poke also
    // writes read-only areas (the chip's own data, or a different ROM).
    BYTE Peek(std::uint32_t address) const;
    std::vector<BYTE> Peek(std::uint32_t address, std::size_t count) const;
    void Poke(std::uint32_t address, const std::vector<BYTE>& bytes);
    // The patch image as the CRC test sees it: from the patch base to the
    // highest byte the host wrote there.
    std::vector<BYTE> PatchImage() const;

    // Reads of the status that show the test running before its outcome.
    void SetCrcBusyPolls(int polls) { m_busyPolls = polls; }
    // The outcome (0 to 3) of the following tests; unset, a test passes
    // when the patch image's trailer signature matches it.
    void SetCrcOutcome(std::optional<BYTE> outcome) { m_outcome = outcome; }
    int CrcTestsStarted() const { return m_testsStarted; }

    // The 16-bit signature the chip computes over a patch image (every
    // whole little-endian word; a last odd byte is not used).
    static WORD PatchSignature(const BYTE* data, std::size_t length);

private:
    bool IsReadOnly(std::uint32_t address) const;
    void Store(std::uint32_t address, BYTE value);
    BYTE Load(std::uint32_t address);
    BYTE TrailerOutcome() const;

    CSimHostPortLayout m_layout;
    std::unordered_map<std::uint32_t, BYTE> m_memory;
    std::uint32_t m_address = 0;
    std::uint32_t m_patchEnd = 0;
    int m_busyPolls = 2;
    int m_busyLeft = 0;
    bool m_testRunning = false;
    BYTE m_testResult = kCrcRunning;
    BYTE m_status = kCrcRunning;
    BYTE m_commandKept = 0;
    std::optional<BYTE> m_outcome;
    int m_testsStarted = 0;
};
