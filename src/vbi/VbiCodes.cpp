/*
 * Holds the code tables and the conversions on them. The Hamming lookup is an inverse table built
 * at compile time, programme types and months are indexed directly once their range is checked,
 * and the key tables are searched by bisection. Nothing here keeps state between calls, so the
 * functions may be called in any order.
 */
#include "vbi/VbiCodes.h"

#include <array>
#include <cstdio>

namespace {

// Codeword of each data value 0 to 15.
constexpr std::array<BYTE, 16> kHamming84 = {0x15, 0x02, 0x49, 0x5E, 0x64, 0x73, 0x38, 0x2F,
                                             0xD0, 0xC7, 0x8C, 0x9B, 0xA1, 0xB6, 0xFD, 0xEA};

// Data value of every byte, -1 where the byte is no codeword.
constexpr std::array<signed char, 256> kHammingValues = [] {
    // Inverts kHamming84: all 256 entries start at -1, then the sixteen codewords get their data
    // value, so a damaged byte stays recognisable as no codeword.
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int value = 0; value < 16; ++value)
        values[kHamming84[value]] = static_cast<signed char>(value);
    return values;
}();

constexpr const char* kReserved = "reserved for future use";
constexpr const char* kUserDefined = "user defined";

// The sixteen texts of each programme-type group 1 to 7.
constexpr const char* kPtyGroups[7][16] = {
    {"movie (general)", "detective/thriller", "adventure/western/war", "science fiction/fantasy/horror", "comedy",
     "soap/melodrama/folklore", "romance", "serious/classical/religious/historical drama", "adult movie",
     "Reserved for future use", "Reserved for future use", "Reserved for future use", "Reserved for future use",
     "Reserved for future use", "Reserved for future use", "User defined"},
    {"news/current affairs (general)", "news/weather report", "news magazine", "documentary",
     "discussion/interview/debate", "social/political issues/economics (general)", "magazines/reports/documentary",
     "economics/social advisory", "remarkable people", kReserved, kReserved, kReserved, kReserved, kReserved,
     kReserved, kUserDefined},
    {"show/game show (general)", "game show/quiz/contest", "variety show", "talk show", "leisure hobbies (general)",
     "tourism/travel", "handicraft", "motoring", "fitness & health", "cooking", "advertisement/shopping", kReserved,
     kReserved, kReserved, kReserved, "alarm/emergency identification"},
    {"sports (general)", "special events (Olympic Games, World Cup etc.)", "sports magazines", "football/soccer",
     "tennis/squash", "team sports (excluding football)", "athletics", "motor sport", "water sport", "winter sports",
     "equestrian", "martial sports", "local sports", kReserved, kReserved, kUserDefined},
    {"children's/youth programmes (general)", "pre-school children's programmes",
     "entertainment programmes for 6 to 14", "entertainment programmes for 10 to 16",
     "informational/educational/school programmes", "cartoons/puppets",
     "education/science/factual topics (general)", "nature/animals/environment", "technology/natural sciences",
     "medicine/physiology/psychology", "foreign countries/expeditions", "social/spiritual sciences",
     "further education", "languages", kReserved, kUserDefined},
    {"music/ballet/dance (general)", "rock/pop", "serious music/classical music", "folk/traditional music", "jazz",
     "musical/opera", "ballet", kReserved, kReserved, kReserved, kReserved, kReserved, kReserved, kReserved,
     kReserved, kUserDefined},
    {"arts/culture (without music, general)", "performing arts", "fine arts", "religion",
     "popular culture/traditional arts", "literature", "film/cinema", "experimental film/video",
     "broadcasting/press", "new media", "arts/culture magazines", "fashion", kReserved, kReserved, kReserved,
     kUserDefined},
};

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

} // namespace

int Hamming84Decode(BYTE byte)
{
    return kHammingValues[byte];
}

BYTE ReverseLow4Bits(BYTE byte)
{
    // The upper four bits are discarded: 0x0B (1011) gives 0x0D (1101), and so does 0xFB.
    return static_cast<BYTE>(((byte & 0x01) << 3) | ((byte & 0x02) << 1) | ((byte & 0x04) >> 1) |
                             ((byte & 0x08) >> 3));
}

BYTE ReverseBits(BYTE byte)
{
    // Bit n lands in bit 7 - n, so 0x27 becomes 0xE4.
    BYTE out = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1 << bit))
            out = static_cast<BYTE>(out | (0x80 >> bit));
    return out;
}

std::string GetPtyText(BYTE code)
{
    if (code == 0x00)
        return "no information";
    if (code < 0x10)
        return "Undefined content";
    // The high digit, 1 to 7 here, picks the group and the low digit the text: 0x41 reads
    // kPtyGroups[3][1], the special events. The tests above keep the group index from going below
    // 0.
    if (code < 0x80)
        return kPtyGroups[(code >> 4) - 1][code & 0x0F];
    // 0xFF has to be caught before the series codes, which take 0x80 to 0xFE.
    if (code == 0xFF)
        return kReserved;
    char text[24];
    std::snprintf(text, sizeof text, "series code: %2.2X", code);
    return text;
}

const char* GetMonthName(int month)
{
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "00";
}

int FindCniRow(const DWORD* triples, DWORD count, DWORD key1, DWORD key2)
{
    // Rows without a code carry the keys (0, 0), so a search for them would hit an arbitrary such
    // row.
    if (key1 == 0 && key2 == 0)
        return -1;
    const auto less = [](DWORD a1, DWORD a2, DWORD b1, DWORD b2) { return a1 < b1 || (a1 == b1 && a2 < b2); };
    DWORD low = 0;
    // Counted in triples, not words; words left over after the last whole triple are ignored.
    DWORD high = count / 3;
    // Narrows to the first triple that is not below the wanted keys. With three triples the search
    // starts at triple 1 and moves on to 0 or 2; an empty table skips the loop. Unsorted triples
    // would make it miss keys that are there.
    while (low < high) {
        const DWORD mid = low + (high - low) / 2;
        const DWORD* t = triples + 3 * mid;
        if (less(t[1], t[2], key1, key2))
            low = mid + 1;
        else
            high = mid;
    }
    // The loop may end past the last triple or on a larger key, so both the bound and the keys are
    // tested, the bound first.
    if (low < count / 3 && triples[3 * low + 1] == key1 && triples[3 * low + 2] == key2)
        return static_cast<int>(triples[3 * low]);
    return -1;
}
