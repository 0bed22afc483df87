/*
 * Flattens a catalogue into pieces, one per row that is not blank, then tests that list in passes.
 * The first counts how often each field bit is covered, the second maps register bits to the field
 * that writes them and compares them with the device's records, and the last looks up the page
 * fields in the first pass's counts. Broken rules are collected as text and do not stop the check,
 * which lets FaultsNotInBase compare two reports.
 */
#include "support/CatalogueCheck.h"

#include "device/Device.h"
#include "device/RegDB.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

namespace {

struct CPiece {
    DWORD writable, field, fieldBit, width, reg, regBit;
};

std::string Hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::vector<CPiece> Pieces(const CRegDB& db)
{
    std::vector<CPiece> pieces;
    for (DWORD row = 0; row < db.GetEntryCount(); ++row) {
        const DWORD* w = db.GetRow(row);
        if (w == nullptr || w[CRegDB::kColRdwr] == CRegDB::kBlank)
            continue;
        pieces.push_back({w[CRegDB::kColRdwr] == CRegDB::kReadWrite ? 1u : 0u, w[CRegDB::kColFadr],
                          w[CRegDB::kColFpos], w[CRegDB::kColWidth], w[CRegDB::kColRadr], w[CRegDB::kColRpos]});
    }
    return pieces;
}

// The register bits a piece covers, as a byte mask; pieces that run past
// bit 7 are reported by the caller.
BYTE RegisterBits(const CPiece& p)
{
    DWORD bits = 0;
    // Clipping at bit 7 keeps the mask within a byte: regBit 6 with width 4 gives 0xC0.
    for (DWORD i = 0; i < p.width && p.regBit + i < 8; ++i)
        bits |= DWORD{1} << (p.regBit + i);
    return static_cast<BYTE>(bits);
}

} // namespace

CCatalogueReport CheckCatalogue(const CRegDB& db, const CDevice& device, const std::vector<DWORD>& pageFields,
                                DWORD bank)
{
    CCatalogueReport report;
    const std::vector<CPiece> pieces = Pieces(db);
    report.rows = static_cast<DWORD>(pieces.size());
    auto fault = [&report](const std::string& text) { report.faults.push_back(text); };

    // Field bits: each covered once, from 0 up to the field's width.
    std::map<DWORD, std::map<DWORD, int>> coverage;
    // A piece with fieldBit 8 and width 2 counts bits 8 and 9; one of width 0 adds no entry, so it
    // alone does not make its field known.
    for (const CPiece& p : pieces)
        for (DWORD i = 0; i < p.width; ++i)
            ++coverage[p.field][p.fieldBit + i];
    report.fields = static_cast<DWORD>(coverage.size());
    for (const auto& [field, bits] : coverage) {
        // The width comes from the highest covered bit, so bits 0 to 7 and 9 give width 10, and
        // bit 8 is reported as covered 0 times.
        const DWORD width = bits.rbegin()->first + 1;
        for (DWORD bit = 0; bit < width; ++bit) {
            const auto it = bits.find(bit);
            const int times = it == bits.end() ? 0 : it->second;
            if (times != 1)
                fault("field " + std::to_string(field) + ": bit " + std::to_string(bit) + " covered " +
                      std::to_string(times) + " times");
        }
    }

    // Register bits: one writer each; registers defined and writable where
    // written; the bits outside the mask.
    std::map<std::pair<DWORD, DWORD>, DWORD> writer; // (register, bit) -> field
    for (const CPiece& p : pieces) {
        const std::string where = "field " + std::to_string(p.field) + ": " + Hex(p.reg);
        if (p.width == 0 || p.regBit + p.width > 8)
            fault(where + " bits run past bit 7");
        const CRegRecord& record = device.Record(p.reg, bank);
        if (!record.IsDefined()) {
            fault(where + " is not a register of the map");
            continue;
        }
        if (!p.writable)
            continue;
        if (!(record.GetAccess() & kRegWritable))
            fault(where + " is written but read-only");
        const BYTE bits = RegisterBits(p);
        for (DWORD bit = 0; bit < 8; ++bit) {
            if (!(bits & (1u << bit)))
                continue;
            // try_emplace keeps the first writer, so a third field on the same bit is also
            // reported against the first. Two pieces of one field that overlap here are reported
            // too.
            const auto [it, first] = writer.try_emplace({p.reg, bit}, p.field);
            if (!first)
                fault(Hex(p.reg) + " bit " + std::to_string(bit) + ": written by fields " +
                      std::to_string(it->second) + " and " + std::to_string(p.field));
        }
        // A read-only register is never written, so nothing of it is saved
        // either: the fault above names it.
        const BYTE outside = static_cast<BYTE>(bits & ~record.GetMask());
        // Bits 0xFF on a writable register with mask 0xE0 leave 0x1F outside.
        if (outside != 0 && (record.GetAccess() & kRegWritable))
            report.maskedOut.push_back({p.field, p.reg, outside});
    }

    // The set makes a field bound by several pages give one fault, in ascending order of field
    // number.
    for (DWORD field : std::set<DWORD>(pageFields.begin(), pageFields.end()))
        if (!coverage.contains(field))
            fault("field " + std::to_string(field) + ": bound by a page but not in the catalogue");
    return report;
}

std::string ToString(const CMaskedOutBits& bits)
{
    return "field " + std::to_string(bits.field) + ": " + Hex(bits.reg) + " bits " + Hex(bits.bits);
}

std::vector<std::string> FaultsNotInBase(const CRegDB& db, const CDevice& device, const CRegDB& base,
                                         const CDevice& baseDevice, DWORD bank)
{
    // Faults are matched by their whole text, so the same break at another field, register or bit
    // counts as added. The empty page list keeps binding faults out of both reports.
    const std::vector<std::string> baseFaults = CheckCatalogue(base, baseDevice, {}, bank).faults;
    std::vector<std::string> added;
    for (const std::string& fault : CheckCatalogue(db, device, {}, bank).faults)
        if (std::find(baseFaults.begin(), baseFaults.end(), fault) == baseFaults.end())
            added.push_back(fault);
    return added;
}

std::vector<std::vector<DWORD>> CatalogueRows(const CRegDB& db)
{
    std::vector<std::vector<DWORD>> rows;
    for (DWORD i = 0; i < db.GetEntryCount(); ++i) {
        const DWORD* row = db.GetRow(i);
        // Blank rows are kept, so an index here is the row number in the database.
        rows.emplace_back(row, row + CRegDB::kRowStride);
    }
    return rows;
}

// GoogleTest prints a list of these in a failure message.
void PrintTo(const CMaskedOutBits& bits, std::ostream* out)
{
    *out << ToString(bits);
}
