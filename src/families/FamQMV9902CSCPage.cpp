/*
 * Shows and edits a colour conversion matrix of three rows, each with three coefficients and an
 * offset, held as text in twelve cells. UpdateControls turns the chip's bit fields into text, and
 * DoDataExchange moves text and switches between members and widgets. On a save, ExchangeData
 * refuses a number the fields cannot hold before UpdateFields encodes the edited cells. Presets
 * replace only the page's texts and switches and leave the bit fields alone. The number of
 * fraction bits, the preset table and the labels can be changed by a derived page.
 */
#include "families/FamQMV9902CSCPage.h"

#include "common/DataExchange.h"
#include "common/NumberText.h"
#include "device/DataXfer.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "res/DacIds.h"
#include "res/RegEditIds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Fields of each cell: the integer (or offset) field and the fraction field
// (-1 for offsets).
constexpr int kIntegerField[12] = {22, 28, 16, 34, 24, 30, 18, 35, 26, 32, 20, 36};
// The -1 entries fall on cells 3, 7 and 11, the same ones IsOffset picks; the two must agree.
constexpr int kFractionField[12] = {23, 29, 17, -1, 25, 31, 19, -1, 27, 33, 21, -1};
constexpr int kBypassField = 37;
constexpr int kRgbOutputField = 144;
constexpr int kProtectionField = 156;
// Coefficients are sign and magnitude, not two's complement: an integer field of 0x21 is -1, and
// 0x1F is the largest whole part, 31.
constexpr DWORD kSignBit = 0x20;       // of a coefficient's integer field
constexpr DWORD kMagnitudeBits = 0x1F;
// Also sign and magnitude, with the magnitude in steps of 4.
constexpr DWORD kOffsetSign = 0x200;   // of an offset field
constexpr DWORD kOffsetMagnitude = 0x1FF;
constexpr std::size_t kMaxCellText = 31;

// Four labels a row: the output first, then its three inputs in coefficient order. Label i
// therefore does not describe cell i: label 1 names the input of cell 0.
const char* const kRgbToYcbcrLabels[12] = {"Yd  = ", "Gd", "Bd", "Rd", "Cb  = ", "Gd",
                                           "Bd",     "Rd", "Cr  = ", "Gd", "Bd", "Rd"};
const char* const kYcbcrToRgbLabels[12] = {"Gd  = ", "Yd", "Cb", "Cr", "Bd  = ", "Yd",
                                           "Cb",     "Cr", "Rd  = ", "Yd", "Cb", "Cr"};

// 2^-1 to 2^-14.
constexpr double kPowers[14] = {1.0 / 2,    1.0 / 4,    1.0 / 8,    1.0 / 16,   1.0 / 32,
                                1.0 / 64,   1.0 / 128,  1.0 / 256,  1.0 / 512,  1.0 / 1024,
                                1.0 / 2048, 1.0 / 4096, 1.0 / 8192, 1.0 / 16384};

// Six presets: HDTV RGB to YCbCr (SMPTE), HDTV YCbCr to RGB (SMPTE), HDTV RGB
// to YCbCr (0 - 1023), SDTV RGB to YCbCr (SMPTE), SDTV YCbCr to RGB (SMPTE),
// SDTV RGB to YCbCr (0 - 1023).
const char* const kPresets[6 * 12] = {
    "0.7152",  "0.0722",  "0.2126",  "0",    "-0.3942", "0.5114", "-0.1172", "512",
    "-0.4646", "-0.0468", "0.5114",  "512",  //
    "1",       "-0.1831", "-0.4577", "328",  "1",       "1.8142", "0",       "-929",
    "1",       "0",       "1.5396",  "-788", //
    "0.6142",  "0.0620",  "0.1826",  "64",   "-0.3385", "0.4392", "-0.1006", "512",
    "-0.3990", "-0.0402", "0.4392",  "512",  //
    "0.587",   "0.114",   "0.299",   "0",    "-0.338",  "0.511",  "-0.173",  "512",
    "-0.428",  "-0.083",  "0.511",   "512",  //
    "1",       "-0.336",  "-0.698",  "529",  "1",       "1.733",  "0",       "-887",
    "1",       "0",       "1.370",   "-701", //
    "0.504",   "0.098",   "0.257",   "64",   "-0.291",  "0.439",  "-0.148",  "512",
    "-0.368",  "-0.071",  "0.439",   "512",
};

bool IsOffset(int cell)
{
    return cell % 4 == 3;
}

void Tell(const std::string& text)
{
    Ctx().Ui().MessageBox(text, MsgIcon::Exclamation);
}

} // namespace

CFamQMV9902CSCPage::CFamQMV9902CSCPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, DWORD deviceIndex)
    : CMyPage(IDD_CSC, device, pageIndex, sheet), m_presetTable(kPresets), m_presetCount(6),
      m_deviceIndex(deviceIndex)
{
    OnClicked(IDC_READ_ALL, [this] { RefreshFromDevice(); });
    OnClicked(IDC_CSC_HDTV, [this] { m_system = 0; });
    OnClicked(IDC_CSC_SDTV, [this] { m_system = 1; });
    OnClicked(IDC_CSC_RGB_TO_YCBCR, [this] { m_direction = 0; });
    OnClicked(IDC_CSC_YCBCR_TO_RGB, [this] { m_direction = 1; });
    OnClicked(IDC_CSC_SMPTE, [this] { m_codeRange = 0; });
    OnClicked(IDC_CSC_FULL_RANGE, [this] { m_codeRange = 1; });
    // Label set 0 is RGB to YCbCr, 1 the other way; the check box switches the labels but leaves
    // the coefficients as they are.
    OnClicked(IDC_CSC_RGB_OUTPUT, [this] {
        m_labelSet = IsDlgButtonChecked(IDC_CSC_RGB_OUTPUT);
        SetCoefficientLabels(m_labelSet == 0);
    });
    OnClicked(IDC_CSC_LOAD_PRESET, [this] { OnLoadPreset(); });
    // The radio buttons only store a choice for the next preset; a new mode goes to the device at
    // once. Modes 1 and 3 take the YCbCr to RGB labels.
    OnSelChange(IDC_CSC_MODE, [this] {
        m_cscMode = GetCurSel(IDC_CSC_MODE);
        m_labelSet = m_cscMode == 1 || m_cscMode == 3 ? 1 : 0;
        SetCoefficientLabels(m_labelSet == 0);
        ApplyToDevice();
    });
}

// Gives 24 numbers: twelve integer or offset fields, nine fractions and three switches. The -1 of
// an offset must not get in, as the cast would make it a huge field number.
std::vector<DWORD> CFamQMV9902CSCPage::BoundFields()
{
    std::vector<DWORD> fields;
    for (int cell = 0; cell < kCellCount; ++cell) {
        fields.push_back(static_cast<DWORD>(kIntegerField[cell]));
        if (kFractionField[cell] >= 0)
            fields.push_back(static_cast<DWORD>(kFractionField[cell]));
    }
    fields.insert(fields.end(), {kBypassField, kRgbOutputField, kProtectionField});
    return fields;
}

// ---------------------------------------------------------------- settings for a derived page

void CFamQMV9902CSCPage::SetFractionBits(int bits)
{
    // A count out of range is ignored and the earlier one stays.
    if (bits >= 1 && bits <= kMaxFractionBits)
        m_fractionBits = bits;
}

// Keeps the pointer, not a copy: the table must outlive its use by the page and hold twelve texts
// for each preset.
void CFamQMV9902CSCPage::SetPresetTable(const char* const* table, int presetCount)
{
    m_presetTable = table;
    m_presetCount = presetCount;
}

void CFamQMV9902CSCPage::SetCoefficientLabels(bool rgbToYcbcr)
{
    const char* const* labels = rgbToYcbcr ? kRgbToYcbcrLabels : kYcbcrToRgbLabels;
    for (int i = 0; i < kCellCount; ++i) {
        // Member and widget are set together; otherwise the next exchange would bring the old
        // label back.
        m_labelText[i] = labels[i];
        SetControlText(labels[i], IDC_CSC_LABEL[i]);
    }
}

// Records the text twice: m_cellText is what the exchange moves and the user edits, m_shownText
// what the fields last gave. OnLoadPreset changes only the first.
void CFamQMV9902CSCPage::ShowCellText(int cell, const std::string& text)
{
    m_cellText[cell] = text;
    m_shownText[cell] = text;
}

// ---------------------------------------------------------------- number conversions

double CFamQMV9902CSCPage::FractionToValue(DWORD fraction, int bits)
{
    // The highest bit is worth a half: with 4 bits, binary 1010 is 1/2 + 1/8 = 0.625.
    double value = 0.0;
    for (int b = 0; b < bits; ++b)
        if (fraction & (DWORD{1} << b))
            value += kPowers[bits - b - 1];
    return value;
}

// Takes off the largest step that still fits, bit by bit. With 4 bits, 0.7 leaves 0.2 after 1/2,
// 0.075 after 1/8 and 0.0125 after 1/16, giving binary 1011. The rounding below reads
// kPowers[bits], so `bits` may be 13 at most.
DWORD CFamQMV9902CSCPage::ValueToFraction(double remainder, int bits)
{
    DWORD fraction = 0;
    for (int b = bits - 1; b >= 0; --b) {
        const double step = kPowers[bits - b - 1];
        if (remainder >= step) {
            remainder -= step;
            fraction |= DWORD{1} << b;
        }
    }
    if (remainder >= kPowers[bits])
        ++fraction; // half a step or more rounds up
    return fraction;
}

double CFamQMV9902CSCPage::CoefficientToValue(int sign, DWORD integer, DWORD fraction) const
{
    const double value = integer + FractionToValue(fraction, m_fractionBits);
    return sign ? -value : value;
}

void CFamQMV9902CSCPage::EncodeCoefficient(double value, int* sign, DWORD* integer, DWORD* fraction) const
{
    *sign = value < 0 ? 1 : 0;
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    *integer = static_cast<DWORD>(whole);
    *fraction = ValueToFraction(magnitude - whole, m_fractionBits);
    // Rounding can fill the fraction completely: with 4 bits, 1.97 rounds to 16 sixteenths, which
    // becomes fraction 0 and integer 2.
    if (*fraction >= (DWORD{1} << m_fractionBits)) {
        *fraction -= DWORD{1} << m_fractionBits;
        ++*integer;
    }
}

// ---------------------------------------------------------------- fields and texts

void CFamQMV9902CSCPage::UpdateControls()
{
    for (int cell = 0; cell < kCellCount; ++cell) {
        const DWORD v = m_bank0->GetField(static_cast<DWORD>(kIntegerField[cell]));
        if (IsOffset(cell)) {
            // Field 0x280 has the sign set and magnitude 0x80, so it shows as -512.
            const long magnitude = static_cast<long>(v & kOffsetMagnitude) * 4;
            char text[32];
            std::snprintf(text, sizeof text, "%ld", (v & kOffsetSign) ? -magnitude : magnitude);
            ShowCellText(cell, text);
            continue;
        }
        const DWORD f = m_bank0->GetField(static_cast<DWORD>(kFractionField[cell]));
        // Three decimals can be coarser than the fraction field, so the text does not always lead
        // back to the same bits.
        ShowCellText(cell, FormatNumber("%6.3lf", CoefficientToValue((v & kSignBit) ? 1 : 0, v & kMagnitudeBits, f)));
    }
    m_bypass = m_bank0->GetField(kBypassField) ? 1 : 0;
    m_rgbOutput = m_bank0->GetField(kRgbOutputField) ? 1 : 0;
    m_protection = m_bank0->GetField(kProtectionField) ? 1 : 0;
}

bool CFamQMV9902CSCPage::IsTooLong(int cell) const
{
    return !IsOffset(cell) && m_cellText[cell].size() > kMaxCellText;
}

// Turns a cell's text into field values without storing them; CellFits uses it as a test and
// EncodeCell for the real update. The fraction is left unset for an offset.
bool CFamQMV9902CSCPage::EncodeText(int cell, DWORD* integerField, DWORD* fractionField) const
{
    const std::string& text = m_cellText[cell];
    if (IsOffset(cell)) {
        // An offset loses what is below a step of 4: -929 becomes 0x200 | 232 = 0x2E8, which reads
        // back as -928.
        const long v = std::strtol(text.c_str(), nullptr, 10);
        if (v < -kMaxOffset || v > kMaxOffset)
            return false;
        *integerField = (v < 0 ? kOffsetSign : 0) | ((static_cast<DWORD>(std::labs(v)) / 4) & kOffsetMagnitude);
        return true;
    }
    const double value = ParseNumber(text);
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(std::fabs(value) < 32.0))
        return false;
    int sign = 0;
    DWORD integer = 0;
    EncodeCoefficient(value, &sign, &integer, fractionField);
    if (integer > kMagnitudeBits)
        return false; // a fraction that carried the magnitude to 32
    *integerField = integer | (sign ? kSignBit : 0);
    return true;
}

bool CFamQMV9902CSCPage::CellFits(int cell, std::string* refusal) const
{
    DWORD integer = 0, fraction = 0;
    // A coefficient too long to read is the update's to tell.
    if (IsTooLong(cell) || EncodeText(cell, &integer, &fraction))
        return true;
    const std::string quoted = "\"" + m_cellText[cell] + "\"";
    if (IsOffset(cell)) {
        *refusal = CellName(cell) + ": " + quoted + " is out of range; offsets lie between -2047 and 2047.";
    } else {
        // All integer and fraction bits set, 31 + (1 - 2^-bits), so the limit in the message
        // follows SetFractionBits.
        const double largest = 32.0 - std::ldexp(1.0, -m_fractionBits);
        *refusal = CellName(cell) + ": " + quoted + " is out of range; coefficients lie between " +
                   FormatNumber("%.3lf", -largest) + " and " + FormatNumber("%.3lf", largest) + ".";
    }
    return false;
}

// Counts from 1 for the user: cell 6 is row 2, coefficient 3, and cell 7 is row 2, offset.
std::string CFamQMV9902CSCPage::CellName(int cell)
{
    const std::string row = "CSC row " + std::to_string(cell / 4 + 1);
    return IsOffset(cell) ? row + ", offset" : row + ", coefficient " + std::to_string(cell % 4 + 1);
}

std::string CFamQMV9902CSCPage::BoxName(int id) const
{
    for (int cell = 0; cell < kCellCount; ++cell)
        if (IDC_CSC_CELL[cell] == id)
            return CellName(cell);
    return CMyPage::BoxName(id);
}

// Encodes one edited cell into its fields; false when the rest of the
// update must be skipped. A cell that does not fit was refused when the
// page was saved and is left as it is.
bool CFamQMV9902CSCPage::EncodeCell(int cell)
{
    if (IsTooLong(cell)) {
        Tell(kTooLongText);
        return false;
    }
    DWORD integer = 0, fraction = 0;
    if (!EncodeText(cell, &integer, &fraction))
        return true;
    m_bank0->SetField(static_cast<DWORD>(kIntegerField[cell]), integer);
    // An offset has no fraction field; its -1 must not reach SetField.
    if (!IsOffset(cell))
        m_bank0->SetField(static_cast<DWORD>(kFractionField[cell]), fraction);
    return true;
}

// Writes only edited cells. Encoding an untouched one again would round it to the three decimals
// shown: with 11 fraction bits, a fraction of 1 shows as 0.000 and would go back as 0.
void CFamQMV9902CSCPage::UpdateFields()
{
    for (int cell = 0; cell < kCellCount; ++cell)
        if (IsCellEdited(cell) && !EncodeCell(cell))
            return;
    // Reached only when no edited cell was too long; otherwise the switches keep their field
    // values, while cells before the long one are already stored.
    m_bank0->SetField(kBypassField, m_bypass ? 1 : 0);
    m_bank0->SetField(kRgbOutputField, m_rgbOutput ? 1 : 0);
    m_bank0->SetField(kProtectionField, m_protection ? 1 : 0);
}

// A cell its fields cannot hold stops an apply before anything is written.
bool CFamQMV9902CSCPage::ExchangeData(bool save)
{
    if (!UpdateData(save))
        return false;
    // Checks ranges only when saving, and stops at the first bad cell, which gets the focus after
    // the message.
    for (int cell = 0; save && cell < kCellCount; ++cell) {
        std::string refusal;
        if (IsCellEdited(cell) && !CellFits(cell, &refusal)) {
            Tell(refusal);
            GotoDlgCtrl(IDC_CSC_CELL[cell]);
            return false;
        }
    }
    return true;
}

// One list serves both directions; pDX decides whether texts go to the widgets or come from them.
void CFamQMV9902CSCPage::DoDataExchange(CDataExchange* pDX)
{
    // A cell's text must be a number (an offset's an integer); whether its
    // fields can hold it is told after.
    for (int i = 0; i < kCellCount; ++i) {
        DDX_Text(pDX, IDC_CSC_CELL[i], m_cellText[i]);
        DDV_NumberText(pDX, m_cellText[i], IsOffset(i));
    }
    for (int i = 0; i < kCellCount; ++i)
        DDX_Text(pDX, IDC_CSC_LABEL[i], m_labelText[i]);
    DDX_Check(pDX, IDC_CSC_BYPASS, m_bypass);
    DDX_Check(pDX, IDC_CSC_RGB_OUTPUT, m_rgbOutput);
    DDX_Check(pDX, IDC_CSC_PROTECTION, m_protection);
    // A radio member holds the position within its group, counted from the button named here,
    // which matches the 0 and 1 that the click handlers store.
    DDX_Radio(pDX, IDC_CSC_SMPTE, m_codeRange);
    DDX_Radio(pDX, IDC_CSC_HDTV, m_system);
    DDX_Radio(pDX, IDC_CSC_RGB_TO_YCBCR, m_direction);
    DDX_CBIndex(pDX, IDC_CSC_MODE, m_cscMode);
}

// ---------------------------------------------------------------- life of the page

void CFamQMV9902CSCPage::ResetLabels()
{
    m_labelSet = 0;
    ShowOwnControls();
    SetCoefficientLabels(true);
}

bool CFamQMV9902CSCPage::OnInitDialog()
{
    ResetLabels();
    CMyPage::OnInitDialog();
    return true;
}

bool CFamQMV9902CSCPage::OnSetActive()
{
    const bool result = CMyPage::OnSetActive();
    // Comes after the base call, so each activation ends with the RGB to YCbCr labels, whatever a
    // preset or the output check box had chosen.
    ResetLabels();
    return result;
}

void CFamQMV9902CSCPage::ShowOwnControls()
{
    for (int id : {IDC_CSC_CELL[3], IDC_CSC_CELL[7], IDC_CSC_CELL[11], IDC_CSC_PLUS1, IDC_CSC_PLUS2, IDC_CSC_PLUS3,
                   IDC_CSC_BYPASS, IDC_CSC_RGB_OUTPUT, IDC_CSC_PROTECTION, IDC_CSC_CODE_RANGE_BOX, IDC_CSC_SMPTE,
                   IDC_CSC_FULL_RANGE})
        ShowControl(1, id);
    // The mode list stays hidden on this page, although its handler is connected in the
    // constructor.
    ShowControl(0, IDC_CSC_MODE_LABEL);
    ShowControl(0, IDC_CSC_MODE);
}

// ---------------------------------------------------------------- presets

int CFamQMV9902CSCPage::GetPresetIndex()
{
    // Full range adds 1, HDTV 2 and RGB to YCbCr 4. SDTV, RGB to YCbCr and SMPTE make key 4, which
    // is preset 3. Keys 1 and 3, full range from YCbCr to RGB, have no preset: the user is told
    // and -1 returned.
    const int key = (m_codeRange == 1 ? 1 : 0) + (m_system == 0 ? 2 : 0) + (m_direction == 0 ? 4 : 0);
    static constexpr int kPresetByKey[8] = {4, -1, 1, -1, 3, 5, 0, 2};
    if (kPresetByKey[key] < 0)
        Ctx().Ui().MessageBox(kNoPresetText);
    return kPresetByKey[key];
}

// Saves with UpdateData instead of ExchangeData, so a cell out of range raises no range message
// here; the preset replaces all twelve texts anyway.
void CFamQMV9902CSCPage::OnLoadPreset()
{
    UpdateData(true); // what the user set on the page so far stays
    const int index = GetPresetIndex();
    // A missing combination was already told by GetPresetIndex; the count guards a derived page's
    // shorter table.
    if (index < 0 || index >= m_presetCount || !m_presetTable)
        return;
    for (int cell = 0; cell < kCellCount; ++cell)
        m_cellText[cell] = m_presetTable[index * kCellCount + cell];
    // Labels and the RGB output switch follow the direction, so that they agree with the new
    // coefficients.
    m_labelSet = m_direction;
    SetCoefficientLabels(m_direction == 0);
    m_rgbOutput = m_direction == 1 ? 1 : 0;
    // Only shows the new values; the bit fields change when the page is next applied.
    ExchangeData(false);
}
