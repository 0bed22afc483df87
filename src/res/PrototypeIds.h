/*
 * Pairs the panel's controls with named bit fields through two constant tables, one for check
 * boxes and one for hexadecimal edits. The page template is generated by walking these tables, so
 * a row added here adds a control there, and the order of the rows sets the layout. The field name
 * serves as the visible caption too.
 */
#pragma once
// Template and control ids of the prototype family's 3DYC Control Panel.
constexpr int IDD_PROTOTYPE_3DYC = 194;

// Check boxes, one-bit fields.
constexpr int IDC_3DYC_FGTHD = 1014;
constexpr int IDC_3DYC_FGTFT = 1016;
constexpr int IDC_3DYC_FGTFF = 1018;
constexpr int IDC_3DYC_FILTER_MODE = 1020;
constexpr int IDC_3DYC_FILTER_SELECT = 1022;
constexpr int IDC_3DYC_SAMPLING_SQPIX = 1003;
constexpr int IDC_3DYC_BYPASS_VLPF = 1043;
constexpr int IDC_3DYC_BYPASS_HLPF = 1045;
constexpr int IDC_3DYC_PURE2D = 1047;
constexpr int IDC_3DYC_PURE3D = 1049;
constexpr int IDC_3DYC_DTO_AUTO = 1059;

// Hexadecimal edits.
constexpr int IDC_3DYC_FGTSL = 1030;
constexpr int IDC_3DYC_FGTTH = 1034;
constexpr int IDC_3DYC_CCONST_U = 1040;
constexpr int IDC_3DYC_CCONST_V = 1042;
constexpr int IDC_3DYC_CCONST_Y12 = 1036;
constexpr int IDC_3DYC_CCONST_Y13 = 1038;
constexpr int IDC_3DYC_CGAIN_U = 1076;
constexpr int IDC_3DYC_CGAIN_V = 1078;
constexpr int IDC_3DYC_CGAIN_Y12 = 1058;
constexpr int IDC_3DYC_CGAIN_Y13 = 1074;
constexpr int IDC_3DYC_MAX_LIMIT = 1054;
constexpr int IDC_3DYC_PIXELS_PER_LINE = 1012;
constexpr int IDC_3DYC_NL_CONST = 1056;
constexpr int IDC_3DYC_UF = 1032;
constexpr int IDC_3DYC_KM_SELECT = 1052;

// Each control and the bit field it shows.
struct C3DYCCheck {
    int id;
    const char* field;
};
// The ids do not rise in table order, so a control's field must be found through its row and not
// by arithmetic on the id. The page puts three boxes on a row: entries 0 to 2 on row 0, and entry
// 10, dto_auto_en, on row 3.
inline constexpr C3DYCCheck k3DYCChecks[] = {
    {IDC_3DYC_FGTHD, "fgthd_3d"},          {IDC_3DYC_FGTFT, "fgtft_3d"},
    {IDC_3DYC_FGTFF, "fgtff_3d"},          {IDC_3DYC_FILTER_MODE, "filter_mode_3d"},
    {IDC_3DYC_FILTER_SELECT, "filter_select_3d"}, {IDC_3DYC_SAMPLING_SQPIX, "sampling_sqpix"},
    {IDC_3DYC_BYPASS_VLPF, "md_bypass_vlpf"}, {IDC_3DYC_BYPASS_HLPF, "md_bypass_hlpf"},
    {IDC_3DYC_PURE2D, "md_get_pure2d"},    {IDC_3DYC_PURE3D, "md_get_pure3d"},
    {IDC_3DYC_DTO_AUTO, "dto_auto_en"},
};

struct C3DYCEdit {
    int id;
    const char* field;
    // Number of hexadecimal digits, equal to the precision in format in each row of the table;
    // change the two together.
    int chars;
    // A printf format that takes an unsigned long. With "%2.2lX" the value 5 prints as 05, but the
    // precision is only a minimum: 0x123 would still print three digits.
    const char* format;
};
inline constexpr C3DYCEdit k3DYCEdits[] = {
    {IDC_3DYC_FGTSL, "fgtsl_3d", 2, "%2.2lX"},
    {IDC_3DYC_FGTTH, "fgtth_3d", 2, "%2.2lX"},
    {IDC_3DYC_CCONST_U, "md_cconst_u", 3, "%3.3lX"},
    {IDC_3DYC_CCONST_V, "md_cconst_v", 3, "%3.3lX"},
    {IDC_3DYC_CCONST_Y12, "md_cconst_y12", 3, "%3.3lX"},
    {IDC_3DYC_CCONST_Y13, "md_cconst_y13", 3, "%3.3lX"},
    {IDC_3DYC_CGAIN_U, "md_cgain_u", 2, "%2.2lX"},
    {IDC_3DYC_CGAIN_V, "md_cgain_v", 2, "%2.2lX"},
    {IDC_3DYC_CGAIN_Y12, "md_cgain_y12", 2, "%2.2lX"},
    {IDC_3DYC_CGAIN_Y13, "md_cgain_y13", 2, "%2.2lX"},
    {IDC_3DYC_MAX_LIMIT, "md_max_limit", 2, "%2.2lX"},
    {IDC_3DYC_PIXELS_PER_LINE, "pixels_per_line", 3, "%3.3lX"},
    {IDC_3DYC_NL_CONST, "md_nl_const", 1, "%1.1lX"},
    {IDC_3DYC_UF, "uf_3d", 2, "%2.2lX"},
    {IDC_3DYC_KM_SELECT, "md_km_select", 1, "%1.1lX"},
};
