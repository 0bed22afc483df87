/*
 * Builds the QMD6650 as a further layer on the QMD6637: each map and database method runs the
 * parent's version first and then applies this chip's rows. Input codes, list positions and
 * standard values are translated through tables that depend on the board and on the kind of input.
 * Interrupt handling depends on the ROM version in the shadow, older ROMs using the QMD6634's way.
 */
#include "chips/QMD6650.h"

#include "decoder/VidDecOutputControlPage.h"
#include "device/DataXfer.h"
#include "shell/LumbraView.h"


namespace {

// The one bit that acknowledging and enabling touch in interrupt set 1.
constexpr BYTE kMacrovisionIntBit = 0x04;

// The component list shows field values 0, 1, 2, 9 and 10.
constexpr DWORD kFirstProgressiveValue = 9;
constexpr int kFirstProgressiveEntry = 3;
// The gap between field value and list entry: 9 - 3 = 6, and likewise 10 - 4.
constexpr DWORD kProgressiveStep = 6;

} // namespace

CQMD6650::CQMD6650(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CQMD6637(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    SetSheetType(4);
    // Replaces the name set by the QMD6637's constructor. From here on the inherited page code
    // skips the steps meant for the QMD6637 class alone.
    SetDeviceClassName(kClassName);
}

bool CQMD6650::IsDvbBoard()
{
    // Without a view the board counts as not DVB, which selects the other input table.
    CLumbraView* view = CLumbraView::Get();
    return view != nullptr && view->GetConfigDlg().IsDecoderDvb();
}

DWORD CQMD6650::RomVersion()
{
    return GetDataXfer()->GetField(kFieldRom) & 0xFF;
}

// ---------------------------------------------------------------- maps

void CQMD6650::BuildRegMap()
{
    CQMD6637::BuildRegMap();
    // Removal comes before the changes, so a register listed in both is present with its new row.
    // The extended rows come last and win over earlier ones.
    for (BYTE reg : qmd6650::RemovedRegisters())
        ClearRegEntry(reg);
    LoadRegMap(qmd6650::RegisterChanges());
    LoadRegTests(qmd6650::RegisterTests());
    CLumbraView* view = CLumbraView::Get();
    if (view != nullptr && view->GetConfigDlg().IsExtendedMode())
        LoadRegMap(qmd6650::ExtendedRegisters());
}

void CQMD6650::BuildIndRegMap()
{
    CQMD6637::BuildIndRegMap();
    LoadIndRegMap(qmd6650::IndirectRegisters(), 0);
}

void CQMD6650::LoadIndRegAddrs()
{
    CQMD6637::LoadIndRegAddrs();
    CDecoderChip::LoadIndRegAddrs(qmd6650::IndirectRegisters());
}

void CQMD6650::LoadDeviceRegDB()
{
    // The edits assume rows the QMD6637 has already edited, so this order must stay.
    CQMD6637::LoadDeviceRegDB();
    if (CRegDB* db = GetRegDB1())
        ApplyFieldEdits(*db, qmd6650::DirectFieldEdits());
    if (CRegDB* db = GetRegDB2())
        ApplyFieldEdits(*db, qmd6650::IndirectFieldEdits());
}

// ---------------------------------------------------------------- inputs and standards

int CQMD6650::StdCodeToIndex(CDataXfer* directXfer)
{
    const DWORD code = directXfer->GetField(kFieldInput);
    // The board type must be the same here and in IndexToStdCode, since a position has a meaning
    // only within one table.
    const auto inputs = qmd6650::Inputs(IsDvbBoard());
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].code == code)
            return static_cast<int>(i);
    // GetInputKind passes this -1 on to KindOfInput for a code that is not in the table.
    return -1;
}

int CQMD6650::IndexToStdCode(DWORD listIndex)
{
    const auto inputs = qmd6650::Inputs(IsDvbBoard());
    // Gives the afeInput column, not the code that StdCodeToIndex searches, so the two are not
    // inverses. A position past the table is returned unchanged.
    return listIndex < inputs.size() ? inputs[listIndex].afeInput : static_cast<int>(listIndex);
}

qmd6650::InputKind CQMD6650::GetInputKind(CDataXfer* directXfer)
{
    return qmd6650::KindOfInput(StdCodeToIndex(directXfer), IsDvbBoard());
}

int CQMD6650::StdFieldToIndex(DWORD value, qmd6650::InputKind kind)
{
    // Component values 9 and 10 become entries 3 and 4. A value of 11 becomes 5, which is past the
    // last entry, and so selects entry 0.
    if (kind == qmd6650::InputKind::Component && value >= kFirstProgressiveValue)
        value -= kProgressiveStep;
    const std::size_t last = qmd6650::StandardList(kind).size() - 1;
    return value <= last ? static_cast<int>(value) : 0;
}

DWORD CQMD6650::StdIndexToField(int index, qmd6650::InputKind kind)
{
    const int last = static_cast<int>(qmd6650::StandardList(kind).size()) - 1;
    // No selection (-1) or a position past the list stores 0, the list's first value.
    if (index < 0 || index > last)
        return 0;
    // Reverses StdFieldToIndex: entries 3 and 4 become 9 and 10, while 0 to 2 stay as they are.
    if (kind == qmd6650::InputKind::Component && index >= kFirstProgressiveEntry)
        return static_cast<DWORD>(index) + kProgressiveStep;
    return static_cast<DWORD>(index);
}

// Four bits: 1 to 7, 9 and 10 are standards, anything else none.
bool CQMD6650::DecodeStandardStatus(BYTE statusCode, BYTE* result3)
{
    // The caller provides three bytes: standard, output format flag and the top status bit. For
    // 0x89 the first is 9 and the third 1; for 0x08 both are 0. The first and third are set even
    // when reading the flag fails and the result is false.
    result3[2] = (statusCode & 0x80) != 0 ? 1 : 0;
    const BYTE standard = statusCode & 0x0F;
    result3[0] = (standard >= 1 && standard <= 7) || standard == 9 || standard == 10 ? standard : 0;
    return ReadOutputFormatFlag(&result3[1], 0);
}

// ---------------------------------------------------------------- interrupts

bool CQMD6650::AckInterrupt()
{
    // ROMs before this version are handled by the QMD6634's code; EnableInterrupt makes the same
    // test so that both use the same registers.
    if (RomVersion() < kFirstRomWithIntSet1)
        return CQMD6634::AckInterrupt();
    CReportOnce report;
    return HostWriteByte(kInterruptPage + kIntClear1Offset, kMacrovisionIntBit, GetI2CAddress(), report);
}

bool CQMD6650::EnableInterrupt(bool on)
{
    if (RomVersion() < kFirstRomWithIntSet1)
        return CQMD6634::EnableInterrupt(on);
    CReportOnce report;
    BYTE mask = 0;
    // A mask that could not be read is not written.
    if (!HostReadByte(kInterruptPage + kIntMask1Offset, &mask, GetI2CAddress(), report))
        return false;
    // Only this bit changes and the other enables are kept: 0x0B becomes 0x0F when switched on,
    // and 0x0F becomes 0x0B when switched off.
    mask = on ? static_cast<BYTE>(mask | kMacrovisionIntBit) : static_cast<BYTE>(mask & ~kMacrovisionIntBit);
    return HostWriteByte(kInterruptPage + kIntMask1Offset, mask, GetI2CAddress(), report);
}

// ---------------------------------------------------------------- page helpers

void CQMD6650::FillFVBitCombo(int mode, int selection)
{
    // The page may not exist yet; there is then no list to fill and the call does nothing.
    CMyPage* page = GetPropPage(CVidDecOutputControlPage::kPageIndex);
    if (page == nullptr)
        return;
    CVidDecOutputControlPage::FillSchemeList(*page, mode, selection);
}
