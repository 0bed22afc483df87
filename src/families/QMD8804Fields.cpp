/*
 * Builds two catalogues that tie field numbers to register bits, one for the direct registers and
 * one for the indirect. A row maps one run of bits within a single register, so a field spread
 * over several registers has several rows with the same number, each giving the position of its
 * part in the field. In the direct list the register is a sub-address; in the indirect list it is
 * a record index.
 */
#include "families/QMD8804Fields.h"

namespace {

// One whole-register or bit-range entry: field bits 0 up.
CQMD8804FieldRow Rw(int field, DWORD reg, DWORD high, DWORD low, DWORD fieldBit = 0)
{
    // The width comes from the inclusive bit range: Rw(106, 0x81, 7, 0, 4) places 8 bits, from
    // register bit 0 up, at field bit 4. The bounds are unsigned, so high must not be less than
    // low or the width wraps round.
    return {1, field, fieldBit, high - low + 1, reg, low};
}

CQMD8804FieldRow Ro(int field, DWORD reg, DWORD high, DWORD low, DWORD fieldBit = 0)
{
    // Same layout with 0 in front, used for registers that the chip's register map marks as read
    // only, such as 0x94.
    return {0, field, fieldBit, high - low + 1, reg, low};
}

std::vector<CQMD8804FieldRow> BuildDirect()
{
    std::vector<CQMD8804FieldRow> rows = {
        Rw(0, 0x89, 7, 0), Rw(1, 0x8A, 7, 0), Rw(2, 0x88, 7, 0), Rw(3, 0x8C, 7, 2), Rw(4, 0x8D, 7, 2),
        Rw(5, 0x8B, 7, 2), Rw(6, 0xAA, 7, 0), Rw(7, 0xAB, 7, 0), Rw(8, 0xA9, 7, 0), Rw(9, 0x84, 7, 3),
        Rw(10, 0x85, 7, 0), Rw(11, 0x86, 7, 0),
        Rw(12, 0xC3, 4, 4), Rw(13, 0xC3, 2, 2), Rw(14, 0xC3, 0, 0), Rw(15, 0xB0, 7, 7), Rw(16, 0xB0, 6, 6),
        Rw(17, 0xB0, 5, 5), Rw(18, 0xB0, 4, 4), Rw(19, 0xB0, 3, 0),
    };
    // The sixteen input selections 0xB1 to 0xC0.
    for (int k = 0; k < 16; ++k) {
        // Each selection takes three field numbers: k 2 is register 0xB3 with fields 26, 27 and
        // 28. The last one, k 15, ends at 67, which is why the next list starts at 68.
        const DWORD reg = 0xB1 + static_cast<DWORD>(k);
        rows.push_back(Rw(20 + 3 * k, reg, 6, 4));
        rows.push_back(Rw(21 + 3 * k, reg, 3, 0));
        rows.push_back(Rw(22 + 3 * k, reg, 7, 7));
    }
    rows.insert(rows.end(), {Rw(68, 0xC1, 7, 4), Rw(69, 0xC1, 3, 0), Rw(70, 0xC2, 7, 4), Rw(71, 0xC2, 3, 0),
                             Rw(72, 0xE2, 7, 0), Rw(73, 0xC7, 6, 6)});
    // Bits 0 to 5 become fields 74 to 79 in rising order, unlike the status loops below.
    for (DWORD n = 0; n < 6; ++n)
        rows.push_back(Rw(74 + static_cast<int>(n), 0xEA, n, n));
    // Field 106 has 12 bits, the upper eight in 0x81 and the lower four in the top half of 0x82:
    // bytes 0x35 and 0xA0 give 0x35A, or 858. The other split fields keep their low byte in one
    // register and put the rest at field bit 8. Register 0xD2 serves two fields, with bit 4 for
    // 118 and bits 3 to 0 for the top of 119.
    rows.insert(rows.end(),
                {Rw(80, 0xA3, 7, 0), Rw(81, 0xA4, 7, 0), Rw(82, 0xA2, 7, 0), Rw(83, 0xA6, 7, 0),
                 Rw(84, 0xA7, 7, 0), Rw(85, 0xA5, 7, 0), Rw(86, 0xCD, 7, 0), Rw(87, 0xC4, 2, 2),
                 Rw(88, 0xCF, 2, 2), Rw(89, 0xCE, 3, 3), Rw(90, 0xCE, 2, 2), Rw(91, 0xCF, 7, 4),
                 Rw(92, 0xCF, 1, 0), Rw(93, 0xCC, 7, 0), Rw(94, 0xC6, 6, 5), Rw(95, 0xC6, 4, 0),
                 Rw(96, 0xCE, 1, 0), Rw(97, 0xC8, 6, 6), Rw(98, 0xC9, 1, 0), Rw(99, 0xC8, 3, 2),
                 Rw(100, 0xC7, 3, 0), Rw(101, 0xCB, 7, 0), Rw(102, 0xCA, 7, 0), Rw(103, 0xC7, 7, 7),
                 Rw(104, 0xC7, 4, 4), Rw(105, 0x9C, 5, 0),
                 // The HPLL terminal count: its high bits come first.
                 Rw(106, 0x81, 7, 0, 4), Rw(106, 0x82, 7, 4, 0),
                 Rw(107, 0xC4, 5, 4), Rw(108, 0x8E, 6, 6), Rw(109, 0x8E, 1, 1), Rw(110, 0x8E, 0, 0),
                 Ro(111, 0x94, 7, 7), Ro(112, 0x94, 6, 6), Ro(113, 0x94, 4, 4), Ro(114, 0x94, 3, 3),
                 Ro(115, 0x9E, 7, 0), Ro(115, 0x9F, 7, 0, 8), Ro(116, 0xA0, 7, 0), Ro(116, 0xA1, 3, 0, 8),
                 Rw(117, 0xD6, 7, 0), Rw(117, 0xD7, 3, 0, 8), Rw(118, 0xD2, 4, 4), Rw(119, 0xD1, 7, 0),
                 Rw(119, 0xD2, 3, 0, 8), Rw(120, 0xD3, 7, 0), Rw(120, 0xD4, 3, 0, 8), Rw(121, 0xD8, 7, 0),
                 Rw(121, 0xD9, 2, 0, 8), Rw(122, 0xDA, 7, 0), Rw(123, 0xDB, 7, 0), Rw(124, 0xDC, 7, 0),
                 Ro(125, 0xE8, 7, 0), Ro(125, 0xE9, 3, 0, 8),
                 Rw(126, 0x9D, 0, 0), Rw(127, 0xE1, 0, 0), Rw(128, 0xD5, 0, 0), Rw(129, 0x95, 1, 0),
                 Rw(130, 0x8F, 2, 2), Rw(131, 0x8F, 1, 1), Rw(132, 0x8F, 0, 0), Rw(133, 0xD0, 7, 7),
                 Rw(134, 0xD0, 6, 6), Rw(135, 0xD0, 5, 5), Rw(136, 0xD0, 3, 3), Rw(137, 0xD0, 2, 0),
                 Rw(138, 0xC5, 7, 6), Rw(139, 0xC5, 5, 5), Rw(140, 0xC5, 3, 3), Rw(141, 0xC5, 1, 1),
                 Rw(142, 0xC5, 0, 0), Rw(143, 0x95, 6, 6), Rw(144, 0x95, 5, 4), Rw(145, 0x95, 3, 2),
                 Rw(146, 0xF4, 4, 3), Rw(147, 0xF4, 2, 2), Rw(148, 0xF4, 1, 1), Rw(149, 0xF4, 0, 0),
                 Ro(150, 0x20, 0, 0)});
    // Counts down through the register: field 151 is bit 7 and field 158 is bit 0.
    for (DWORD n = 0; n < 8; ++n)
        rows.push_back(Ro(151 + static_cast<int>(n), 0x21, 7 - n, 7 - n));
    rows.insert(rows.end(),
                {Ro(159, 0xF6, 7, 0), Rw(160, 0xF7, 7, 0), Rw(161, 0xF9, 7, 7), Rw(162, 0xF9, 6, 6),
                 Rw(163, 0xF9, 5, 0), Rw(164, 0xFA, 7, 0), Rw(164, 0xFB, 3, 0, 8), Rw(165, 0xFC, 0, 0),
                 Rw(166, 0xFE, 0, 0), Rw(167, 0xFF, 7, 7), Rw(168, 0xFF, 6, 6), Rw(169, 0xFF, 5, 5),
                 Rw(170, 0xFF, 4, 4), Rw(171, 0xFF, 3, 0), Rw(172, 0xFD, 2, 2), Rw(173, 0xE0, 0, 0)});
    // Falls the same way, from field 174 at bit 7 to field 181 at bit 0.
    for (DWORD n = 0; n < 8; ++n)
        rows.push_back(Ro(174 + static_cast<int>(n), 0xE3, 7 - n, 7 - n));
    rows.insert(rows.end(), {Ro(182, 0xE4, 6, 6), Ro(183, 0xE4, 5, 5), Ro(184, 0xE4, 4, 4), Ro(185, 0xE4, 3, 3),
                             Ro(186, 0xE4, 1, 0), Ro(187, 0xE5, 7, 0), Ro(188, 0xE6, 7, 0), Ro(189, 0x80, 7, 0),
                             Ro(190, 0xA8, 7, 0), Ro(191, 0xE7, 7, 0)});
    return rows;
}

std::vector<CQMD8804FieldRow> BuildIndirect()
{
    // The nine CSC coefficients, 16 bits each, low byte first.
    constexpr DWORD kCscLow[] = {2, 0, 6, 4, 10, 8, 14, 12, 16};
    std::vector<CQMD8804FieldRow> rows;
    for (int f = 0; f < 9; ++f) {
        // The field order differs from the record order, hence the table: field 0 starts at record
        // 2 (CSC_GL1) and field 1 at record 0 (CSC_BL1).
        rows.push_back(Rw(f, kCscLow[f], 7, 0));
        rows.push_back(Rw(f, kCscLow[f] + 1, 7, 0, 8));
    }
    // Fields 9 to 18 are the ten filter bytes in records 18 to 27, one whole byte each.
    for (int n = 0; n < 10; ++n)
        rows.push_back(Rw(9 + n, 18 + static_cast<DWORD>(n), 7, 0));
    rows.push_back(Rw(239, 104, 6, 6));
    // Four records form one 30-bit value. The first gives only its upper six bits, so the others
    // start at field bits 6, 14 and 22; a first byte of 0x0C adds 3.
    rows.insert(rows.end(), {Ro(240, 105, 7, 2), Ro(240, 106, 7, 0, 6), Ro(240, 107, 7, 0, 14),
                             Ro(240, 108, 7, 0, 22)});
    return rows;
}

} // namespace

const std::vector<CQMD8804FieldRow>& QMD8804DirectCatalogue()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<CQMD8804FieldRow> rows = BuildDirect();
    return rows;
}

const std::vector<CQMD8804FieldRow>& QMD8804IndirectCatalogue()
{
    static const std::vector<CQMD8804FieldRow> rows = BuildIndirect();
    return rows;
}
