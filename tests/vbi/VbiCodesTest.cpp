// Hamming bytes, programme types, months and the country and network
// tables against the data files they were built from.
#include "res/CniTables.h"
#include "sim/SimVbiRecord.h"
#include "vbi/VbiCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Rows of a tab-separated data file without its line of column names. A file that cannot be opened
// fails the test and gives no rows.
std::vector<std::vector<std::string>> ReadTsv(const std::string& name)
{
    std::string path = LUMBRA_CNI_DATA;
    path.append("/").append(name);
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, '\t'))
            cells.push_back(cell);
        // getline gives no cell after a final tab, so an empty last column is added here: "a",
        // tab, "b", tab becomes three cells, the last one empty.
        if (!line.empty() && line.back() == '\t')
            cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// Characters of a UTF-8 text.
int Characters(const std::string& text)
{
    // Counts the bytes that start a character. Continuation bytes have 10 as their top bits and
    // are skipped: C3 A9 is one character, since C3 & C0 is C0 but A9 & C0 is 80.
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

TEST(VbiCodes, OnlyTheSixteenCodewordsDecodeAndNoBitErrorIsCorrected)
{
    std::map<int, int> values; // byte -> value, from the line encoder's parity equations
    for (int v = 0; v < 16; ++v)
        values[CSimVbiRecord::Hamming84(v)] = v;
    // Sixteen entries mean that no two values share a codeword; a clash would have overwritten
    // one.
    ASSERT_EQ(values.size(), 16u);
    for (int byte = 0; byte < 256; ++byte) {
        const auto found = values.find(byte);
        EXPECT_EQ(Hamming84Decode(static_cast<BYTE>(byte)), found == values.end() ? -1 : found->second) << byte;
    }
    // Codewords differ from each other in at least four bits, so one flipped bit never makes
    // another codeword. All 16 x 8 damaged bytes must give -1, where a correcting decoder would
    // return the value.
    for (const auto& [codeword, value] : values)
        for (int bit = 0; bit < 8; ++bit)
            EXPECT_EQ(Hamming84Decode(static_cast<BYTE>(codeword ^ (1 << bit))), -1) << codeword << " bit " << bit;
}

TEST(VbiCodes, BitReversals)
{
    EXPECT_EQ(ReverseBits(0x01), 0x80);
    // 0100 1100 read backwards is 0011 0010.
    EXPECT_EQ(ReverseBits(0x4C), 0x32);
    EXPECT_EQ(ReverseLow4Bits(0x01), 0x08);
    EXPECT_EQ(ReverseLow4Bits(0x06), 0x06);
    EXPECT_EQ(ReverseLow4Bits(0xF3), 0x0C); // the high nibble is dropped
}

TEST(VbiCodes, ProgrammeTypeTextsByGroup)
{
    // The high nibble chooses the group and the low nibble the entry in it. The cases take in the
    // edges: 0x80 and 0xFE are both series codes, shown with their hex digits, while 0xFF just
    // above them is not.
    const std::pair<BYTE, const char*> cases[] = {
        {0x00, "no information"},
        {0x05, "Undefined content"},
        {0x0F, "Undefined content"},
        {0x10, "movie (general)"},
        {0x19, "Reserved for future use"}, // group 1 writes them with capitals
        {0x1F, "User defined"},
        {0x29, "reserved for future use"},
        {0x2F, "user defined"},
        {0x3F, "alarm/emergency identification"},
        {0x41, "special events (Olympic Games, World Cup etc.)"},
        {0x43, "football/soccer"},
        {0x5D, "languages"},
        {0x6F, "user defined"},
        {0x7B, "fashion"},
        {0x80, "series code: 80"},
        {0x9A, "series code: 9A"},
        {0xFE, "series code: FE"},
        {0xFF, "reserved for future use"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(GetPtyText(code), text) << int(code);
}

TEST(VbiCodes, MonthNames)
{
    // Numbers outside 1 to 12 give "00", among them 15, the largest a four-bit field can hold, and
    // a negative one.
    const std::pair<int, const char*> cases[] = {{0, "00"}, {1, "JAN"}, {5, "MAY"}, {12, "DEC"}, {13, "00"},
                                                 {15, "00"}, {-1, "00"}};
    for (const auto& [month, text] : cases)
        EXPECT_STREQ(GetMonthName(month), text) << month;
}

TEST(VbiCodes, BuiltTablesEqualTheDataFiles)
{
    const auto rows = ReadTsv("register.tsv");
    // Must stop the test on a mismatch, because the loop below indexes the rows by the built
    // table's count.
    ASSERT_EQ(rows.size(), kCniRegisterRows);
    std::set<std::string> countries;
    for (DWORD r = 0; r < kCniRegisterRows; ++r) {
        ASSERT_GE(rows[r].size(), 5u);
        // The first column is the row's own position, so the row numbers in the key tables can
        // index `rows` directly.
        EXPECT_EQ(rows[r][0], std::to_string(r));
        EXPECT_EQ(g_cniCountryNames[r], rows[r][1]) << r;
        EXPECT_EQ(g_cniNetworkNames[r], rows[r][2]) << r;
        countries.insert(rows[r][1]);
    }
    EXPECT_EQ(countries.size(), 27u);

    // Each key table: 2466 words, every row once, keys from the data, sorted.
    const auto checkKeys = [&rows](const DWORD* table, int column) {
        // Word 0 counts the words after it: 2466 / 3 = 822 triples of row number, high key byte
        // and low key byte.
        EXPECT_EQ(table[0], 2466u);
        std::set<DWORD> seen;
        for (DWORD t = 0; t < kCniRegisterRows; ++t) {
            const DWORD* triple = table + 1 + 3 * t;
            const std::string& code = rows.at(triple[0])[column];
            // A row without a code gets key 0. A code of hex 4301 is stored as 0x43 and 0x01.
            const DWORD key = code.empty() ? 0 : static_cast<DWORD>(std::stoul(code, nullptr, 16));
            EXPECT_EQ(triple[1], key >> 8) << "row " << triple[0];
            EXPECT_EQ(triple[2], key & 0xFF) << "row " << triple[0];
            seen.insert(triple[0]);
            if (t > 0) {
                const DWORD* before = triple - 3;
                // Equal neighbours are allowed, since all rows without a code share key 0.
                EXPECT_LE((before[1] << 8) | before[2], (triple[1] << 8) | triple[2]);
            }
        }
        // As many different row numbers as triples: no row is repeated, so none is left out.
        EXPECT_EQ(seen.size(), kCniRegisterRows);
    };
    checkKeys(g_cniFormat1Keys, 3);
    checkKeys(g_cniFormat2Keys, 4);

    const auto names = ReadTsv("vps_names.tsv");
    // Runs on across the ranges, so the file must list the names in the order of the built ranges.
    std::size_t next = 0;
    for (const CVpsCniRange& range : g_vpsCniRanges) {
        for (int i = 0; i < range.nameCount; ++i, ++next) {
            ASSERT_LT(next, names.size());
            const auto& row = names[next];
            EXPECT_EQ(std::stoul(row[0], nullptr, 16), range.base);
            EXPECT_EQ(row[1], range.country);
            EXPECT_EQ(std::stoi(row[2]), range.firstIndex + i);
            EXPECT_EQ(std::stoul(row[3], nullptr, 16), range.first + static_cast<DWORD>(i));
            const std::string name = range.names[i];
            // The width is counted in characters, not bytes, as an accented letter takes more than
            // one byte in UTF-8.
            EXPECT_EQ(Characters(name), kVpsNameChars) << name;
            // The built name is the file's text, then nothing but blanks up to the full width.
            EXPECT_EQ(name.substr(0, row[4].size()), row[4]);
            EXPECT_EQ(name.find_first_not_of(' ', row[4].size()), std::string::npos) << name;
        }
        EXPECT_EQ(range.last, range.first + range.nameCount - 1);
    }
    // No name in the file is left without a range.
    EXPECT_EQ(next, names.size());
}

TEST(VbiCodes, FindCniRowFindsEveryRowTheFirstAndTheLastButNeverKeyZero)
{
    for (const DWORD* table : {g_cniFormat1Keys, g_cniFormat2Keys}) {
        for (DWORD t = 0; t < kCniRegisterRows; ++t) {
            const DWORD* triple = table + 1 + 3 * t;
            // Key 0 stands for "no code" and must not be found, even where the table has such
            // rows.
            if (triple[1] == 0 && triple[2] == 0)
                continue;
            // Passes only if no two rows share a key other than 0, as a lookup can return just one
            // of them.
            EXPECT_EQ(FindCniRow(table + 1, table[0], triple[1], triple[2]), static_cast<int>(triple[0]));
        }
        EXPECT_EQ(FindCniRow(table + 1, table[0], 0, 0), -1);
        EXPECT_EQ(FindCniRow(table + 1, table[0], 0xFF, 0xFF), -1);
    }
    // The table is passed from its second word, past the count, which goes in as an argument of
    // its own.
    EXPECT_EQ(FindCniRow(g_cniFormat1Keys + 1, g_cniFormat1Keys[0], 0x43, 0x01), 0);   // Austria, ORF-1
    EXPECT_EQ(FindCniRow(g_cniFormat1Keys + 1, g_cniFormat1Keys[0], 0x77, 0x08), 821); // Ukraine, Novy Kanal
    // A count of words, not triples: a search past the end of a small table
    // would read outside it.
    const DWORD small[] = {5, 0x10, 0x01, 7, 0x20, 0x02};
    // Six words are two triples, and the match is in the last. The two misses that follow lie
    // above the last key and just below the first, 0x1000 against 0x1001.
    EXPECT_EQ(FindCniRow(small, 6, 0x20, 0x02), 7);
    EXPECT_EQ(FindCniRow(small, 6, 0x30, 0x00), -1);
    EXPECT_EQ(FindCniRow(small, 6, 0x10, 0x00), -1);
}
