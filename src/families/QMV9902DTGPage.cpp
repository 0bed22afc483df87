#include "families/QMV9902DTGPage.h"

#include "common/DataExchange.h"
#include "common/ScrollCodes.h"
#include "device/DataXfer.h"
#include "res/DacIds.h"
#include "res/RegEditIds.h"

namespace {

// Whether every register the field lies in holds a byte the chip sent.
bool DtgFieldKnown(const CHWRegs& bank, DWORD field)
{
    const DWORD* map = bank.GetFieldMap();
    bool any = false;
    for (DWORD row = 0; map != nullptr && row < CHWRegs::kMaxMapRows; ++row) {
        const DWORD* words = map + row * CHWRegs::kRowStride;
        if (words[1] == 0xFFFFFFFF)
            break;
        if (words[1] != field)
            continue;
        any = true;
        if (!bank.IsRegisterKnown(words[4]))
            return false;
    }
    return any;
}

constexpr int kModeField = 71;
constexpr int kFirstBreakpointField = 98; // breakpoint n (1-16) is 97 + n
constexpr int kFirstLineTypeField = 114;  // line type n is 113 + n
constexpr int kBreakpointMax = 2047;

// The 18 values: field, edit and up-down (0 for the check boxes), maximum.
struct CValueDef {
    int field;
    int edit;
    int spin;
    int max;
};
constexpr CValueDef kValueDefs[18] = {
    {57, DtgValueEdit(0), DtgValueSpin(0), 255},    // a
    {58, DtgValueEdit(1), DtgValueSpin(1), 255},    // b
    {59, DtgValueEdit(2), DtgValueSpin(2), 255},    // c
    {60, DtgValueEdit(3), DtgValueSpin(3), 511},    // d
    {61, DtgValueEdit(4), DtgValueSpin(4), 255},    // d1
    {62, DtgValueEdit(5), DtgValueSpin(5), 511},    // e
    {67, DtgValueEdit(6), DtgValueSpin(6), 4095},   // g
    {63, DtgValueEdit(7), DtgValueSpin(7), 1023},   // h
    {64, DtgValueEdit(8), DtgValueSpin(8), 4095},   // i
    {65, DtgValueEdit(9), DtgValueSpin(9), 2047},   // k
    {66, DtgValueEdit(10), DtgValueSpin(10), 255},  // k1
    {68, DtgValueEdit(11), DtgValueSpin(11), 4095}, // total pixels per line
    {70, IDC_DTG_START_LINE, IDC_DTG_START_LINE_SPIN, 2047},
    {75, IDC_DTG_FIELD_SIZE, IDC_DTG_FIELD_SIZE_SPIN, 2047},
    {74, IDC_DTG_FRAME_SIZE, IDC_DTG_FRAME_SIZE_SPIN, 2047},
    {73, IDC_DTG_ON, 0, 1},
    {72, IDC_DTG_PASS_THROUGH, 0, 1},
    {69, IDC_DTG_FLIP_FIELD, 0, 1},
};

// The items the HDTV labels leave out: d1, g, h, i, k1 (value index) and
// their labels.
constexpr int kHdHiddenValues[5] = {4, 6, 7, 8, 10};
constexpr int kHdHiddenLabels[5] = {1142, 1147, 1144, 1149, 1146};

// Labels in label-set order: a, b, c, d, d1, e, h, i, k, k1, g, total, start
// line, field size, frame size.
const char* const kSdtvLabels[15] = {"Negative HSync Width (a)",
                                     "End of Active Video to 0H (b)",
                                     "Equalization Pulse Width (c)",
                                     "Sync to Active Video (d)",
                                     "Center Equalization Pulse to Active Video (d1)",
                                     "VESA Color Bar Start (e)",
                                     "Broad Pulse Width (h)",
                                     "Full-Line Broad Pulse Width (i)",
                                     "End of Active Video to Sync (k)",
                                     "1st Half-Line Active Video to Center Eq Pulse (k1)",
                                     "Half-line Length (g)",
                                     "Total Pixels per Line",
                                     "DTG Start Line Number",
                                     "Field Size",
                                     "Frame Size"};
const char* const kHdtvLabels[15] = {"Negative HSync Width (a)",
                                     "End of Active Video to 0H (b)",
                                     "Positive HSync Width (c)",
                                     "Sync to Broad Pulse (d)",
                                     "",
                                     "Sync to Active Video (e)",
                                     "",
                                     "",
                                     "End of Broad Pulse to Sync (k)",
                                     "",
                                     "",
                                     "Total Pixels per Line",
                                     "DTG Start Line Number",
                                     "Field Size",
                                     "Frame Size"};

// Breakpoint presets: value and line type of rows 1-16, by mode (modes 3 and
// 9 are generic and have none; rows not listed are 0/0).
struct CBreakpoint {
    int value;
    int lineType;
};
using CSequence = std::array<CBreakpoint, 16>;
const CSequence kSequences[10] = {
    {{{6, 2}, {42, 1}, {1122, 0}, {1126, 1}}},
    {{{6, 4}, {7, 3}, {21, 1}, {561, 0}, {563, 1}, {564, 5}, {568, 4}, {569, 6}, {584, 1}, {1124, 0}, {1126, 1}}},
    {{{6, 2}, {26, 1}, {746, 0}, {751, 1}}},
    {},
    {{{4, 12}, {7, 13}, {10, 12}, {20, 9}, {263, 0}, {264, 7}, {266, 12}, {267, 15}, {269, 13}, {270, 14},
      {272, 12}, {273, 11}, {283, 9}, {284, 8}, {526, 0}}},
    {{{10, 9}, {16, 10}, {46, 9}, {526, 0}}},
    {},
    {},
    {{{3, 13}, {4, 14}, {6, 12}, {24, 9}, {25, 8}, {310, 0}, {312, 12}, {313, 15}, {315, 13}, {317, 12}, {318, 11},
      {335, 9}, {623, 0}, {624, 7}, {626, 12}}},
    {},
};

// Timing presets by mode: a, b, c, d, d1, e, g, h, i, k, k1, total, start
// line, field size, frame size.
const std::array<int, 15> kTimings[10] = {
    {44, 88, 44, 132, 0, 271, 88, 0, 0, 88, 0, 2200, 1, 2047, 1125},
    {44, 88, 44, 132, 0, 271, 88, 0, 0, 88, 0, 2200, 1, 563, 1125},
    {44, 110, 44, 260, 0, 336, 0, 0, 0, 110, 0, 1650, 1, 2047, 750},
    {},
    {64, 88, 32, 145, 0, 192, 429, 400, 795, 20, 10, 858, 1, 263, 525},
    {64, 88, 32, 131, 0, 192, 429, 400, 795, 20, 0, 858, 1, 2047, 525},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1344, 1, 2047, 800},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1312, 1, 2047, 806},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 312, 625},
    {},
};

} // namespace

CQMV9902DTGPage::CQMV9902DTGPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CMyPage(IDD_QMV9902_DTG, device, pageIndex, sheet)
{
    m_state.lineTypes.fill(-1);
    for (int i = 0; i < 15; ++i)
        m_state.labels[i] = kSdtvLabels[i];
    OnClicked(IDC_READ_ALL, [this] {
        RefreshFromDevice();
        ShowMode();
    });
    OnSelChange(IDC_DTG_MODE, [this] {
        // What the user set so far stays on the page; a value the page
        // refuses (the user has been told) undoes the pick and stays to be
        // put right.
        const int shown = m_state.mode;
        if (!ExchangeData(true)) {
            m_state.mode = shown;
            SetCurSel(IDC_DTG_MODE, shown);
            return;
        }
        m_state.mode = GetCurSel(IDC_DTG_MODE);
        SetupForMode(false);
        EnableBreakpointRows();
        SetTimingLabels();
        ExchangeData(false);
    });
    auto apply = [this](int code, int pos) {
        if (code == SB_ENDSCROLL) {
            OnVScroll(code, pos, 0);
            ApplyToDevice();
        }
    };
    for (int n = 0; n < kBreakpoints; ++n)
        OnScroll(DtgBreakpointSpin(n), apply);
    for (const CValueDef& v : kValueDefs)
        if (v.spin)
            OnScroll(v.spin, apply);
}

std::vector<DWORD> CQMV9902DTGPage::BoundFields()
{
    std::vector<DWORD> fields = {kModeField};
    for (int n = 0; n < kBreakpoints; ++n) {
        fields.push_back(static_cast<DWORD>(kFirstBreakpointField + n));
        fields.push_back(static_cast<DWORD>(kFirstLineTypeField + n));
    }
    for (const CValueDef& v : kValueDefs)
        fields.push_back(static_cast<DWORD>(v.field));
    return fields;
}

// ---------------------------------------------------------------- modes

void CQMV9902DTGPage::LoadPreset(bool withTiming)
{
    const int mode = m_state.mode;
    for (int n = 0; n < kBreakpoints; ++n) {
        m_state.breakpoints[n] = kSequences[mode][n].value;
        m_state.lineTypes[n] = kSequences[mode][n].lineType;
    }
    if (withTiming)
        for (int v = 0; v < kSpinValues; ++v)
            m_state.values[v] = kTimings[mode][v];
}

void CQMV9902DTGPage::SetupForMode(bool initial)
{
    const int mode = m_state.mode;
    if (!IsValidMode(mode)) {
        if (initial) {
            SetCurSel(IDC_DTG_MODE, -1);
            ClearTableWithoutMode();
            m_generic = false;
            m_hd = false;
        }
        return;
    }
    if (HasPreset(mode)) {
        LoadPreset(!initial);
        m_generic = false;
    } else {
        m_generic = true;
    }
    m_hd = IsHdMode(mode);
}

void CQMV9902DTGPage::ClearTableWithoutMode()
{
    m_state.mode = -1;
    m_state.breakpoints.fill(0);
    m_state.lineTypes.fill(0);
}

void CQMV9902DTGPage::EnableBreakpointRows()
{
    for (int n = 0; n < kBreakpoints; ++n) {
        EnableControl(m_generic, DtgBreakpointEdit(n));
        EnableControl(m_generic, DtgBreakpointSpin(n));
        EnableControl(m_generic, DtgLineTypeCombo(n));
    }
}

void CQMV9902DTGPage::SetTimingLabels()
{
    const char* const* labels = m_hd ? kHdtvLabels : kSdtvLabels;
    for (int i = 0; i < 15; ++i)
        m_state.labels[i] = labels[i];
    for (int i = 0; i < 5; ++i) {
        const CValueDef& v = kValueDefs[kHdHiddenValues[i]];
        for (int id : {v.edit, v.spin, kHdHiddenLabels[i]})
            ShowControl(m_hd ? 0 : 1, id);
    }
}

// The set-up that follows every read of the chip. While a register of the
// page is not known (a read failed), the page stays as it was.
void CQMV9902DTGPage::ShowMode()
{
    if (!ShadowKnown())
        return;
    SetupForMode(true);
    EnableBreakpointRows();
    SetTimingLabels();
    ExchangeData(false);
}

// ---------------------------------------------------------------- fields

void CQMV9902DTGPage::UpdateFields()
{
    // Without a mode the table shows nothing of the chip's: leave it alone.
    if (m_state.mode >= 0) {
        m_bank0->SetField(kModeField, static_cast<DWORD>(m_state.mode));
        for (int n = 0; n < kBreakpoints; ++n) {
            m_bank0->SetField(static_cast<DWORD>(kFirstBreakpointField + n),
                              static_cast<DWORD>(m_state.breakpoints[n]));
            m_bank0->SetField(static_cast<DWORD>(kFirstLineTypeField + n), static_cast<DWORD>(m_state.lineTypes[n]));
        }
    }
    for (int v = 0; v < kValues; ++v)
        m_bank0->SetField(static_cast<DWORD>(kValueDefs[v].field), static_cast<DWORD>(m_state.values[v]));
}

void CQMV9902DTGPage::UpdateControls()
{
    m_state.mode = static_cast<int>(m_bank0->GetField(kModeField));
    for (int n = 0; n < kBreakpoints; ++n) {
        m_state.breakpoints[n] = static_cast<int>(m_bank0->GetField(static_cast<DWORD>(kFirstBreakpointField + n)));
        m_state.lineTypes[n] = static_cast<int>(m_bank0->GetField(static_cast<DWORD>(kFirstLineTypeField + n)));
    }
    for (int v = 0; v < kValues; ++v)
        m_state.values[v] = static_cast<int>(m_bank0->GetField(static_cast<DWORD>(kValueDefs[v].field)));
    // Mode bits that name no mode: the page shows no mode and an empty
    // table, after an apply as after a read. A preset mode's table is its
    // preset, after an apply as when the page is shown, whatever the rows'
    // registers hold, once the chip told the mode.
    if (!IsValidMode(m_state.mode))
        ClearTableWithoutMode();
    else if (HasPreset(m_state.mode) && DtgFieldKnown(*m_bank0, kModeField))
        LoadPreset(false);
}

bool CQMV9902DTGPage::ExchangeData(bool save)
{
    return UpdateData(save);
}

void CQMV9902DTGPage::DoDataExchange(CDataExchange* pDX)
{
    const bool load = !pDX->m_bSaveAndValidate;
    DDX_CBIndex(pDX, IDC_DTG_MODE, m_state.mode);
    for (int n = 0; n < kBreakpoints; ++n) {
        if (load)
            SetPos(DtgBreakpointSpin(n), m_state.breakpoints[n]);
        DDX_Text(pDX, DtgBreakpointEdit(n), m_state.breakpoints[n]);
        DDV_MinMaxInt(pDX, m_state.breakpoints[n], 0, kBreakpointMax);
        DDX_CBIndex(pDX, DtgLineTypeCombo(n), m_state.lineTypes[n]);
    }
    for (int v = 0; v < kValues; ++v) {
        const CValueDef& def = kValueDefs[v];
        if (!def.spin) {
            DDX_Check(pDX, def.edit, m_state.values[v]);
            continue;
        }
        if (load)
            SetPos(def.spin, m_state.values[v]);
        DDX_Text(pDX, def.edit, m_state.values[v]);
        DDV_MinMaxInt(pDX, m_state.values[v], 0, def.max);
    }
    for (int i = 0; i < 15; ++i)
        DDX_Text(pDX, IDC_DTG_LABEL[i], m_state.labels[i]);
}

// ---------------------------------------------------------------- life of the page

bool CQMV9902DTGPage::OnInitDialog()
{
    for (int n = 0; n < kBreakpoints; ++n)
        SetSpinRange(DtgBreakpointSpin(n), 0, kBreakpointMax, DtgBreakpointEdit(n), 4);
    for (const CValueDef& v : kValueDefs)
        if (v.spin)
            SetSpinRange(v.spin, 0, v.max, v.edit, 4);
    CMyPage::OnInitDialog();
    ShowMode();
    return true;
}

bool CQMV9902DTGPage::OnSetActive()
{
    const bool result = CMyPage::OnSetActive();
    ShowMode();
    return result;
}
