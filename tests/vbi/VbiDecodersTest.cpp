// The three service decoders on records built by the line encoders of the
// simulated module.
#include "res/CniTables.h"
#include "sim/SimVbiRecord.h"
#include "vbi/Vbi830Format1Decoder.h"
#include "vbi/Vbi830Format2Decoder.h"
#include "vbi/VbiVpsDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

// A namespace of its own: the file compiles in a batch with others.
namespace vbi_decoders_test {

namespace {

// The data types written to byte 4 of a record header. The encoder takes them as arguments, so
// each test states which service it builds.
constexpr BYTE kTeletext = 5;
constexpr BYTE kVps = 4;

struct CTexts {
    // The four strings Decode writes its results to. Only pty starts with a marker, so a test can
    // tell a decoder that leaves it alone from one that clears it.
    std::string label, pty = "untouched", country, network;
};

// Copies an encoded record into a fixed, zero-filled buffer that a decoder can point into. The
// input may hold at most 52 bytes, the size of a teletext record; a VPS record has 24, so its tail
// stays zero.
std::array<BYTE, 52> Record(const std::vector<BYTE>& bytes)
{
    std::array<BYTE, 52> record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

std::string Padded(const std::string& name)
{
    // The name must have at most 16 bytes, as the subtraction is unsigned and would wrap. "ARD"
    // gets 13 spaces, and an empty name becomes 16 spaces.
    return name + std::string(16 - name.size(), ' ');
}

// The fields a format-2 label and a VPS label share: the date and time, the
// network code and the programme type.
template <typename Label>
void ExpectSameDateAndCodes(const Label& got, const CSimVbiRecord::CLabel& want)
{
    EXPECT_EQ(got.day, want.day);
    EXPECT_EQ(got.month, want.month);
    EXPECT_EQ(got.hour, want.hour);
    EXPECT_EQ(got.minute, want.minute);
    EXPECT_EQ(got.cni, want.cni);
    EXPECT_EQ(got.programmeType, want.programmeType);
}

} // namespace

TEST(VbiDecoders, Format1NamesTheNetworkOfItsIdentification)
{
    auto record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format1(0x4901), true));
    // With no offset set, the decoder expects the framing code in the record, which the last
    // argument of Teletext (true) put there.
    CVbi830Format1Decoder decoder(record.data());
    CTexts t;
    EXPECT_EQ(decoder.Decode(t.label, t.pty, t.country, t.network), "Country=0x49, Network ID=0x01");
    EXPECT_EQ(t.country, "Germany");
    EXPECT_EQ(t.network, "ARD");
    // Format 1 carries no programme type, so the marker must survive the call.
    EXPECT_EQ(t.pty, "untouched");

    // Without the framing code the packet starts one byte earlier.
    record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format1(0x7708), false));
    // The decoder was given a pointer to the array, and assigning to record refills that same
    // storage. It therefore sees the new packet without being built again; only the offset has to
    // change.
    decoder.SetPacketOffset(8);
    decoder.Decode(t.label, t.pty, t.country, t.network);
    EXPECT_EQ(t.label, "Country=0x77, Network ID=0x08");
    EXPECT_EQ(t.network, "Novy Kanal");

    record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format1(0x0000), false));
    decoder.Decode(t.label, t.pty, t.country, t.network);
    EXPECT_EQ(t.country, "UNKNOWN");
    EXPECT_EQ(t.network, "Unknown");
}

TEST(VbiDecoders, Format2LabelFieldsRoundTripAtTheirBounds)
{
    using L = CSimVbiRecord::CLabel;
    // All fields at zero, then each at the largest value its bits hold, then two mixed labels. The
    // maxima are no real dates (month 15, hour 31): the round trip is about bit positions, and a
    // field that spilled into its neighbour would show in the mixed cases.
    const L cases[] = {
        {.lci = 0, .luf = 0, .prf = 0, .pcs = 0, .mi = 0, .day = 0, .month = 0, .hour = 0, .minute = 0, .cni = 0,
         .programmeType = 0},
        {.lci = 3, .luf = 1, .prf = 1, .pcs = 3, .mi = 1, .day = 31, .month = 15, .hour = 31, .minute = 63,
         .cni = 0xFFFF, .programmeType = 0xFF},
        {.lci = 2, .luf = 0, .prf = 1, .pcs = 1, .mi = 0, .day = 17, .month = 9, .hour = 20, .minute = 15,
         .cni = 0x24C1, .programmeType = 0x43},
        {.lci = 1, .luf = 1, .prf = 0, .pcs = 2, .mi = 1, .day = 1, .month = 12, .hour = 23, .minute = 59,
         .cni = 0x1D91, .programmeType = 0x9A},
    };
    for (const L& l : cases) {
        auto record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format2(l), true));
        CVbi830Format2Decoder decoder(record.data());
        CTexts t;
        decoder.Decode(t.label, t.pty, t.country, t.network);
        const CVbi830Format2Decoder::CLabel& got = decoder.GetLabel();
        EXPECT_EQ(got.lci, l.lci);
        EXPECT_EQ(got.luf, l.luf);
        EXPECT_EQ(got.prf, l.prf);
        EXPECT_EQ(got.pcs, l.pcs);
        EXPECT_EQ(got.mi, l.mi);
        ExpectSameDateAndCodes(got, l);
    }

    // The third case again, now for its texts: month 9 gives SEP, and 0x24C1 and 0x43 are looked
    // up as names.
    auto record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format2(cases[2]), true));
    CVbi830Format2Decoder decoder(record.data());
    CTexts t;
    EXPECT_EQ(decoder.Decode(t.label, t.pty, t.country, t.network), "SEP 17 20:15  CNI=0x24C1");
    EXPECT_EQ(t.pty, "football/soccer");
    EXPECT_EQ(t.country, "Switzerland");
    EXPECT_EQ(t.network, "SF 1");

    // Month 13 shows "00"; a CNI of 0 (no code) finds no network.
    record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format2({.day = 2, .month = 13}), true));
    decoder.Decode(t.label, t.pty, t.country, t.network);
    EXPECT_EQ(t.label, "00 02 00:00  CNI=0x0000");
    EXPECT_EQ(t.country, "UNKNOWN");
    EXPECT_EQ(t.pty, "no information");
}

TEST(VbiDecoders, Format2TakesFifteenForAByteThatIsNoCodeword)
{
    auto record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format2({.day = 1, .month = 1}), true));
    // The packet starts at offset 9, nine more bytes precede the label's nibbles, and 11 is the
    // nibble's index, so byte 29 is hit.
    record[9 + 9 + 11] ^= 0x01; // programme type, high nibble
    CVbi830Format2Decoder decoder(record.data());
    CTexts t;
    decoder.Decode(t.label, t.pty, t.country, t.network);
    EXPECT_EQ(decoder.GetNibbles()[11], 15);
    // The bad high nibble reads as 15 and the low one is still 0, which makes 0xF0. The single
    // wrong bit is not corrected, although the Hamming code would allow it.
    EXPECT_EQ(decoder.GetLabel().programmeType, 0xF0);
}

TEST(VbiDecoders, VpsLabelRoundTripsAtItsBounds)
{
    using L = CSimVbiRecord::CLabel;
    // The same bounds as for format 2, without lci, luf, prf, pcs and mi, which are not compared
    // for a VPS label.
    const L cases[] = {
        {.day = 0, .month = 0, .hour = 0, .minute = 0, .cni = 0x0000, .programmeType = 0x00},
        {.day = 31, .month = 15, .hour = 31, .minute = 63, .cni = 0xFFFF, .programmeType = 0xFF},
        {.day = 24, .month = 12, .hour = 23, .minute = 59, .cni = 0x0DC1, .programmeType = 0x10},
    };
    for (const L& l : cases) {
        auto record = Record(CSimVbiRecord::Vps(kVps, l));
        CVbiVpsDecoder decoder(record.data());
        CTexts t;
        decoder.Decode(t.label, t.pty, t.country, t.network);
        const CVbiVpsDecoder::CLabel& got = decoder.GetLabel();
        ExpectSameDateAndCodes(got, l);
    }
    auto record = Record(CSimVbiRecord::Vps(kVps, cases[2]));
    CVbiVpsDecoder decoder(record.data());
    CTexts t;
    EXPECT_EQ(decoder.Decode(t.label, t.pty, t.country, t.network), "DEC 24 23:59  CNI=0x0DC1  PTY=0x10");
    EXPECT_EQ(t.pty, "movie (general)");
    EXPECT_EQ(t.country, "Germany");
    // VPS names come padded to 16 characters, while format 1 gives a bare "ARD" for the same
    // network.
    EXPECT_EQ(t.network, Padded("ARD"));
}

TEST(VbiDecoders, VpsCodesFindTheirRangeAndName)
{
    // Codes at the edges of the country ranges and in the gaps between them. A code inside a range
    // but without a name still gives its country, with a blank network; a code outside gives
    // "UNKNOWN" and "Unknown".
    const struct {
        DWORD cni;
        const char* country;
        std::string network;
    } cases[] = {
        {0x0D41, "Germany", Padded("FESTIVAL")},
        {0x0D80, "UNKNOWN", "Unknown"}, // between two German ranges
        {0x0DC2, "Germany", Padded("ZDF")},
        {0x0DC7, "Germany", Padded("3SAT")},
        {0x04BF, "Switzerland", Padded("")}, // the last code of the first Swiss range
        {0x04C1, "Switzerland", Padded("SF 1")},
        {0x04C2, "Switzerland", Padded("TSR 1")},
        {0x0AC1, "Austria", Padded("ORF-1")},
        {0x07C0, "Ukraine", Padded("1+1")}, // index -1
        {0x07C8, "Ukraine", Padded("NOVY KANAL")},
        {0x0800, "UNKNOWN", "Unknown"},
        {0x04FF, "UNKNOWN", "Unknown"},
        {0x1DC1, "UNKNOWN", "Unknown"}, // the top nibble belongs to the code
    };
    for (const auto& c : cases) {
        // Fresh strings for each case, so a result left from the one before cannot pass.
        std::string country, network;
        CVbiVpsDecoder::LookUp(c.cni, country, network);
        EXPECT_EQ(country, c.country) << std::hex << c.cni;
        EXPECT_EQ(network, c.network) << std::hex << c.cni;
    }
    // Names are 16 characters, not bytes.
    std::string country, network;
    CVbiVpsDecoder::LookUp(0x0481, country, network);
    // The U umlaut takes two bytes in UTF-8. Eight letters and eight spaces make 16 characters but
    // 17 bytes, so Padded, which counts bytes, would add one space too few.
    EXPECT_EQ(network, "TELEZ\xC3\x9CRI        ");
}

TEST(VbiDecoders, EveryNetworkOfTheRegisterIsFoundFromItsOwnCodes)
{
    std::array<BYTE, 52> record{};
    // Both decoders read the one array, which is refilled before each Decode.
    CVbi830Format1Decoder format1(record.data());
    CVbi830Format2Decoder format2(record.data());
    int withPdc = 0;
    for (DWORD t = 0; t < kCniRegisterRows; ++t) {
        // The table has one leading entry, then three per row: the index into the name tables, the
        // high byte and the low byte of the code. Row 2 thus starts at entry 7.
        const DWORD* ni = g_cniFormat1Keys + 1 + 3 * t;
        record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format1(static_cast<WORD>(ni[1] << 8 | ni[2])),
                                                true));
        CTexts t1;
        format1.Decode(t1.label, t1.pty, t1.country, t1.network);
        EXPECT_EQ(t1.country, g_cniCountryNames[ni[0]]) << ni[0];
        EXPECT_EQ(t1.network, g_cniNetworkNames[ni[0]]) << ni[0];

        const DWORD* pdc = g_cniFormat2Keys + 1 + 3 * t;
        // A row whose two bytes are both zero has no format 2 code, and a CNI of 0 would find no
        // network.
        if (pdc[1] == 0 && pdc[2] == 0)
            continue;
        ++withPdc;
        CSimVbiRecord::CLabel label{.day = 1, .month = 1};
        label.cni = static_cast<WORD>(pdc[1] << 8 | pdc[2]);
        record = Record(CSimVbiRecord::Teletext(kTeletext, CSimVbiRecord::Format2(label), true));
        CTexts t2;
        format2.Decode(t2.label, t2.pty, t2.country, t2.network);
        EXPECT_EQ(t2.country, g_cniCountryNames[pdc[0]]) << pdc[0];
        EXPECT_EQ(t2.network, g_cniNetworkNames[pdc[0]]) << pdc[0];
    }
    // Requires that 413 rows went through the format 2 half, so that skipped rows cannot make the
    // test pass unnoticed.
    EXPECT_EQ(withPdc, 822 - 409);
}

} // namespace vbi_decoders_test
