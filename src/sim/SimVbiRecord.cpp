#include "sim/SimVbiRecord.h"

#include <numeric>

namespace {

constexpr BYTE kFramingCode = 0x27;
constexpr int kIdlAPacket = 31;
constexpr int kPdcPacket = 30;
constexpr int kIdlUserBytes = 32;

int Bit(int value, int bit)
{
    return (value >> bit) & 1;
}

// Magazine (0 for 8) and packet number in the two Hamming bytes of a packet.
void Address(CSimVbiRecord::Packet& p, int magazine, int packet)
{
    p[0] = CSimVbiRecord::Hamming84((magazine & 7) | ((packet & 1) << 3));
    p[1] = CSimVbiRecord::Hamming84(packet >> 1);
}

// The 16-cell register: one step per bit.
struct CCrcRegister {
    std::array<int, 16> cells{};
    int Feedback() const { return cells[6] ^ cells[8] ^ cells[11] ^ cells[15]; }
    void Shift(int in)
    {
        const int c0 = in ^ Feedback();
        for (int i = 15; i > 0; --i)
            cells[i] = cells[i - 1];
        cells[0] = c0;
    }
    WORD Value() const
    {
        WORD v = 0;
        for (int i = 0; i < 16; ++i)
            v = static_cast<WORD>(v | (cells[i] << i));
        return v;
    }
};

} // namespace

BYTE CSimVbiRecord::Hamming84(int value)
{
    // Data bits D1 (value bit 0) to D4 at byte bits 1, 3, 5, 7; protection
    // bits at 0, 2, 4 and 6, the last one making the parity of the byte odd.
    const int d1 = Bit(value, 0), d2 = Bit(value, 1), d3 = Bit(value, 2), d4 = Bit(value, 3);
    const int p1 = 1 ^ d1 ^ d3 ^ d4;
    const int p2 = 1 ^ d1 ^ d2 ^ d4;
    const int p3 = 1 ^ d1 ^ d2 ^ d3;
    const int p4 = 1 ^ p1 ^ d1 ^ p2 ^ d2 ^ p3 ^ d3 ^ d4;
    return static_cast<BYTE>(p1 | d1 << 1 | p2 << 2 | d2 << 3 | p3 << 4 | d3 << 5 | p4 << 6 | d4 << 7);
}

BYTE CSimVbiRecord::OddParity(BYTE character)
{
    const BYTE c = character & 0x7F;
    int ones = 0;
    for (int bit = 0; bit < 7; ++bit)
        ones += Bit(c, bit);
    return static_cast<BYTE>(ones % 2 == 0 ? c | 0x80 : c);
}

BYTE CSimVbiRecord::Reverse8(BYTE byte)
{
    BYTE out = 0;
    for (int bit = 0; bit < 8; ++bit)
        out = static_cast<BYTE>(out | (Bit(byte, bit) << (7 - bit)));
    return out;
}

BYTE CSimVbiRecord::Reverse4(BYTE nibble)
{
    BYTE out = 0;
    for (int bit = 0; bit < 4; ++bit)
        out = static_cast<BYTE>(out | (Bit(nibble, bit) << (3 - bit)));
    return out;
}

WORD CSimVbiRecord::IdlCrc(const BYTE* bytes, int count)
{
    CCrcRegister crc;
    for (int i = 0; i < count; ++i)
        for (int bit = 0; bit < 8; ++bit)
            crc.Shift(Bit(bytes[i], bit));
    return crc.Value();
}

CSimVbiRecord::Packet CSimVbiRecord::TeletextRow(int magazine, int row, const std::string& text)
{
    Packet p{};
    Address(p, magazine, row);
    for (int i = 0; i < 40; ++i)
        p[2 + i] = OddParity(i < static_cast<int>(text.size()) ? static_cast<BYTE>(text[i]) : ' ');
    return p;
}

CSimVbiRecord::Packet CSimVbiRecord::IdlA(int magazine, BYTE continuityIndex, const std::array<BYTE, 32>& data)
{
    Packet p{};
    Address(p, magazine, kIdlAPacket);
    p[2] = Hamming84(0);   // format type: A
    p[3] = Hamming84(2);   // interpretation and address length: two address nibbles
    p[4] = Hamming84(0x3); // service packet address
    p[5] = Hamming84(0xA);
    p[6] = continuityIndex;
    p[7] = kIdlUserBytes; // data length
    for (int i = 0; i < kIdlUserBytes; ++i)
        p[8 + i] = data[i];
    // The two CRC bytes are the bits that keep feeding the register zeros:
    // after them it holds 0.
    CCrcRegister crc;
    for (int i = 6; i < 40; ++i)
        for (int bit = 0; bit < 8; ++bit)
            crc.Shift(Bit(p[i], bit));
    WORD check = 0;
    for (int bit = 0; bit < 16; ++bit) {
        const int in = crc.Feedback();
        check = static_cast<WORD>(check | (in << bit));
        crc.Shift(in);
    }
    p[40] = static_cast<BYTE>(check & 0xFF);
    p[41] = static_cast<BYTE>(check >> 8);
    return p;
}

namespace {
// Designation code and the initial page (page 100, no subcode), which both
// formats of packet 8/30 begin with.
void PdcHead(CSimVbiRecord::Packet& p, int designation)
{
    Address(p, 0, kPdcPacket);
    p[2] = CSimVbiRecord::Hamming84(designation);
    const int page[6] = {0, 0, 0xF, 0x7, 0xF, 0x3};
    for (int i = 0; i < 6; ++i)
        p[3 + i] = CSimVbiRecord::Hamming84(page[i]);
}

// Status display: 20 characters of odd parity.
void StatusDisplay(CSimVbiRecord::Packet& p, const char* text)
{
    std::string s(text);
    s.resize(20, ' ');
    for (int i = 0; i < 20; ++i)
        p[22 + i] = CSimVbiRecord::OddParity(static_cast<BYTE>(s[i]));
}
} // namespace

CSimVbiRecord::Packet CSimVbiRecord::Format1(WORD ni, int designation)
{
    Packet p{};
    PdcHead(p, designation);
    // The NI goes out least significant bit first.
    p[9] = Reverse8(static_cast<BYTE>(ni >> 8));
    p[10] = Reverse8(static_cast<BYTE>(ni & 0xFF));
    // Time offset, modified Julian date and UTC (each digit plus one).
    const BYTE time[7] = {0x80, 0x15, 0x36, 0x69, 0x23, 0x56, 0x78};
    for (int i = 0; i < 7; ++i)
        p[11 + i] = time[i];
    for (int i = 18; i < 22; ++i)
        p[i] = Hamming84(0);
    StatusDisplay(p, "NETWORK ID");
    return p;
}

CSimVbiRecord::Packet CSimVbiRecord::Format2(const CLabel& l, int designation)
{
    Packet p{};
    PdcHead(p, designation);
    const int cni = l.cni;
    const int d[13] = {
        (l.lci & 3) << 2 | (l.luf & 1) << 1 | (l.prf & 1),
        (l.pcs & 3) << 2 | (l.mi & 1) << 1,
        (cni >> 12) & 0xF,
        ((cni >> 6) & 3) << 2 | ((l.day >> 3) & 3),
        (l.day & 7) << 1 | ((l.month >> 3) & 1),
        (l.month & 7) << 1 | ((l.hour >> 4) & 1),
        l.hour & 0xF,
        (l.minute >> 2) & 0xF,
        (l.minute & 3) << 2 | ((cni >> 10) & 3),
        ((cni >> 8) & 3) << 2 | ((cni >> 4) & 3),
        cni & 0xF,
        l.programmeType >> 4,
        l.programmeType & 0xF,
    };
    // Label nibbles go out most significant bit first.
    for (int i = 0; i < 13; ++i)
        p[9 + i] = Hamming84(Reverse4(static_cast<BYTE>(d[i])));
    StatusDisplay(p, "PDC LABEL");
    return p;
}

std::vector<BYTE> CSimVbiRecord::Header(BYTE typeCode, int payloadBytes, bool slicerError)
{
    return {0x00, 0xFF, 0xFF, 0x00, typeCode, static_cast<BYTE>(0x40 + payloadBytes / 4), 0x00,
            static_cast<BYTE>(slicerError ? kSlicerError : 0x00)};
}

std::vector<BYTE> CSimVbiRecord::Teletext(BYTE typeCode, const Packet& packet, bool frameCode, bool slicerError)
{
    std::vector<BYTE> r = Header(typeCode, 44, slicerError);
    if (frameCode)
        r.push_back(kFramingCode);
    r.insert(r.end(), packet.begin(), packet.end());
    r.resize(51, 0x00);
    r.push_back(static_cast<BYTE>(std::accumulate(r.begin() + 8, r.begin() + 51, 0) & 0xFF));
    return r;
}

std::vector<BYTE> CSimVbiRecord::Vps(BYTE typeCode, const CLabel& l)
{
    std::vector<BYTE> r = Header(typeCode, 16, false);
    const int cni = l.cni;
    BYTE line[16] = {};
    line[0] = 0x55; // run-in
    line[1] = 0x51; // start code
    line[2] = static_cast<BYTE>((cni >> 12) & 0xF);
    line[8] = static_cast<BYTE>(((cni >> 6) & 3) << 6 | (l.day & 0x1F) << 1 | ((l.month >> 3) & 1));
    line[9] = static_cast<BYTE>((l.month & 7) << 5 | (l.hour & 0x1F));
    line[10] = static_cast<BYTE>((l.minute & 0x3F) << 2 | ((cni >> 10) & 3));
    line[11] = static_cast<BYTE>(((cni >> 8) & 3) << 6 | (cni & 0x3F));
    line[12] = l.programmeType;
    r.insert(r.end(), line, line + 16);
    return r;
}

std::vector<BYTE> CSimVbiRecord::Cc(BYTE typeCode, BYTE first, BYTE second)
{
    std::vector<BYTE> r = Header(typeCode, 4, false);
    r.insert(r.end(), {OddParity(first), OddParity(second), 0x00, 0x00});
    return r;
}

std::vector<BYTE> CSimVbiRecord::Wss(BYTE typeCode, int aspect, int enhanced, int subtitles, int others)
{
    // Group 1: three aspect bits and their odd-parity bit.
    const int a = aspect & 7;
    const int parity = 1 ^ Bit(a, 0) ^ Bit(a, 1) ^ Bit(a, 2);
    const int bits = a | parity << 3 | (enhanced & 0xF) << 4 | (subtitles & 7) << 8 | (others & 7) << 11;
    std::vector<BYTE> r = Header(typeCode, 4, false);
    r.insert(r.end(), {static_cast<BYTE>(bits & 0xFF), static_cast<BYTE>(bits >> 8), 0x00, 0x00});
    return r;
}

std::vector<BYTE> CSimVbiRecord::Vitc(BYTE typeCode, int hours, int minutes, int seconds, int frames)
{
    // Eight data bytes, units and tens of each field in the low nibbles
    // (user bits in the high nibbles are 0); the ninth makes the x^8 + 1
    // check over the 82 bits before it (each byte after its two sync bits
    // 1, 0) come out even.
    BYTE data[9] = {
        static_cast<BYTE>(frames % 10),  static_cast<BYTE>(frames / 10),  static_cast<BYTE>(seconds % 10),
        static_cast<BYTE>(seconds / 10), static_cast<BYTE>(minutes % 10), static_cast<BYTE>(minutes / 10),
        static_cast<BYTE>(hours % 10),   static_cast<BYTE>(hours / 10),   0,
    };
    std::array<int, 8> check{};
    int position = 0;
    const auto feed = [&](int bit) { check[position++ % 8] ^= bit; };
    for (int i = 0; i < 8; ++i) {
        feed(1);
        feed(0);
        for (int bit = 0; bit < 8; ++bit)
            feed(Bit(data[i], bit));
    }
    feed(1);
    feed(0);
    for (int bit = 0; bit < 8; ++bit)
        data[8] = static_cast<BYTE>(data[8] | (check[(position + bit) % 8] << bit));
    std::vector<BYTE> r = Header(typeCode, 12, false);
    r.insert(r.end(), data, data + 9);
    r.resize(20, 0x00);
    return r;
}
