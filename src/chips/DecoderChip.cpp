/*
 * Fills a decoder chip's register records and bit-field databases from constant rows, and serves
 * the map title and the conversions of the sync page's up-downs. The register-map and default
 * loaders turn each row into one call on the records or methods of the base class. The two
 * database writers instead work through the cursor of a CRegDB: they position it, write rows from
 * there with SetField, and finish with the end marker.
 */
#include "chips/DecoderChip.h"

#include "device/RegDB.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CDecoderChip::CDecoderChip(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                           const std::string& partName)
    : CFamVidDec(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    // Part "QMD4425" at address 0x88 gives the title "QMD4425 (0x88) Register Map"; the label
    // takes 7 of the 16 bytes.
    char label[16];
    std::snprintf(label, sizeof label, "(0x%2.2X)", i2cAddress);
    m_title = partName + " " + label + " Register Map";
}

void CDecoderChip::SetPageDefaults(int first, int second)
{
    m_pageDefault1 = first;
    m_pageDefault2 = second;
}

bool CDecoderChip::KnowsSpin(DWORD controlId) const
{
    return std::find(m_syncSpinIds.begin(), m_syncSpinIds.end(), controlId) != m_syncSpinIds.end();
}

void CDecoderChip::ShowNoMatchingId(const char* operation) const
{
    Ctx().Ui().MessageBox(m_className + "::" + operation + "()->No matching ID.", MsgIcon::Exclamation);
}

std::string CDecoderChip::SpinToEdit(DWORD controlId, int value)
{
    if (!KnowsSpin(controlId))
        ShowNoMatchingId("SpinToEdit");
    return std::to_string(value);
}

int CDecoderChip::EditToSpin(DWORD controlId, const std::string& text)
{
    if (!KnowsSpin(controlId))
        ShowNoMatchingId("EditToSpin");
    // atoi stops at the first character that is no digit: "12x" gives 12, and empty text gives 0
    // without a message.
    return std::atoi(text.c_str());
}

void CDecoderChip::ClearRegEntry(DWORD reg)
{
    Record(reg).Init(reg, "", "", 0, 0, -1, 0, 0xFFFFFFFF);
}

void CDecoderChip::LoadRegMap(std::span<const CRegMapRow> rows)
{
    for (const CRegMapRow& row : rows)
        Record(row.sub).Init(row.sub, row.name, "", row.access, row.mask, row.group, row.defaultValue, 0xFFFFFFFF);
}

void CDecoderChip::LoadIndRegMap(std::span<const CIndRegRow> rows, std::size_t nameWidth)
{
    for (const CIndRegRow& row : rows) {
        std::string name = row.name;
        // nameWidth is a minimum, not a limit: with 6, "AGC" gains three blanks, while a longer
        // name is kept whole.
        if (name.size() < nameWidth)
            name.append(nameWidth - name.size(), ' ');
        Record(row.position, kBankIndirect)
            .Init(row.position, name.c_str(), "", row.access, row.mask, -1, row.defaultValue, 0xFFFFFFFF);
    }
}

void CDecoderChip::LoadIndRegAddrs(std::span<const CIndRegRow> rows)
{
    SetHasIndirect(true);
    for (const CIndRegRow& row : rows)
        SetIndRegAddr(row.position, row.address);
}

void CDecoderChip::AddStdDefaultRows(std::span<const CStdDefaultRow> rows)
{
    for (const CStdDefaultRow& row : rows)
        AddStdDefault(row.reg, row.a, row.b, row.c, row.d);
}

void CDecoderChip::AddIndStdDefaultRows(std::span<const CStdDefaultRow> rows)
{
    for (const CStdDefaultRow& row : rows)
        AddIndStdDefault(row.reg, row.a, row.b, row.c, row.d);
}

void CDecoderChip::LoadFieldRows(CRegDB& db, std::span<const CFieldRow> rows)
{
    db.SeekEntry(CRegDB::kSeekFirst);
    for (const CFieldRow& row : rows)
        db.SetField(row.rdwr, row.fadr, row.fpos, row.width, row.radr, row.rpos, "");
    db.SetEndMarker();
}

void CDecoderChip::ApplyFieldEdits(CRegDB& db, std::span<const CFieldEdit> edits)
{
    bool appending = false;
    for (const CFieldEdit& edit : edits) {
        switch (edit.kind) {
        case CFieldEdit::Replace:
            db.FindField(static_cast<DWORD>(edit.fadr), 0);
            break;
        case CFieldEdit::Blank:
            db.FindField(static_cast<DWORD>(edit.fadr), edit.fpos);
            db.ClearField();
            // A Blank has no row to write, so it bypasses the SetField below the switch.
            continue;
        case CFieldEdit::Append:
            // Only the first Append seeks; later ones rely on the cursor SetField left. A Replace
            // or Blank in between would move it, so Appends belong at the end of a list.
            if (!appending)
                db.SeekEntry(CRegDB::kSeekAppend);
            appending = true;
            break;
        case CFieldEdit::Next:
            break;
        }
        db.SetField(edit.rdwr, edit.fadr, edit.fpos, edit.width, edit.radr, edit.rpos, "");
    }
    // After appends the cursor already stands behind the last new row. Otherwise the last edit may
    // have left it in mid-table, so it must seek before the marker is set.
    if (appending)
        db.SetEndMarker();
    else {
        db.SeekEntry(CRegDB::kSeekAppend);
        db.SetEndMarker();
    }
}
