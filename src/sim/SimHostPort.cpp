/*
 * Three address registers build a 24-bit pointer, and two data registers read or write the byte
 * under it, the burst one also advancing it. Host accesses go through Store and Load, which apply
 * the read-only areas and the command byte; Peek and Poke work on the sparse memory directly.
 * Store tracks how far the patch was written, and a CRC test started by the command checks that
 * image, its result appearing in later status reads.
 */
#include "sim/SimHostPort.h"

namespace {
constexpr std::uint32_t kAddressMask = 0xFFFFFF;
constexpr BYTE kHostHoldsMemory = 0x01;
constexpr WORD kSignatureSeed = 0x4225;
constexpr std::size_t kTrailerBytes = 4;

// The code ROM's content: a fixed pattern that differs from byte to byte
// and from block to block, so an upload shows where it went wrong.
BYTE RomPattern(std::uint32_t address)
{
    return static_cast<BYTE>((address * 7u) ^ (address >> 8));
}
} // namespace

CSimHostPort::CSimHostPort(const CSimHostPortLayout& layout) : m_layout(layout)
{
    // Poke gets past the read-only check and leaves m_patchEnd alone, so these fills never extend
    // the patch image.
    for (const CSimMemoryFill& fill : m_layout.resetFill)
        Poke(fill.address, fill.bytes);
}

bool CSimHostPort::Handles(BYTE sub) const
{
    return sub == m_layout.addressLow || sub == m_layout.addressMid || sub == m_layout.addressHigh
           || sub == m_layout.data || sub == m_layout.burstData;
}

void CSimHostPort::Write(BYTE sub, BYTE value)
{
    if (sub == m_layout.addressLow) {
        // Each address write replaces one byte: 0x123456 with 0xAB written low becomes 0x1234AB.
        m_address = (m_address & 0xFFFF00u) | value;
    } else if (sub == m_layout.addressMid) {
        m_address = (m_address & 0xFF00FFu) | (std::uint32_t{value} << 8);
    } else if (sub == m_layout.addressHigh) {
        m_address = (m_address & 0x00FFFFu) | (std::uint32_t{value} << 16);
    } else if (sub == m_layout.data) {
        Store(m_address, value);
    } else if (sub == m_layout.burstData) {
        Store(m_address, value);
        m_address = (m_address + 1) & kAddressMask;
    }
}

BYTE CSimHostPort::Read(BYTE sub)
{
    if (sub == m_layout.addressLow)
        return static_cast<BYTE>(m_address);
    if (sub == m_layout.addressMid)
        return static_cast<BYTE>(m_address >> 8);
    if (sub == m_layout.addressHigh)
        return static_cast<BYTE>(m_address >> 16);
    const BYTE value = Load(m_address);
    if (sub == m_layout.burstData)
        m_address = (m_address + 1) & kAddressMask;
    return value;
}

BYTE CSimHostPort::Peek(std::uint32_t address) const
{
    // Stored bytes come first, so poked data hides the ROM pattern.
    const auto it = m_memory.find(address);
    if (it != m_memory.end())
        return it->second;
    return address < m_layout.romSize ? RomPattern(address) : 0x00;
}

std::vector<BYTE> CSimHostPort::Peek(std::uint32_t address, std::size_t count) const
{
    std::vector<BYTE> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = Peek(static_cast<std::uint32_t>((address + i) & kAddressMask));
    return bytes;
}

void CSimHostPort::Poke(std::uint32_t address, const std::vector<BYTE>& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        m_memory[static_cast<std::uint32_t>((address + i) & kAddressMask)] = bytes[i];
}

bool CSimHostPort::IsReadOnly(std::uint32_t address) const
{
    if (address < m_layout.romSize)
        return true;
    for (const CSimMemoryRange& range : m_layout.readOnly)
        if (address >= range.first && address <= range.last)
            return true;
    return false;
}

void CSimHostPort::Store(std::uint32_t address, BYTE value)
{
    if (IsReadOnly(address))
        return;
    if (address == m_layout.command) {
        if (value == kStartCrcTest && (Peek(m_layout.hostAccess) & kHostHoldsMemory)) {
            m_testRunning = true;
            m_busyLeft = m_busyPolls;
            // The result is settled at the start; patch writes while the test runs don't change
            // it.
            m_testResult = m_outcome.value_or(TrailerOutcome());
            m_status = kCrcRunning;
            m_commandKept = kStartCrcTest;
            ++m_testsStarted;
        }
        return;
    }
    m_memory[address] = value;
    // The base is subtracted only after the address is known not to lie below it, as the unsigned
    // difference would wrap. m_patchEnd is one past the highest byte written and never shrinks.
    if (address >= m_layout.patchBase && address - m_layout.patchBase < m_layout.patchSize && address >= m_patchEnd)
        m_patchEnd = address + 1;
}

BYTE CSimHostPort::Load(std::uint32_t address)
{
    if (address != m_layout.command)
        return Peek(address);
    // With two busy polls the first two status reads give 0x04 and the third ends the test, giving
    // 0x05 on a pass.
    if (m_testRunning) {
        if (m_busyLeft > 0) {
            --m_busyLeft;
            return static_cast<BYTE>(m_commandKept | kCrcRunning);
        }
        m_testRunning = false;
        m_status = static_cast<BYTE>(m_testResult & kCrcStateBits);
    }
    return static_cast<BYTE>(m_commandKept | m_status);
}

std::vector<BYTE> CSimHostPort::PatchImage() const
{
    if (m_patchEnd <= m_layout.patchBase)
        return {};
    // Gaps the host left unwritten are part of the image, with whatever Peek gives for them.
    return Peek(m_layout.patchBase, m_patchEnd - m_layout.patchBase);
}

BYTE CSimHostPort::TrailerOutcome() const
{
    const std::vector<BYTE> image = PatchImage();
    if (image.size() < kTrailerBytes)
        return kCrcFailed;
    // The last two bytes hold the signature, low byte first, and are not signed themselves.
    const std::size_t signedLength = image.size() - 2;
    const WORD embedded = static_cast<WORD>(image[signedLength] | (image[signedLength + 1] << 8));
    return PatchSignature(image.data(), signedLength) == embedded ? kCrcPassed : kCrcFailed;
}

WORD CSimHostPort::PatchSignature(const BYTE* data, std::size_t length)
{
    WORD s = kSignatureSeed;
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        s = static_cast<WORD>(s ^ (data[i] | (data[i + 1] << 8)));
        // Bits 6, 8, 11 and 15 are XORed into the new bit 0. From the seed 0x4225, a zero word
        // gives feedback 0 and 0x844A.
        const int feedback = ((s >> 6) ^ (s >> 8) ^ (s >> 11) ^ (s >> 15)) & 1;
        s = static_cast<WORD>((s << 1) | feedback);
    }
    return s;
}
