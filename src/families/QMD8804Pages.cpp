/*
 * Moves values between the QMD8804's numbered bit fields and the controls of its property pages.
 * On each page UpdateControls turns field values into control members and texts, and where a page
 * has UpdateFields, that method does the reverse with the inverse conversion, so the two must
 * change together. Fields that need no conversion sit in tables of field and control id, which
 * both directions loop over. Direct fields go through Field and SetFieldValue, or m_bank0 on the
 * CSC page; indirect ones go through m_bank1, which may be null and is tested before use. Scroll
 * and button handlers bring the controls into step first and then call ApplyToDevice. The slider
 * pages also share a flag, m_syncing, that keeps their own control writes from being taken for
 * user input.
 */
#include "families/QMD8804Pages.h"

#include "common/NumberText.h"
#include "common/Util.h"
#include "common/DataExchange.h"
#include "common/ScrollCodes.h"
#include "device/DataXfer.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "decoder/VidDecStatusTexts.h"
#include "res/DacIds.h"
#include "res/QMD8804Ids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <utility>

namespace {

// ---------------------------------------------------------------- chroma

constexpr int kThresholdText = 1045;
constexpr int kThreshold = 1059;
constexpr int kSaturation = 1046;
constexpr int kSaturationText = 1060;
constexpr int kHue = 1047;
constexpr int kHueText = 1061;

// Pairs a field with the control whose value is copied to and from it unchanged. A field that
// needs an offset, an inversion or a text of its own is handled by name in the page's methods
// instead.
struct CFieldMember {
    DWORD field;
    int id;
};
constexpr CFieldMember kChromaFields[] = {{96, 1043}, {94, 1044}, {87, 1394}, {92, 1048}, {88, 1666}};
constexpr DWORD kThresholdField = 95;
constexpr DWORD kSaturationField = 93;
constexpr DWORD kHueField = 86;

// ---------------------------------------------------------------- luma

constexpr int kBrightness = 1029;
constexpr int kBrightnessText = 1062;
constexpr int kContrast = 1030;
constexpr int kContrastText = 1063;
constexpr CFieldMember kLumaFields[] = {{99, 1049}, {97, 1672}, {104, 1053}, {98, 1032}, {103, 1050}};
constexpr DWORD kDelayField = 100;
constexpr DWORD kBrightnessField = 102;
constexpr DWORD kContrastField = 101;

// ---------------------------------------------------------------- CSC

constexpr int kCoefficientCells[] = {0, 1, 2, 4, 5, 6, 8, 9, 10}; // indirect fields 0 to 8
// A direct field, unlike the coefficients beside it on the page: it is read and written through
// m_bank0.
constexpr DWORD kCscModeField = 129;
constexpr std::size_t kMaxCellText = 31;
// 2 to the power 13, so one code step is 1/8192. It has to agree with kFractionBits13, which the
// CSC page's constructor hands to its base class.
constexpr double kScale = 8192.0;

// Twelve texts per preset, three rows of four. The fourth of each row is "0" and has no field
// behind it, matching the gaps in kCoefficientCells. The order of the four presets is fixed by
// GetPresetIndex, and kPresetCount must follow any change in their number.
constexpr const char* kPresets[] = {
    // SDTV, YCbCr to RGB
    "1.164", "-0.391", "-0.813", "0", "1.164", "2.018", "0", "0", "1.164", "0", "1.596", "0",
    // HDTV, YCbCr to RGB
    "1.164", "-0.534", "-0.213", "0", "1.164", "2.115", "0", "0", "1.164", "0", "1.793", "0",
    // SDTV, RGB to YCbCr
    "0.504", "0.098", "0.257", "0", "-0.291", "0.439", "-0.148", "0", "-0.368", "-0.071", "0.439", "0",
    // HDTV, RGB to YCbCr
    "0.614", "0.062", "0.183", "0", "-0.338", "0.439", "-0.101", "0", "-0.399", "-0.040", "0.439", "0",
};
constexpr int kPresetCount = 4;

// Inverse of kCoefficientCells: cell 4 gives field 3, while cells 3, 7 and 11 give -1 because no
// coefficient field belongs to them.
int FieldOfCell(int cell)
{
    for (int f = 0; f < 9; ++f)
        if (kCoefficientCells[f] == cell)
            return f;
    return -1;
}

// ---------------------------------------------------------------- status

struct CStatusField {
    // The id comes first here and the field second, the reverse of CFieldMember. Both are plain
    // integers, so a swapped pair would still compile.
    int id;
    DWORD field;
};
constexpr CStatusField kStatusFields[] = {
    {1014, 179}, {1015, 180}, {1016, 177}, {1009, 181}, {1012, 182}, {1019, 175},
    {1017, 176}, {1018, 184}, {1013, 178}, {1023, 188}, {1020, 183},
};
constexpr BYTE kQmd8804ClearLostLock = 0xE0;

// ---------------------------------------------------------------- output

using M = CVidDecPage::CMember;
using D = CVidDecPage::Ddx;

constexpr M kOutputMembers[] = {
    {IDC_QO_FORMAT, D::Combo},        {IDC_QO_CODE_RANGE, D::Combo},      {IDC_QO_CBCR_FORMAT, D::Combo},
    {IDC_QO_EMBEDDED_SYNCS, D::Check}, {IDC_QO_SAMPLING_601, D::Radio},   {IDC_QO_GPCL, D::Combo},
    {IDC_QO_PALI_FID, D::Combo},      {IDC_QO_CLOCK_OUTPUTS, D::Check},   {IDC_QO_SYNC_OUTPUTS, D::Check},
    {IDC_QO_VBLK_OUTPUT, D::Check},   {IDC_QO_DECIMATION, D::Combo},      {IDC_QO_DATACLK, D::Combo},
    {IDC_QO_POWER_DOWN, D::Check},    {IDC_QO_POWER_SAVE, D::Check},      {IDC_QO_AUTO_POWER_SAVE, D::Check},
    {IDC_QO_EXTRA_DRIVE, D::Check},
};
// ---------------------------------------------------------------- sync

constexpr M kSyncMembers[] = {
    {IDC_QS_AVID_CROP, D::Check},       {IDC_QS_TV_VCR, D::Combo},           {IDC_QS_DECIMATION, D::Combo},
    {IDC_QS_AVID_START, D::Int},        {IDC_QS_AVID_STOP, D::Int},          {IDC_QS_HSYN_START, D::Int},
    {IDC_QS_VSYN_START, D::Int},        {IDC_QS_VSYN_WIDTH, D::Int},         {IDC_QS_VBLK_START, D::Int},
    {IDC_QS_VBLK_STOP, D::Int},         {IDC_QS_CLK1X_DIVIDER, D::Int},      {IDC_QS_HPLL_COUNT, D::Int},
    {IDC_QS_HS_COUNT, D::Int},          {IDC_QS_HS_FREQUENCY, D::Int},       {IDC_QS_VS_COUNT, D::Int},
    {IDC_QS_VS_FREQUENCY, D::Int},      {IDC_QS_LINES, D::Int},              {IDC_QS_HS_POL_NEGATIVE, D::Radio},
    {IDC_QS_VS_POL_NEGATIVE, D::Radio}, {IDC_QS_VS_OUT_SAME, D::Radio},      {IDC_QS_FSC_GLCO, D::Radio},
    {IDC_QS_XTAL_14M, D::Radio},        {IDC_QS_RESYNC_INVERTED, D::Radio},  {IDC_QS_HS_ACTIVITY, D::Text},
    {IDC_QS_VS_ACTIVITY, D::Text},      {IDC_QS_HS_SOURCE, D::Text},         {IDC_QS_VS_SOURCE, D::Text},
    {IDC_QS_HSYN_START_SPIN, D::Spin},  {IDC_QS_VSYN_START_SPIN, D::Spin},   {IDC_QS_VSYN_WIDTH_SPIN, D::Spin},
    {IDC_QS_VBLK_START_SPIN, D::Spin},  {IDC_QS_VBLK_STOP_SPIN, D::Spin},    {IDC_QS_AVID_START_SPIN, D::Spin},
    {IDC_QS_AVID_STOP_SPIN, D::Spin},
};

// Controls that move one field as they are.
constexpr CFieldMember kSyncPlainFields[] = {
    {107, IDC_QS_TV_VCR},         {105, IDC_QS_CLK1X_DIVIDER},   {106, IDC_QS_HPLL_COUNT},
    {108, IDC_QS_HS_POL_NEGATIVE}, {109, IDC_QS_VS_POL_NEGATIVE}, {110, IDC_QS_VS_OUT_SAME},
    {128, IDC_QS_FSC_GLCO},       {127, IDC_QS_XTAL_14M},        {126, IDC_QS_DECIMATION},
};
// Up-downs and their boxes: the field comes from the up-down.
struct CSpinField {
    // For the entries in kSyncSpins the box shows the up-down's position as it is. For those in
    // kSyncDeltas min and max still describe the up-down, 0 to 255, while the box runs from -128
    // to 127.
    int spin, box;
    DWORD field;
    int min, max, chars;
};
constexpr CSpinField kSyncSpins[] = {
    {IDC_QS_HSYN_START_SPIN, IDC_QS_HSYN_START, 117, 0, 4095, 5},
    {IDC_QS_VSYN_START_SPIN, IDC_QS_VSYN_START, 121, 0, 2047, 5},
    {IDC_QS_VSYN_WIDTH_SPIN, IDC_QS_VSYN_WIDTH, 122, 0, 255, 4},
    {IDC_QS_AVID_START_SPIN, IDC_QS_AVID_START, 119, 0, 4095, 5},
    {IDC_QS_AVID_STOP_SPIN, IDC_QS_AVID_STOP, 120, 0, 4095, 5},
};
// The signed VBLK deltas: field as a signed byte, up-down at delta + 128.
constexpr CSpinField kSyncDeltas[] = {
    {IDC_QS_VBLK_START_SPIN, IDC_QS_VBLK_START, 123, 0, 255, 4},
    {IDC_QS_VBLK_STOP_SPIN, IDC_QS_VBLK_STOP, 124, 0, 255, 4},
};
constexpr DWORD kResyncField = 239; // indirect

// Swaps the two halves of the byte range, which makes it its own inverse; the sync page uses it in
// both directions. Field 255 (-1 as a signed byte) gives position 127, and position 127 gives 255
// again; field 0 gives position 128. The argument must lie in 0 to 255.
int DeltaPosition(DWORD field)
{
    return field < 128 ? static_cast<int>(field) + 128 : static_cast<int>(field) - 128;
}

// ---------------------------------------------------------------- slider pages

using G = CQMD8804SliderPage::CGroup;
// The sweep applies one value per division and then the maximum, which makes 65 applies.
constexpr int kSweepDivisions = 64;
constexpr DWORD kSweepPauseMs = 100;

// Both groups have the gain flag off, so their boxes show the plain position, 0 to 255. In
// kComponentGroups the first group has it on, and its boxes show position / 128. The slider pages
// hold a span over these tables and references to their entries, so the tables must outlive the
// pages.
constexpr G kAnalogGroups[] = {
    {{1038, 1731, 1732}, {1108, 1738, 1733}, IDC_QG_GAIN_LOCK, IDC_QA_GAIN_DEFAULT, IDC_QG_GAIN_STEP, false, 3,
     {0, 1, 2}},
    {{1057, 1734, 1735}, {1120, 1736, 1737}, IDC_QG_OFFSET_LOCK, IDC_QG_OFFSET_DEFAULT, IDC_QG_OFFSET_STEP, false, 3,
     {6, 7, 8}},
};
constexpr G kComponentGroups[] = {
    {{1038, 1044, 1049}, {1108, 1112, 1115}, IDC_QG_GAIN_LOCK, IDC_QC_GAIN_DEFAULT, IDC_QG_GAIN_STEP, true, 6,
     {80, 81, 82}},
    {{1057, 1134, 1139}, {1120, 1125, 1129}, IDC_QG_OFFSET_LOCK, IDC_QG_OFFSET_DEFAULT, IDC_QG_OFFSET_STEP, false, 4,
     {83, 84, 85}},
};

// Expands to the seven members a group needs: three sliders, three boxes and the lock. The lock
// has to be a member because the scroll and edit handlers read it with Value. There is no trailing
// comma, so each use supplies its own.
#define QMD8804_GROUP_MEMBERS(g)                                                                                   \
    {g.sliders[0], D::Slider}, {g.sliders[1], D::Slider}, {g.sliders[2], D::Slider}, {g.boxes[0], D::Text},        \
        {g.boxes[1], D::Text}, {g.boxes[2], D::Text}, {g.lock, D::Check}

constexpr M kAnalogMembers[] = {
    QMD8804_GROUP_MEMBERS(kAnalogGroups[0]),
    QMD8804_GROUP_MEMBERS(kAnalogGroups[1]),
    {IDC_QA_CLOCK_PHASE, D::Slider},
    {IDC_QA_CLOCK_PHASE_TEXT, D::Text},
    {IDC_QA_AGC, D::Combo},
    {IDC_QA_C_CLAMP, D::Combo},
    {IDC_QA_Y_CLAMP, D::Combo},
    {IDC_QA_CLAMP_START_SPIN, D::Spin},
    {IDC_QA_CLAMP_WIDTH_SPIN, D::Spin, 1},
};
constexpr M kComponentMembers[] = {
    QMD8804_GROUP_MEMBERS(kComponentGroups[0]),
    QMD8804_GROUP_MEMBERS(kComponentGroups[1]),
};
#undef QMD8804_GROUP_MEMBERS

constexpr CFieldMember kAnalogFields[] = {
    {9, IDC_QA_CLOCK_PHASE}, {12, IDC_QA_AGC}, {13, IDC_QA_C_CLAMP}, {14, IDC_QA_Y_CLAMP},
    {10, IDC_QA_CLAMP_START_SPIN}, {11, IDC_QA_CLAMP_WIDTH_SPIN},
};

// Every member but the hidden "Extra Output Drive" moves one field.
constexpr CFieldMember kOutputFields[] = {
    {137, IDC_QO_FORMAT},        {134, IDC_QO_CODE_RANGE},   {135, IDC_QO_CBCR_FORMAT},
    {136, IDC_QO_EMBEDDED_SYNCS}, {133, IDC_QO_SAMPLING_601}, {138, IDC_QO_GPCL},
    {139, IDC_QO_PALI_FID},      {142, IDC_QO_CLOCK_OUTPUTS}, {140, IDC_QO_SYNC_OUTPUTS},
    {141, IDC_QO_VBLK_OUTPUT},   {144, IDC_QO_DECIMATION},   {145, IDC_QO_DATACLK},
    {132, IDC_QO_POWER_DOWN},    {131, IDC_QO_POWER_SAVE},   {130, IDC_QO_AUTO_POWER_SAVE},
};

} // namespace

// ---------------------------------------------------------------- chroma

void CQMD8804ChromaPage::UpdateFields()
{
    // The slider runs against the field: the complement within five bits is 31 minus the position,
    // so position 31 stores 0 and position 0 stores 31.
    SetFieldValue(kThresholdField, static_cast<DWORD>(~Value(kThreshold) & 31));
    const int hue = Value(kHue);
    // The slider's middle, 128, stands for hue 0, and the field holds a signed byte: position 128
    // stores 0, 255 stores 127 and 0 stores 128, which is -128.
    SetFieldValue(kHueField, static_cast<DWORD>(hue < 128 ? hue + 128 : hue - 128));
    SetFieldValue(kSaturationField, static_cast<DWORD>(Value(kSaturation)));
    for (const CFieldMember& plain : kChromaFields)
        SetFieldValue(plain.field, static_cast<DWORD>(Value(plain.id)));
}

// Undoes the conversions of UpdateFields and builds the texts from the same values, so a text
// describes what was read from the field and not an earlier slider position.
void CQMD8804ChromaPage::UpdateControls()
{
    const DWORD threshold = Field(kThresholdField);
    Value(kThreshold) = static_cast<int>(~threshold & 31);
    // Maps the field's 0 to 31 linearly onto -18 to -30: field 0 shows -18.000 and field 31 shows
    // -30.000. It uses the field value, not the inverted slider position.
    Text(kThresholdText) = FormatNumber("%5.3lf", -18.0 - (threshold * 12) / 31.0);
    Value(kSaturation) = static_cast<int>(Field(kSaturationField));
    Text(kSaturationText) = FormatNumber("%d", Value(kSaturation));
    const int hue = static_cast<int>(Field(kHueField) & 0xFF);
    Value(kHue) = hue < 128 ? hue + 128 : hue - 128;
    Text(kHueText) = FormatNumber("%d", HueDegrees(Value(kHue)));
    for (const CFieldMember& plain : kChromaFields)
        Value(plain.id) = static_cast<int>(Field(plain.field));
}

// ---------------------------------------------------------------- luma

void CQMD8804LumaPage::UpdateFields()
{
    const int position = Value(kDelayPosition);
    // The delay code is not two's complement: codes 0 to 7 are delays 0 to 7, but 8 to 15 count
    // down from -1 to -8. Position 8 (delay 0) stores 0, position 7 (delay -1) stores 8 and
    // position 0 (delay -8) stores 15.
    SetFieldValue(kDelayField, static_cast<DWORD>(position < 8 ? 15 - position : position - 8));
    SetFieldValue(kBrightnessField, static_cast<DWORD>(Value(kBrightness)));
    SetFieldValue(kContrastField, static_cast<DWORD>(Value(kContrast)));
    for (const CFieldMember& plain : kLumaFields)
        SetFieldValue(plain.field, static_cast<DWORD>(Value(plain.id)));
}

void CQMD8804LumaPage::UpdateControls()
{
    const int code = static_cast<int>(Field(kDelayField) & 0x0F);
    // Inverse of the mapping in UpdateFields: code 15 gives position 0 and a shown delay of -8,
    // code 3 gives position 11 and a delay of 3.
    Value(kDelayPosition) = code >= 8 ? 15 - code : code + 8;
    Value(kDelayValue) = Value(kDelayPosition) - 8;
    Value(kBrightness) = static_cast<int>(Field(kBrightnessField));
    Text(kBrightnessText) = FormatNumber("%d", Value(kBrightness));
    Value(kContrast) = static_cast<int>(Field(kContrastField));
    Text(kContrastText) = FormatNumber("%d", Value(kContrast));
    for (const CFieldMember& plain : kLumaFields)
        Value(plain.id) = static_cast<int>(Field(plain.field));
}

// ---------------------------------------------------------------- CSC

CQMD8804CSCPage::CQMD8804CSCPage(CDevice* device, DWORD pageIndex, CMySheet* sheet, DWORD deviceIndex)
    : CFamQMV9902CSCPage(device, pageIndex, sheet, deviceIndex)
{
    // The fraction bits and the preset table describe to the base class the same number format
    // that EncodeS213 and kScale use here; changing one alone would make the page's texts and
    // codes disagree.
    SetFractionBits(kFractionBits13);
    SetPresetTable(kPresets, kPresetCount);
    SetCodeRange(1);
}

// Turns a decimal text into a 16-bit two's complement code with 13 fraction bits. The magnitude is
// rounded first and the sign applied after, so halves round away from zero. "1.164" gives
// 9535.488, hence 9535 or 0x253F; "-0.391" gives 3203, hence 0x10000 - 3203 = 0xF37D. It returns
// false and leaves *code untouched when the rounded value does not fit.
bool CQMD8804CSCPage::EncodeS213(const std::string& text, WORD* code)
{
    const double x = ParseNumber(text);
    const double m = std::fabs(x) * kScale;
    double n = std::floor(m);
    if (m - n >= 0.5)
        n += 1.0;
    // S2.13 holds -4.0 up to 4.0 less one step.
    if (x < 0 ? n > 32768.0 : n > 32767.0)
        return false;
    // The range test above has to come first, as the cast to an integer would lose an overflow.
    // For negative input the mask matters when the magnitude rounds to 0: 0x10000 becomes 0 and
    // not a seventeenth bit.
    const auto magnitude = static_cast<DWORD>(n);
    *code = static_cast<WORD>(x < 0 ? (0x10000 - magnitude) & 0xFFFF : magnitude);
    return true;
}

// Refuses a cell only when its text has no S2.13 code. Cells without a field pass, and so does a
// text over kMaxCellText, because UpdateFields reports that case with its own message. The refusal
// counts rows and coefficients from 1: cell 6 is row 2, coefficient 3.
bool CQMD8804CSCPage::CellFits(int cell, std::string* refusal) const
{
    WORD code = 0;
    if (FieldOfCell(cell) < 0 || m_cellText[cell].size() > kMaxCellText || EncodeS213(m_cellText[cell], &code))
        return true;
    *refusal = "CSC row " + std::to_string(cell / 4 + 1) + ", coefficient " + std::to_string(cell % 4 + 1) + ": \"" +
               m_cellText[cell] + "\" is out of range; coefficients lie between -4.000 and 3.999.";
    return false;
}

void CQMD8804CSCPage::UpdateFields()
{
    for (int f = 0; f < 9; ++f) {
        const int cell = kCoefficientCells[f];
        // An unedited cell keeps its field's exact code. The shown text has only three decimals,
        // so encoding it again could shift the value: code 9534 shows as 1.164, which encodes to
        // 9535.
        if (!IsCellEdited(cell))
            continue;
        // Leaves the whole method: the remaining coefficients and the mode field are not set,
        // while edited cells earlier in the loop already have been.
        if (m_cellText[cell].size() > kMaxCellText) {
            Ctx().Ui().MessageBox(kTooLongText, MsgIcon::Exclamation);
            return;
        }
        WORD code = 0;
        if (EncodeS213(m_cellText[cell], &code) && m_bank1 != nullptr)
            m_bank1->SetField(static_cast<DWORD>(f), code);
    }
    // A negative mode, as a combo box gives with nothing selected, is stored as 0; cast as it is,
    // it would become a huge unsigned value.
    m_bank0->SetField(kCscModeField, m_cscMode < 0 ? 0 : static_cast<DWORD>(m_cscMode));
}

// Shows the nine coefficients as decimals, or as zero when there is no indirect bank.
void CQMD8804CSCPage::UpdateControls()
{
    for (int f = 0; f < 9; ++f) {
        const DWORD code = m_bank1 != nullptr ? m_bank1->GetField(static_cast<DWORD>(f)) & 0xFFFF : 0;
        // Sign-extends the 16-bit code by hand: 0xF37D is 62333, less 65536 is -3203, and divided
        // by 8192 shows as -0.391.
        const int value = code >= 0x8000 ? static_cast<int>(code) - 0x10000 : static_cast<int>(code);
        ShowCellText(kCoefficientCells[f], FormatNumber("%6.3lf", value / kScale));
    }
    m_cscMode = static_cast<int>(m_bank0->GetField(kCscModeField));
}

// Selects a block of kPresets: system 0 picks the HDTV one of a pair and direction 0 the RGB to
// YCbCr pair. Both 0 give index 3, the last block; both nonzero give index 0.
int CQMD8804CSCPage::GetPresetIndex()
{
    return (m_system == 0 ? 1 : 0) + (m_direction == 0 ? 2 : 0);
}

// Hides the fourth cell of each row, which has no field on this chip, together with the other
// controls this page does not drive, and shows the mode combo that UpdateControls and UpdateFields
// work with.
void CQMD8804CSCPage::ShowOwnControls()
{
    for (int id : {IDC_CSC_CELL[3], IDC_CSC_CELL[7], IDC_CSC_CELL[11], IDC_CSC_PLUS1, IDC_CSC_PLUS2, IDC_CSC_PLUS3,
                   IDC_CSC_BYPASS, IDC_CSC_RGB_OUTPUT, IDC_CSC_PROTECTION, IDC_CSC_CODE_RANGE_BOX, IDC_CSC_SMPTE,
                   IDC_CSC_FULL_RANGE})
        ShowControl(0, id);
    ShowControl(1, IDC_CSC_MODE_LABEL);
    ShowControl(1, IDC_CSC_MODE);
}

// ---------------------------------------------------------------- status

// The QMD8804 keeps its lost-lock flag in its own register.
CQMD8804StatusPage::CQMD8804StatusPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecStatusPage(device, pageIndex, sheet, kQmd8804ClearLostLock)
{
}

// Adapts the status dialog to this chip before the base class initialises it. Box 1704, made
// visible here, is the one UpdateControls fills from field 190.
bool CQMD8804StatusPage::OnInitDialog()
{
    ShowControl(1, 1704);
    ShowControl(1, 1705);
    ShowControl(0, 1711);
    ShowControl(0, 1710);
    SetControlText("Device ID", 1707);
    ShowControl(1, 1708);
    ShowControl(0, 1728);
    ShowControl(0, 1024);
    return CVidDecStatusPage::OnInitDialog();
}

// Fills the boxes from fields and writes nothing back. The table's boxes get their wording from
// GetStatusText, which is given the box id as well as the value; the numbers are formatted here.
void CQMD8804StatusPage::UpdateControls()
{
    for (const CStatusField& box : kStatusFields)
        Text(box.id) = GetStatusText(box.id, Field(box.field));
    Text(1704) = FormatNumber("%ld", static_cast<long>(Field(190)));
    Text(1703) = FormatNumber("%ld", static_cast<long>(Field(189)));
    // The chip id is an indirect field, so it is read from m_bank1 and shows as 00000000 when that
    // bank is absent.
    const DWORD id = m_bank1 != nullptr ? m_bank1->GetField(240) : 0;
    Text(1709) = FormatNumber("%8.8lX", static_cast<unsigned long>(id));
    // Field 133 is the one the output page sets from its sampling radio buttons, so this text
    // follows that choice.
    Text(1021) = (Field(133) != 0) ? "SQUARE PIXEL" : "ITU-R BT.601";
}

// ---------------------------------------------------------------- output

CQMD8804OutputPage::CQMD8804OutputPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_QMD8804_OUTPUT, device, pageIndex, sheet, kOutputMembers)
{
}

void CQMD8804OutputPage::UpdateFields()
{
    // A combo box or radio group with no selection yields -1. Clamping it to 0 keeps the cast to
    // DWORD from turning it into 0xFFFFFFFF.
    for (const CFieldMember& plain : kOutputFields)
        SetFieldValue(plain.field, static_cast<DWORD>(std::max(Value(plain.id), 0)));
}

void CQMD8804OutputPage::UpdateControls()
{
    for (const CFieldMember& plain : kOutputFields)
        Value(plain.id) = static_cast<int>(Field(plain.field));
}

// ---------------------------------------------------------------- sync

CQMD8804SyncPage::CQMD8804SyncPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CVidDecPage(IDD_QMD8804_SYNC, device, pageIndex, sheet, kSyncMembers)
{
    // The handlers capture their table entry by value, so they do not depend on the loop variable
    // after the constructor ends.
    for (const CSpinField& spin : kSyncSpins) {
        SetValueRange(spin.box, spin.min, spin.max);
        RouteVScroll(spin.spin);
        OnEditChange(spin.box, [this, spin] { EditToSpinPos(spin.spin, spin.box); });
    }
    for (const CSpinField& delta : kSyncDeltas) {
        SetValueRange(delta.box, -128, 127);
        RouteVScroll(delta.spin);
        OnEditChange(delta.box, [this, delta] {
            // EditToSpinPos would not do here, since box and up-down differ by 128: a typed -28
            // moves the up-down to 100. A text with no digits yet, such as a lone minus sign,
            // parses as 0 and gives the middle position, 128. The window test covers changes that
            // arrive before the dialog exists.
            if (IsCreated())
                SetPos(delta.spin, static_cast<int>(std::strtol(GetDlgItemText(delta.box).c_str(), nullptr, 10)) + 128);
        });
    }
    // These two fields are read from their edit boxes through kSyncPlainFields, unlike the
    // kSyncSpins fields, which come from the up-down. The up-down only follows the box here.
    OnEditChange(IDC_QS_HPLL_COUNT, [this] { EditToSpinPos(IDC_QS_HPLL_COUNT_SPIN, IDC_QS_HPLL_COUNT); });
    OnEditChange(IDC_QS_CLK1X_DIVIDER, [this] { EditToSpinPos(IDC_QS_CLK1X_DIVIDER_SPIN, IDC_QS_CLK1X_DIVIDER); });
}

bool CQMD8804SyncPage::OnInitDialog()
{
    // Ranges are set before the base class initialises the dialog, so positions it loads meet the
    // final limits and not the control's default ones.
    for (const CSpinField& spin : kSyncSpins)
        SetSpinRange(spin.spin, spin.min, spin.max, spin.box, spin.chars);
    for (const CSpinField& delta : kSyncDeltas)
        SetSpinRange(delta.spin, delta.min, delta.max, delta.box, delta.chars);
    SetSpinRange(IDC_QS_HPLL_COUNT_SPIN, 0, 4095, IDC_QS_HPLL_COUNT, 5);
    SetSpinRange(IDC_QS_CLK1X_DIVIDER_SPIN, 0, 63, IDC_QS_CLK1X_DIVIDER, 3);
    return CVidDecPage::OnInitDialog();
}

// Writes the new position into the box paired with the up-down, then applies the page once.
// Windows up-downs report a changed position as SB_THUMBPOSITION and follow it with an
// end-of-scroll message, which is dropped here so that it causes no second apply.
void CQMD8804SyncPage::OnVScroll(int code, int position, int controlId)
{
    if (code != SB_THUMBPOSITION)
        return;
    // The mask must precede the delta's offset: position 100 of a delta becomes -28, and masking
    // afterwards would turn that into 65508.
    position &= 0xFFFF;
    for (const CSpinField& delta : kSyncDeltas)
        if (delta.spin == controlId)
            position -= 128;
    SetControlText(FormatNumber("%d", position), [controlId] {
        for (const CSpinField& spin : kSyncSpins)
            if (spin.spin == controlId)
                return spin.box;
        for (const CSpinField& delta : kSyncDeltas)
            if (delta.spin == controlId)
                return delta.box;
        return 0;
    }());
    ApplyToDevice();
}

void CQMD8804SyncPage::UpdateControls()
{
    // These activity fields are active low: 0 means the signal is there.
    auto detected = [this](DWORD field) { return Field(field) != 0 ? "NOT DETECTED" : "DETECTED"; };
    Text(IDC_QS_HS_ACTIVITY) = detected(111);
    Text(IDC_QS_HS_SOURCE) = Field(112) != 0 ? "HSYNC" : "COMPOSITE";
    Text(IDC_QS_VS_ACTIVITY) = detected(113);
    Text(IDC_QS_VS_SOURCE) = Field(114) != 0 ? "HSYNC" : "COMPOSITE";
    for (const CFieldMember& plain : kSyncPlainFields)
        Value(plain.id) = static_cast<int>(Field(plain.field));
    Value(IDC_QS_RESYNC_INVERTED) = m_bank1 != nullptr ? static_cast<int>(m_bank1->GetField(kResyncField)) : 0;
    Value(IDC_QS_HS_COUNT) = Value(IDC_QS_HS_FREQUENCY) = static_cast<int>(Field(115));
    Value(IDC_QS_VS_COUNT) = Value(IDC_QS_VS_FREQUENCY) = static_cast<int>(Field(116));
    for (const CSpinField& spin : kSyncSpins)
        Value(spin.spin) = Value(spin.box) = static_cast<int>(Field(spin.field));
    Value(IDC_QS_AVID_CROP) = Field(118) != 0 ? 1 : 0;
    for (const CSpinField& delta : kSyncDeltas) {
        // The up-down gets the swapped byte and the box that position less 128, so field 255 gives
        // 127 and -1.
        Value(delta.spin) = DeltaPosition(Field(delta.field));
        Value(delta.box) = Value(delta.spin) - 128;
    }
    Value(IDC_QS_LINES) = static_cast<int>(Field(125));
}

void CQMD8804SyncPage::UpdateFields()
{
    for (const CFieldMember& plain : kSyncPlainFields)
        SetFieldValue(plain.field, static_cast<DWORD>(std::max(Value(plain.id), 0)));
    for (const CSpinField& spin : kSyncSpins)
        SetFieldValue(spin.field, static_cast<DWORD>(Value(spin.spin)));
    SetFieldValue(118, Value(IDC_QS_AVID_CROP) != 0 ? 1 : 0);
    // Goes from position back to signed byte with the same function that UpdateControls uses, as
    // it is its own inverse.
    for (const CSpinField& delta : kSyncDeltas)
        SetFieldValue(delta.field, static_cast<DWORD>(DeltaPosition(static_cast<DWORD>(Value(delta.spin)))));
    if (m_bank1 != nullptr)
        m_bank1->SetField(kResyncField, static_cast<DWORD>(std::max(Value(IDC_QS_RESYNC_INVERTED), 0)));
}

// ---------------------------------------------------------------- slider pages

CQMD8804SliderPage::CQMD8804SliderPage(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet,
                                       std::span<const CMember> members, std::span<const CGroup> groups)
    : CVidDecPage(templateId, device, pageIndex, sheet, members), m_groups(groups)
{
    // The handlers capture a reference to the table entry itself, not to a copy, so the groups
    // passed in must live as long as the page. Here they are constexpr tables at namespace scope.
    for (const CGroup& group : m_groups) {
        for (int k = 0; k < 3; ++k) {
            RouteHScroll(group.sliders[k]);
            OnEditChange(group.boxes[k], [this, &group, k] { BoxTyped(group, k); });
        }
        OnClicked(group.lock, [this, &group] { LockClicked(group); });
        OnClicked(group.defaultButton, [this, &group] { Default(group); });
        OnClicked(group.stepButton, [this, &group] { SingleStep(group); });
    }
}

bool CQMD8804SliderPage::OnInitDialog()
{
    for (const CGroup& group : m_groups)
        for (int k = 0; k < 3; ++k)
            SetSliderRange(group.sliders[k], 0, 255, group.boxes[k], group.boxChars);
    return CVidDecPage::OnInitDialog();
}

// Gain boxes show position / 128 with two decimals, so 128 reads 1.00 and 255 reads 1.99. The text
// is coarser than the slider: 100 reads 0.78, which typed back gives 99. That is why the page's
// own box writes must not pass through BoxTyped.
std::string CQMD8804SliderPage::BoxText(const CGroup& group, int position) const
{
    return group.gain ? FormatNumber("%6.2lf", position / 128.0) : FormatNumber("%d", position);
}

// Moves a slider and its box together under m_syncing. The old flag is put back, not cleared, so a
// call made inside a guarded stretch does not end that guard early.
void CQMD8804SliderPage::SetChannel(const CGroup& group, int channel, int position)
{
    const bool was = std::exchange(m_syncing, true);
    SliderPos(group.sliders[channel], position);
    SetControlText(BoxText(group, position), group.boxes[channel]);
    m_syncing = was;
}

// Raises the guard while values load into the controls, so that the handlers do not treat them as
// typed or dragged. On a save the flag stays as it was.
bool CQMD8804SliderPage::ExchangeData(bool save)
{
    const bool was = std::exchange(m_syncing, m_syncing || !save);
    const bool result = CVidDecPage::ExchangeData(save);
    m_syncing = was;
    return result;
}

// Handles a moved slider: its box follows, a locked group copies channel 0 to the other two, and
// then the page is applied once. Ids that belong to no group fall through without an apply.
void CQMD8804SliderPage::OnHScroll(int, int position, int controlId)
{
    if (m_syncing)
        return;
    for (const CGroup& group : m_groups)
        for (int k = 0; k < 3; ++k) {
            if (group.sliders[k] != controlId)
                continue;
            // Writing the box raises an edit change; without the guard BoxTyped would parse the
            // rounded text and could pull the slider off the position just chosen.
            const bool was = std::exchange(m_syncing, true);
            SetControlText(BoxText(group, position), group.boxes[k]);
            m_syncing = was;
            if (k == 0 && Value(group.lock) != 0)
                for (int other : {1, 2})
                    SetChannel(group, other, position);
            ApplyToDevice();
            return;
        }
}

// Moves the slider to match a typed value and, for channel 0 of a locked group, carries the other
// channels along. It does not apply the page; the value waits in the controls.
void CQMD8804SliderPage::BoxTyped(const CGroup& group, int channel)
{
    if (!IsCreated() || m_syncing)
        return;
    // A text that is no value the slider takes leaves it where it is; an
    // apply refuses the text.
    double typed = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(group.boxes[channel]), &typed))
        return;
    const double value = group.gain ? typed * 128.0 : typed;
    // The limit of 256 lets a gain of 2.00 through, which the clamp below makes 255. A gain
    // between steps is cut down, 0.35 giving 44.8 and then 44, while an offset must be a whole
    // number.
    if (value < 0.0 || value > 256.0 || (!group.gain && value != static_cast<int>(value)))
        return;
    const int position = Clamp(static_cast<int>(value), 0, 255);
    {
        // Only the slider is set, not its box: rewriting the text would disturb what the user is
        // still typing.
        const bool was = std::exchange(m_syncing, true);
        SliderPos(group.sliders[channel], position);
        m_syncing = was;
    }
    if (channel == 0 && Value(group.lock) != 0)
        for (int other : {1, 2})
            SetChannel(group, other, position);
}

void CQMD8804SliderPage::LockClicked(const CGroup& group)
{
    // The lock is the page's own setting, kept in its member: the box shows
    // nothing while it waits for a read.
    Value(group.lock) = IsDlgButtonChecked(group.lock);
    const bool locked = Value(group.lock) != 0;
    // With the lock on, channels 1 and 2 are disabled and take over channel 0's position; with it
    // off they are enabled and stay where they are. Nothing is applied to the device here.
    for (int other : {1, 2}) {
        EnableControl(!locked, group.sliders[other]);
        EnableControl(!locked, group.boxes[other]);
    }
    if (locked)
        for (int other : {1, 2})
            SetChannel(group, other, SliderPos(group.sliders[0], -1));
}

// Sets the three channels to the middle, 128, which is a gain of exactly 1, whether or not the
// group is locked. The guard spans the loop so that a single apply follows once slider and box
// agree on all channels.
void CQMD8804SliderPage::Default(const CGroup& group)
{
    {
        const bool was = std::exchange(m_syncing, true);
        for (int k = 0; k < 3; ++k) {
            SliderPos(group.sliders[k], 128);
            SetControlText(group.gain ? "1.00000" : "128", group.boxes[k]);
        }
        m_syncing = was;
    }
    ApplyToDevice();
}

// Blocks the page for the sweep: 65 applies 100 ms apart. A step the chip
// did not take (reported) ends the sweep there.
void CQMD8804SliderPage::SingleStep(const CGroup& group)
{
    // CheckDlgButton changes the box without sending a click, so LockClicked is called directly to
    // update the member and disable the other channels. The lock stays on after the sweep.
    CheckDlgButton(group.lock, 1);
    LockClicked(group);
    int min = 0, max = 0, step = 1;
    GetSliderStep(group.sliders[0], &min, &max, &step, kSweepDivisions);
    // The maximum is left to the block after the loop, so the sweep ends exactly there even if the
    // step does not divide the range: with step 4 over 0 to 255 the loop applies 0 to 252 and the
    // last block 255.
    for (int v = min; v < max; v += step) {
        for (int k = 0; k < 3; ++k)
            SetChannel(group, k, v);
        ApplyToDevice();
        // Stopping here leaves the sliders at the value that was not taken.
        if (ApplyFailed())
            return;
        WaitClockMs(kSweepPauseMs);
    }
    for (int k = 0; k < 3; ++k)
        SetChannel(group, k, max);
    ApplyToDevice();
}

// The fields are taken from the sliders, not from the box texts, which is why BoxTyped has to keep
// the sliders in step. The clamp holds each value to one byte.
void CQMD8804SliderPage::UpdateFields()
{
    for (const CGroup& group : m_groups)
        for (int k = 0; k < 3; ++k)
            SetFieldValue(group.fields[k], static_cast<DWORD>(Clamp(Value(group.sliders[k]), 0, 255)));
}

void CQMD8804SliderPage::UpdateControls()
{
    for (const CGroup& group : m_groups)
        for (int k = 0; k < 3; ++k) {
            Value(group.sliders[k]) = static_cast<int>(Field(group.fields[k]));
            Text(group.boxes[k]) = BoxText(group, Value(group.sliders[k]));
        }
}

CQMD8804AnalogPage::CQMD8804AnalogPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMD8804SliderPage(IDD_QMD8804_ANALOG, device, pageIndex, sheet, kAnalogMembers, kAnalogGroups)
{
    // The page adds its clock phase slider and two clamp up-downs to what the base class routes
    // for the groups.
    RouteHScroll(IDC_QA_CLOCK_PHASE);
    RouteVScroll(IDC_QA_CLAMP_START_SPIN);
    RouteVScroll(IDC_QA_CLAMP_WIDTH_SPIN);
    OnEditChange(IDC_QA_CLAMP_START, [this] { EditToSpinPos(IDC_QA_CLAMP_START_SPIN, IDC_QA_CLAMP_START); });
    OnEditChange(IDC_QA_CLAMP_WIDTH, [this] { EditToSpinPos(IDC_QA_CLAMP_WIDTH_SPIN, IDC_QA_CLAMP_WIDTH); });
}

bool CQMD8804AnalogPage::OnInitDialog()
{
    // A Windows trackbar starts with a range of 0 to 100 and clips positions beyond it, so the
    // ranges are set before the base class goes on to its groups and the rest of the
    // initialisation.
    SetSliderRange(IDC_QA_CLOCK_PHASE, 0, 31, IDC_QA_CLOCK_PHASE_TEXT, 0);
    SetSpinRange(IDC_QA_CLAMP_START_SPIN, 0, 255, IDC_QA_CLAMP_START, 3);
    SetSpinRange(IDC_QA_CLAMP_WIDTH_SPIN, 1, 255, IDC_QA_CLAMP_WIDTH, 3);
    return CQMD8804SliderPage::OnInitDialog();
}

// The clock phase belongs to no group, so it gets its own text update and apply. Under m_syncing
// its messages also go to the base class, which returns at once on that flag.
void CQMD8804AnalogPage::OnHScroll(int code, int position, int controlId)
{
    if (controlId != IDC_QA_CLOCK_PHASE || m_syncing) {
        CQMD8804SliderPage::OnHScroll(code, position, controlId);
        return;
    }
    SetControlText(FormatNumber("%d", position), IDC_QA_CLOCK_PHASE_TEXT);
    ApplyToDevice();
}

// Any up-down other than the clamp start is taken to be the clamp width, so routing a third one to
// this page needs a new case here.
void CQMD8804AnalogPage::OnVScroll(int code, int position, int controlId)
{
    if (code != SB_THUMBPOSITION)
        return;
    SetControlText(FormatNumber("%d", position & 0xFFFF),
                   controlId == IDC_QA_CLAMP_START_SPIN ? IDC_QA_CLAMP_START : IDC_QA_CLAMP_WIDTH);
    ApplyToDevice();
}

void CQMD8804AnalogPage::UpdateFields()
{
    CQMD8804SliderPage::UpdateFields();
    for (const CFieldMember& plain : kAnalogFields)
        SetFieldValue(plain.field, static_cast<DWORD>(std::max(Value(plain.id), 0)));
}

// The base class fills the group sliders and boxes; the phase text is formatted last because it
// reads the member that the loop has just set.
void CQMD8804AnalogPage::UpdateControls()
{
    CQMD8804SliderPage::UpdateControls();
    for (const CFieldMember& plain : kAnalogFields)
        Value(plain.id) = static_cast<int>(Field(plain.field));
    Text(IDC_QA_CLOCK_PHASE_TEXT) = FormatNumber("%d", Value(IDC_QA_CLOCK_PHASE));
}

CQMD8804GainOffsetPage::CQMD8804GainOffsetPage(CDevice* device, DWORD pageIndex, CMySheet* sheet)
    : CQMD8804SliderPage(IDD_QMD8804_GAIN_OFFSET, device, pageIndex, sheet, kComponentMembers, kComponentGroups)
{
}

// On a save, checks the box texts before the base class exchanges the members: gains from 0.0 to
// 2.0, offsets whole and from 0 to 255. The parsed numbers are dropped, since UpdateFields uses
// the slider positions. This catches texts that BoxTyped ignored and that therefore no longer
// match their slider.
void CQMD8804SliderPage::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        for (const G& group : m_groups)
            for (int box : group.boxes) {
                if (group.gain) {
                    double gain = 0.0;
                    DDX_Text(pDX, box, gain);
                    DDV_MinMaxDouble(pDX, gain, 0.0, 2.0);
                } else {
                    int offset = 0;
                    DDX_Text(pDX, box, offset);
                    DDV_MinMaxInt(pDX, offset, 0, 255);
                }
            }
    }
    CVidDecPage::DoDataExchange(pDX);
}

// Collects the direct fields the pages use, so a field newly used outside the tables must be added
// to the literal list. Indirect ones (coefficients 0 to 8, 239 and 240) are left out; the 0, 1, 2,
// 6, 7 and 8 found here are the analog page's direct fields. The result is unsorted and holds 133
// and 188 twice.
std::vector<DWORD> QMD8804PageFields()
{
    std::vector<DWORD> fields = {kThresholdField, kSaturationField, kHueField, 89, 90, 91, kDelayField,
                                 kBrightnessField, kContrastField, kCscModeField, 118, 111, 112, 113, 114, 115,
                                 116, 125, 133, 188, 189, 190};
    // The two tables can share this list only because they have equal lengths; pointers to arrays
    // of different sizes are different types. An entry added to one alone stops this from
    // compiling, and the same goes for the two group tables below.
    for (const auto* table : {&kChromaFields, &kLumaFields})
        for (const CFieldMember& plain : *table)
            fields.push_back(plain.field);
    for (const CFieldMember& plain : kOutputFields)
        fields.push_back(plain.field);
    for (const CFieldMember& plain : kSyncPlainFields)
        fields.push_back(plain.field);
    for (const auto& spin : kSyncSpins)
        fields.push_back(spin.field);
    for (const auto& delta : kSyncDeltas)
        fields.push_back(delta.field);
    for (const CFieldMember& plain : kAnalogFields)
        fields.push_back(plain.field);
    for (const auto* groups : {&kAnalogGroups, &kComponentGroups})
        for (const G& group : *groups)
            fields.insert(fields.end(), std::begin(group.fields), std::end(group.fields));
    for (const CStatusField& box : kStatusFields)
        fields.push_back(box.field);
    return fields;
}
