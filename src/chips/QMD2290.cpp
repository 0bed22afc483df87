/*
 * Turns the QMD2281AM1 into the QMD2290 by running the base class's step first in most methods and
 * then laying its own registers, fields and controls over the result. Indirect registers, reset,
 * unlock and the version check are replaced outright. Some settings go to a separate video
 * encoder, reached by direct register writes or through its device manager. The encoder output
 * choice depends on a remembered value: UpdatePageFromRegs records what the page showed, and
 * UpdateRegsFromPage sends the choice only if it has moved since.
 */
#include "chips/QMD2290.h"

#include "chips/QMD2281Unlock.h"
#include "chips/QMD2290Tables.h"
#include "decoder/VidDecOutputControlPage.h"
#include "decoder/VidDecPage.h"
#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "device/RegDB.h"
#include "i2c/DryRunScope.h"
#include "platform/WaitCursor.h"
#include "shell/LumbraDoc.h"

#include <initializer_list>

namespace {

// Controls of the pages.
constexpr int kEncoderOutput = 1733; // Analog Video: Composite / Component YPbPr
constexpr int kFastLock = 2133;      // Synchronization
constexpr int kStableSync = 2144;
// InitPropPage passes the count 3 by hand, so it must change with this list.
const char* const kGpclChoices[] = {"Interrupt Request (INTREQ)", "Gen. Purpose Ctrl Logic (GPCL)",
                                    "Vertical Blank (VBLK)"};

// Fields of the toggles, by page and control.
struct CToggleField {
    DWORD page;
    int control;
    DWORD field;
};
// Both update methods walk this table, so a new on/off control needs one row here and a
// ShowControls entry in InitPropPage.
constexpr CToggleField kToggles[] = {
    {5, kFastLock, 478}, {5, kStableSync, 569}, {6, 2183, 560}, {6, 2185, 561}, {6, 2184, 562},
};

} // namespace

CQMD2290::CQMD2290(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CQMD2281AM1(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    // The base constructors have already run, so these values replace whatever they set. The
    // inherited page code compares the class name to tell this chip from its bases.
    SetDeviceClassName(kClassName);
    SetSheetType(kSheetType);
    SetAgcInvertCount(2);
}

// ---------------------------------------------------------------- maps

void CQMD2290::BuildRegMap()
{
    CQMD2281AM1::BuildRegMap();
    // Must follow the base call, since these rows are changes to the map it loads.
    LoadRegMap(qmd2290::RegisterChanges());
}

void CQMD2290::BuildIndRegMap()
{
    // The base version isn't called, so this table alone supplies the indirect registers.
    // LoadIndRegAddrs walks the same rows, which keeps each position's record and address
    // together.
    for (const qmd2290::CIndHalfRow& row : qmd2290::IndirectRegisters())
        Record(row.position, kBankIndirect)
            .Init(row.position, row.name, "", kAccessReadWrite, row.mask, -1, 0, row.byteHalf);
}

void CQMD2290::LoadIndRegAddrs()
{
    SetHasIndirect(true);
    for (const qmd2290::CIndHalfRow& row : qmd2290::IndirectRegisters())
        SetIndRegAddr(row.position, row.address);
}

void CQMD2290::LoadDeviceRegDB()
{
    // The base edits come first because the edits below are made to the rows they leave. A
    // database that doesn't exist is skipped.
    CQMD2281AM1::LoadDeviceRegDB();
    if (CRegDB* db = GetRegDB1())
        ApplyFieldEdits(*db, qmd2290::FieldEdits());
    if (CRegDB* db = GetRegDB2())
        ApplyFieldEdits(*db, qmd2290::AppendedIndirectFields());
}

// ---------------------------------------------------------------- operations

void CQMD2290::ResetDevice(DWORD milliseconds)
{
    // Only waits. Just the low 16 bits of the time count, so 70000 would wait for 4464
    // milliseconds.
    CLumbraDoc::Hold(milliseconds & 0xFFFF);
}

void CQMD2290::SetIndirectUnlock(bool on)
{
    WriteUnlock(on, kQMD2290UnlockByte1, kQMD2290UnlockByte2);
}

int CQMD2290::CheckSiliconRev()
{
    return CheckVersionPair(0x04, 0x00);
}

void CQMD2290::SetOutputFormat(DWORD, DWORD a, DWORD b, DWORD c, DWORD d)
{
    CWaitCursor wait;
    const DWORD mode = EncoderModeSelect();
    BYTE sequence[4];
    // The four bytes are worked out before the first write and go out as one sequence after the
    // single registers.
    BuildOutputSequence(sequence, a, b, c, d);
    const BYTE encoder = EncoderAddress();
    WriteEncoderReg(encoder, 0x00, b != 0 ? 0x11 : 0x10);
    WriteEncoderReg(encoder, 0x02, static_cast<BYTE>((c != 0 ? 0x73 : 0x63) | (mode != 0 ? 0x02 : 0x00)));
    WriteEncoderReg(encoder, 0x04, d != 0 ? 0x06 : 0x00);
    WriteEncoderSequence(encoder, 0x0C, sequence);
}

// Writes the same set-up as SetOutputFormat to registers 0x40 higher (0x00 becomes 0x40, 0x0C
// becomes 0x4C), together with 0x01, 0x10 and 0x7C.
void CQMD2290::SetOutputFormatEx(DWORD, DWORD a, DWORD b, DWORD c, DWORD d, DWORD e, DWORD f)
{
    CWaitCursor wait;
    const DWORD mode = EncoderModeSelect();
    BYTE sequence[4];
    BuildOutputSequence(sequence, a, b, c, d);
    const BYTE encoder = EncoderAddress();
    // Either e or f is enough for 0x28; with both zero the value is 0x08.
    WriteEncoderReg(encoder, 0x01, static_cast<BYTE>((e != 0 ? 0x28 : 0x08) | (f != 0 ? 0x20 : 0x00)));
    WriteEncoderReg(encoder, 0x10, f != 0 ? 0x10 : 0x00);
    WriteEncoderReg(encoder, 0x40, b != 0 ? 0x11 : 0x10);
    // The encoder mode adds bit 1: with c set, 0x51 becomes 0x53, and without it 0x41 becomes
    // 0x43.
    WriteEncoderReg(encoder, 0x42, static_cast<BYTE>((c != 0 ? 0x51 : 0x41) | (mode != 0 ? 0x02 : 0x00)));
    WriteEncoderReg(encoder, 0x44, d != 0 ? 0x06 : 0x00);
    WriteEncoderSequence(encoder, 0x4C, sequence);
    WriteEncoderReg(encoder, 0x7C, 0x02);
}

// ---------------------------------------------------------------- pages

void CQMD2290::InitPropPage(DWORD pageIndex)
{
    CQMD2281AM1::InitPropPage(pageIndex);
    // The base's own null check only ended the base call, so the page is tested again here.
    CMyPage* page = GetPropPage(pageIndex);
    if (page == nullptr)
        return;
    switch (pageIndex) {
    case 1:
        page->HideControls({1384, 2027, 2029, 2028, 2030, 2031});
        page->ShowControls({1987, 1733, 1734});
        break;
    case 5: page->ShowControls({kFastLock, 2178, kStableSync, 2055}); break;
    case 6:
        page->ShowControls({2542, 2326, 2328, 2327, 2183, 2185, 2184});
        // Undoes the disabling done by the base, so it has to come after that call.
        for (int id : {2096, 2098, 2097})
            page->EnableControl(true, id);
        page->FillComboBox(CVidDecOutputControlPage::kGpclList, kGpclChoices, 3, 0);
        page->SetControlText("INTREQ/GPCL/VBLK (Pin 27)", 1761);
        break;
    default: break;
    }
}

void CQMD2290::UpdateRegsFromPage(CDataXfer* xfer)
{
    CQMD2281AM1::UpdateRegsFromPage(xfer);
    for (const CToggleField& toggle : kToggles)
        if (auto* page = dynamic_cast<CVidDecPage*>(GetPropPage(toggle.page)))
            xfer->SetField(toggle.field, page->Value(toggle.control) != 0 ? 1 : 0);
    // The encoder output type goes to the first video encoder, a device of
    // its own: only by an apply's write step, never by a dry run (the record
    // of an unchanged store), and only when the user's choice moved it away
    // from what the page showed (a dry run notes that the move reaches
    // beyond the shadow).
    DWORD encoder = 0;
    // Fills in the encoder's number as well; a null result means that there is no encoder to send
    // to.
    CDeviceManager* manager = FindEncoder(&encoder);
    auto* analog = dynamic_cast<CVidDecPage*>(GetPropPage(1));
    // The order matters: Refuses is asked last, so a dry run notes something only when there is an
    // encoder and the choice has really moved.
    if (analog == nullptr || manager == nullptr || analog->Value(kEncoderOutput) == m_shownEncoderOutput
        || CDryRunScope::Refuses())
        return;
    manager->SetModeSelect(encoder, static_cast<DWORD>(analog->Value(kEncoderOutput)));
}

void CQMD2290::UpdatePageFromRegs(CDataXfer* xfer)
{
    CQMD2281AM1::UpdatePageFromRegs(xfer);
    for (const CToggleField& toggle : kToggles)
        if (auto* page = dynamic_cast<CVidDecPage*>(GetPropPage(toggle.page)))
            page->Value(toggle.control) = xfer->GetField(toggle.field) != 0 ? 1 : 0;
    DWORD encoder = 0;
    CDeviceManager* manager = FindEncoder(&encoder);
    auto* analog = dynamic_cast<CVidDecPage*>(GetPropPage(1));
    if (analog == nullptr)
        return;
    // Without an encoder the control keeps its value, which is then recorded below as shown, so an
    // apply sees no move.
    if (manager != nullptr)
        analog->Value(kEncoderOutput) = static_cast<int>(manager->GetModeSelect(encoder));
    m_shownEncoderOutput = analog->Value(kEncoderOutput);
}
