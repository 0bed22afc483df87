/*
 * Describes the output page purely as data: the table goes to the base class, which does all
 * loading, range checking and writing. Two helpers build the up-down rows, keeping each edit
 * paired with its up-down.
 */
#include "families/QMV9902OutputPage.h"

#include "res/DacIds.h"

namespace {

// Fields run by state within a component: 51 + state + 3 * component, so state 2 of component 1 is
// field 56.
constexpr CFieldBinding Amplitude(int state, int component, int field)
{
    return {CBindKind::SpinEdit, IDC_OUT_AMP_EDIT[state][component], field, IDC_OUT_AMP_SPIN[state][component],
            0, 1023, 4};
}
constexpr CFieldBinding Sync(int item, int field, int max)
{
    return {CBindKind::SpinEdit, IDC_OUT_SYNC_EDIT[item], field, IDC_OUT_SYNC_SPIN[item], 0, max, 4};
}

// The base class keeps a span over this array, so it must outlive the page; static storage ensures
// that.
const CFieldBinding kQmv9902OutputBindings[] = {
    Amplitude(0, 0, 51),
    Amplitude(0, 1, 54),
    Amplitude(1, 0, 52),
    Amplitude(1, 1, 55),
    Amplitude(2, 0, 53),
    Amplitude(2, 1, 56),
    {CBindKind::Toggle, IDC_OUT_HS_POL, 141},
    {CBindKind::Toggle, IDC_OUT_VS_POL, 142},
    Sync(0, 130, 1023), // HS_OUT Length, 10 bits
    Sync(1, 132, 1023), // VS_OUT Length (Field 1), 10 bits
    Sync(2, 134, 1023), // VS_OUT Length (Field 2), 10 bits
    Sync(3, 131, 8191), // HS_OUT Delay, 13 bits
    Sync(4, 133, 2047), // VS_OUT Delay (Field 1), 11 bits
    Sync(5, 135, 2047), // VS_OUT Delay (Field 2), 11 bits
    {CBindKind::Check, IDC_OUT_MACROVISION, 147},
    {CBindKind::Check, IDC_OUT_CGMS, 146},
    {CBindKind::Edit, IDC_OUT_CGMS_HEADER, 145, 0, 0, 63, 4},      // 6 bits
    {CBindKind::Edit, IDC_OUT_CGMS_PAYLOAD, 148, 0, 0, 16383, 5}, // 14 bits
};

} // namespace

CQMV9902OutputPage::CQMV9902OutputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMV9902TablePage(IDD_QMV9902_OUTPUT, device, pageIndex, sheet, kQmv9902OutputBindings)
{
}
