/*
 * Two constant tables tie a configured chip to its code: one maps a family code and chip number to
 * a part name and constructor, the other maps a family code to a set-up function. FindChipClass
 * searches the first, and the caller builds the device through the entry's construct pointer.
 * RunFamilySetUp then takes that finished device and picks the second table's row by the device's
 * own family code. The set-up functions share one template, which casts the device to its family
 * class and runs the steps in a fixed order.
 */
#include "device/ChipClasses.h"

#include "chips/QMD2281.h"
#include "chips/QMD2281A.h"
#include "chips/QMD2281AM1.h"
#include "chips/QMD2290.h"
#include "chips/QMD4402.h"
#include "chips/QMD4417.h"
#include "chips/QMD4425.h"
#include "chips/QMD6631.h"
#include "chips/QMD6634.h"
#include "chips/QMD6637.h"
#include "chips/QMD6650.h"
#include "decoder/FamVidDec.h"
#include "device/Device.h"
#include "device/GenericI2C.h"
#include "families/Q447EncModule.h"
#include "families/Q449EncModule.h"
#include "families/QMD8804.h"
#include "families/QMA7720.h"
#include "families/QME1205.h"
#include "families/QMV9902.h"

#include <array>

namespace {

// Gives every chip class a plain function of the ChipConstructor signature, so its address fits
// the table. A class needs a constructor taking these five arguments, and the caller owns the
// result.
template <typename Chip>
std::unique_ptr<CDevice> Construct(DWORD slot, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                                   const std::string& partName)
{
    return std::make_unique<Chip>(slot, familyCode, chipNumber, i2cAddress, partName);
}

// Chip numbers restart in each family, so only the pair identifies a row: number 3 is QMD4425
// under kFamilyVidDec but QME1205 under kFamilyVidEnc. If a pair were entered twice, the earlier
// row would win.
const CChipClass kChipClasses[] = {
    {kFamilyVidDec, 1, "QMD4402PFP", &Construct<CQMD4402>},
    {kFamilyVidDec, 2, "QMD4417CPFP", &Construct<CQMD4417>},
    {kFamilyVidDec, 3, "QMD4425", &Construct<CQMD4425>},
    {kFamilyVidDec, 4, "QMD6631PFP", &Construct<CQMD6631>},
    {kFamilyVidDec, 5, CQMD6634::kPartName, &Construct<CQMD6634>},
    {kFamilyVidDec, 6, CQMD6637::kPartName, &Construct<CQMD6637>},
    {kFamilyVidDec, 7, CQMD2281::kPartName, &Construct<CQMD2281>},
    {kFamilyVidDec, 8, CQMD2281A::kPartName, &Construct<CQMD2281A>},
    {kFamilyVidDec, 9, CQMD2281AM1::kPartName, &Construct<CQMD2281AM1>},
    {kFamilyVidDec, 10, CQMD2290::kPartName, &Construct<CQMD2290>},
    {kFamilyVidDec, 11, CQMD6650::kPartName, &Construct<CQMD6650>},
    {kFamilyVidEnc, 1, "Q447 Encoder Module", &Construct<CQ447EncModule>},
    {kFamilyVidEnc, 2, "Q449 Encoder Module", &Construct<CQ449EncModule>},
    {kFamilyVidEnc, 3, "QME1205", &Construct<CQME1205>},
    {kFamilyQMD8804, 1, CQMD8804::kPartName, &Construct<CQMD8804>},
    {kFamilyQMV9902, 1, CQMV9902::kPartName, &Construct<CQMV9902>},
    {kFamilyQMA7720, 1, CQMA7720::kPartName, &Construct<CQMA7720>},
    {kFamilyGenericI2C, 1, CGenericI2C::kPartName, &Construct<CGenericI2C>},
};

// Set-up steps of a family: attach its bit-field databases, load its
// catalogue, build its property sheet, then the chip's own database rows.
using FamilySetUp = void (*)(CDevice& device);

struct CFamilySetUp {
    DWORD familyCode;
    FamilySetUp run;
};

// A family's set-up, in the order every family takes: its databases, the
// family's fields, the sheet, then the chip's own edits of the fields.
template <typename Family, typename SetupSheet>
void SetUpFamily(CDevice& device, SetupSheet setupSheet)
{
    auto* member = dynamic_cast<Family*>(&device);
    // A device of another class is left untouched, with no error raised.
    if (member == nullptr)
        return;
    member->AttachRegDBs();
    member->LoadFamilyRegDB();
    setupSheet(*member);
    member->LoadDeviceRegDB();
}

void SetUpVidDec(CDevice& device)
{
    // The lambda hides the differing SetupPropSheet signatures from the template; this family's
    // sheet depends on the chip number.
    SetUpFamily<CFamVidDec>(device, [](CFamVidDec& decoder) { decoder.SetupPropSheet(decoder.GetChipNumber()); });
}

void SetUpVidEnc(CDevice& device)
{
    SetUpFamily<CFamVidEnc>(device, [](CFamVidEnc& encoder) { encoder.SetupPropSheet(); });
}

void SetUpQMV9902(CDevice& device)
{
    SetUpFamily<CFamQMV9902>(device, [](CFamQMV9902& dac) { dac.SetupPropSheet(0); });
}

void SetUpQMD8804(CDevice& device)
{
    SetUpFamily<CFamQMD8804>(device, [](CFamQMD8804& family) { family.SetupPropSheet(); });
}

void SetUpQMA7720(CDevice& device)
{
    SetUpFamily<CFamQMA7720>(device, [](CFamQMA7720& digitiser) { digitiser.SetupPropSheet(); });
}

// One row per family class of this build that has a set-up; a family
// joins the table together with its class. The encoder modules (encoder
// chips 1 and 2) and the generic device have none.
const CFamilySetUp kFamilySetUps[] = {
    {kFamilyVidDec, &SetUpVidDec},
    {kFamilyVidEnc, &SetUpVidEnc},
    {kFamilyQMD8804, &SetUpQMD8804},
    {kFamilyQMV9902, &SetUpQMV9902},
    {kFamilyQMA7720, &SetUpQMA7720},
};

} // namespace

// The returned pointer refers to the static table, so it stays valid and must not be freed.
const CChipClass* FindChipClass(DWORD familyCode, DWORD chipNumber)
{
    for (const CChipClass& chip : kChipClasses)
        if (chip.familyCode == familyCode && chip.chipNumber == chipNumber)
            return &chip;
    return nullptr;
}

void RunFamilySetUp(CDevice& device)
{
    // The encoder row below matches on family alone, so chips 1 and 2 must leave here; chip 3 goes
    // on to SetUpVidEnc.
    if (device.GetFamily() == kFamilyVidEnc && (device.GetChipNumber() == 1 || device.GetChipNumber() == 2))
        return;
    // The loop does not stop at a match, so a second row for one family would run as well.
    for (const CFamilySetUp& family : kFamilySetUps)
        if (family.familyCode == device.GetFamily())
            family.run(device);
}
