/*
 * Runs several decoders from one body of code, with a traits table supplying whatever differs
 * between them. The constructor binds the table, BuildRegMap and LoadDeviceRegDB load its
 * registers and field edits, and the list and up-down conversions search its rows. The conversions
 * come in pairs, one from a page position to field values and one back, and both sides read the
 * same rows so that they agree. Field values pass through the CDataXfer given by the caller.
 */
#include "chips/QMD4402.h"

#include "device/DataXfer.h"
#include "device/RegDB.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "shell/LumbraDoc.h"

#include <cstdlib>

using older_decoder::CTraits;

CQMD4402::CQMD4402(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CQMD4402(deviceIndex, familyCode, chipNumber, i2cAddress, partName, older_decoder::Qmd4402())
{
}

// Derived chips enter here with their own table. It is kept by reference, so it must outlive the
// device object.
CQMD4402::CQMD4402(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName, const CTraits& traits)
    : CDecoderChip(deviceIndex, familyCode, chipNumber, i2cAddress, partName), m_traits(traits)
{
    SetAddrMode(2);
    SetDeviceClassName(traits.className);
}

void CQMD4402::BuildRegMap()
{
    LoadRegMap(m_traits.registers);
    LoadRegTests(m_traits.registerTests);
}

void CQMD4402::LoadDeviceRegDB()
{
    // Without a database or any edits the family's field rows stay as they are.
    CRegDB* db = GetRegDB1();
    if (db == nullptr || m_traits.fieldEdits.empty())
        return;
    // Appended rows are gathered and applied after the loop, so the searches below run on the
    // inherited rows and cannot hit a row added here.
    std::vector<CFieldEdit> appended;
    for (const CFieldEdit& edit : m_traits.fieldEdits) {
        if (edit.kind == CFieldEdit::Append) {
            appended.push_back(edit);
            continue;
        }
        // FindField also selects the row that ClearField or SetField then changes. After a failed
        // search the edit has to be skipped, or another row would be overwritten.
        if (!db->FindField(static_cast<DWORD>(edit.fadr), edit.fpos)) {
            Ctx().Ui().MessageBox(GetDeviceClassName() + "::LoadDeviceRegDB()-> Failed to find field to modify",
                                  MsgIcon::Exclamation);
            continue;
        }
        if (edit.kind == CFieldEdit::Blank)
            db->ClearField();
        else
            db->SetField(edit.rdwr, edit.fadr, edit.fpos, edit.width, edit.radr, edit.rpos, "");
    }
    if (!appended.empty())
        ApplyFieldEdits(*db, appended);
}

void CQMD4402::ResetDevice(DWORD milliseconds)
{
    // A failed write is reported by the transfer; the wait is kept.
    const BYTE reset = 0x01;
    if (CDataXfer* transfer = GetDataXfer())
        static_cast<void>(transfer->WriteBlock(kSoftwareReset, 1, &reset, -1));
    // The wait is cut to 16 bits: 65535 ms is the longest, and 65536 would wait 0.
    CLumbraDoc::Hold(milliseconds & 0xFFFF);
}

bool CQMD4402::WriteIndirect(BYTE offset, WORD count, const BYTE* data, BYTE i2cAddress, DWORD base,
                             bool pausePoller, DWORD extra)
{
    return WriteIndirectReg(offset, count, data, i2cAddress, base, pausePoller, extra);
}

bool CQMD4402::ReadIndirect(BYTE offset, WORD count, BYTE* data, BYTE i2cAddress, DWORD base, bool pausePoller,
                            DWORD extra)
{
    return ReadIndirectReg(offset, count, data, i2cAddress, base, pausePoller, extra);
}

DWORD CQMD4402::GetServiceDataSize(DWORD serviceCode)
{
    // The table holds three sizes for codes 1, 4 and 5, and a fourth that serves every other code.
    switch (serviceCode) {
    case 1: return m_traits.serviceSizes[0];
    case 4: return m_traits.serviceSizes[1];
    case 5: return m_traits.serviceSizes[2];
    default: return m_traits.serviceSizes[3];
    }
}

// Returns null for a control without an offset; the two conversions below then fall back to the
// family's rule.
const older_decoder::CSpinOffset* CQMD4402::FindSpin(DWORD controlId) const
{
    for (const older_decoder::CSpinOffset& spin : m_traits.spins)
        if (spin.controlId == controlId)
            return &spin;
    return nullptr;
}

std::string CQMD4402::SpinToEdit(DWORD controlId, int position)
{
    // With an offset of 128, position 130 shows as "2" and position 120 as "-8". EditToSpin adds
    // the same offset back.
    if (const older_decoder::CSpinOffset* spin = FindSpin(controlId))
        return std::to_string(position - spin->offset);
    return CDecoderChip::SpinToEdit(controlId, position);
}

int CQMD4402::EditToSpin(DWORD controlId, const std::string& text)
{
    if (const older_decoder::CSpinOffset* spin = FindSpin(controlId))
        return std::atoi(text.c_str()) + spin->offset;
    return CDecoderChip::EditToSpin(controlId, text);
}

// Returns the first row whose cared-for bits all match, so row order decides when several rows
// fit. Bit n of the care mask makes input field n count; with a mask of 0x05 just fields 0 and 2
// are compared. A setting that fits no row gives -1, the page's "no selection".
int CQMD4402::StdCodeToIndex(CDataXfer* directXfer)
{
    const int fields = m_traits.inputFieldCount;
    for (std::size_t index = 0; index < m_traits.inputs.size(); ++index) {
        const older_decoder::CInputRow& row = m_traits.inputs[index];
        bool match = true;
        for (int n = 0; n < fields && match; ++n)
            if ((row.care & (1u << n)) != 0 && directXfer->GetField(older_decoder::kInputFields[n]) != row.bits[n])
                match = false;
        if (match)
            return static_cast<int>(index);
    }
    return -1;
}

void CQMD4402::SetInputBits(CDataXfer* directXfer, int position)
{
    // With inputAnyIndex set, row 0 is written whatever the position, even for -1. Otherwise -1 or
    // a position past the table leaves the input fields alone.
    const std::size_t count = m_traits.inputs.size();
    if (m_traits.inputAnyIndex)
        position = 0;
    if (position < 0 || static_cast<std::size_t>(position) >= count)
        return;
    const older_decoder::CInputRow& row = m_traits.inputs[static_cast<std::size_t>(position)];
    // Every input field is written, including those the row's care mask ignores when reading back.
    for (int n = 0; n < m_traits.inputFieldCount; ++n)
        directXfer->SetField(older_decoder::kInputFields[n], row.bits[n]);
}

void CQMD4402::SetCombBits(CDataXfer* directXfer, int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= m_traits.comb.size())
        return;
    // One list position spreads over three fields, which have to be written together for
    // GetCombIndex to find the position again.
    const older_decoder::CCombCode& code = m_traits.comb[static_cast<std::size_t>(position)];
    directXfer->SetField(13, code.field13);
    directXfer->SetField(14, code.field14);
    directXfer->SetField(15, code.field15);
}

int CQMD4402::GetCombIndex(CDataXfer* directXfer)
{
    // The way back is a function of the table, since the chips combine the three fields
    // differently.
    return m_traits.combIndex(directXfer->GetField(13), directXfer->GetField(14), directXfer->GetField(15));
}
