/*
 * Gives compile-time names to the numbers that tag three dialogs and their controls in
 * EditorTemplates.cpp. Most controls have a constant of their own, while the memory cells are a
 * block reached by adding to the first id and the row labels are looked up by row. A number has to
 * be unique only within one dialog, so 8 can close two of them.
 */
#pragma once
// Template and control ids of the indirect-register editor, the memory
// editor and the save-indirect dialog.

// Shared by the two editors.
constexpr int IDC_EDIT_RANGE = 1567;
constexpr int IDC_EDIT_RANGE_LABEL = 1580;
constexpr int IDC_EDIT_BASE = 1709;
constexpr int IDC_EDIT_BASE_LABEL = 1584;

// Indirect-register editor.
constexpr int IDD_EDIT_INDIRECT = 155;
// 8 is also the value of the standard Windows IDCLOSE.
constexpr int IDC_IND_CLOSE = 8;
constexpr int IDC_IND_SHOW = 3;
constexpr int IDC_IND_WRITE = 1026;
constexpr int IDC_IND_READ = 1027;
constexpr int IDC_IND_OFFSET = 1568;
constexpr int IDC_IND_OFFSET_SPIN = 1572;
constexpr int IDC_IND_DATA0 = 1569;
// The four data boxes are 1569, 1570, 1574 and 1576, so their ids cannot be reached by counting up
// from the first.
constexpr int IDC_IND_DATA1 = 1570;
constexpr int IDC_IND_DATA2 = 1574;
constexpr int IDC_IND_DATA3 = 1576;
constexpr int IDC_IND_DATA0_SPIN = 1571;
constexpr int IDC_IND_DATA1_SPIN = 1573;
constexpr int IDC_IND_DATA2_SPIN = 1575;
constexpr int IDC_IND_DATA3_SPIN = 1577;
constexpr int IDC_IND_DATA0_LABEL = 1582;
constexpr int IDC_IND_DATA1_LABEL = 1578;
constexpr int IDC_IND_DATA2_LABEL = 1581;
constexpr int IDC_IND_DATA3_LABEL = 1579;
constexpr int IDC_IND_DATA_ARROW = 1710;
constexpr int IDC_IND_NOTE1 = 1711;
constexpr int IDC_IND_NOTE2 = 1712;
constexpr int IDC_IND_NOTE3 = 1713;
constexpr int IDC_IND_LOOP_COUNT = 1714;
constexpr int IDC_IND_LOOP_LABEL = 1765;
constexpr int IDC_IND_LOOP_RANGE = 2070;
constexpr int IDC_IND_HISTOGRAM_BOX = 2043;
constexpr int IDC_IND_HISTOGRAM = 1051;
constexpr int IDC_IND_MASK = 1113;

// Memory editor.
constexpr int IDD_MEMORY_EDITOR = 223;
constexpr int IDC_MEM_READ_ALL = 1028;
constexpr int IDC_MEM_PAGE_DOWN = 1029;
constexpr int IDC_MEM_PAGE_UP = 1030;
constexpr int IDC_MEM_APPLY = 1031;
constexpr int IDC_MEM_ENTER = 1032;
constexpr int IDC_MEM_FIRST_CELL = 2343; // cells 2343 to 2470, 16 to a row
// 8 rows of 16 cells. The last cell is 2343 + 127 = 2470 and the first row label is 2471, so the
// block has no room to grow.
constexpr int IDC_MEM_CELL_COUNT = 128;
constexpr int IDC_MEM_HEADER1 = 2480;
constexpr int IDC_MEM_HEADER2 = 2481;
// The row-address labels, rows 0 to 7.
constexpr int IDC_MEM_ROW_LABEL[8] = {2471, 2479, 2472, 2473, 2474, 2475, 2476, 2477};

// Save-indirect dialog.
constexpr int IDD_SAVE_INDIRECT = 196;
constexpr int IDC_SAVEIND_CLOSE = 8;
constexpr int IDC_SAVEIND_SLAVE = 1112;
constexpr int IDC_SAVEIND_SLAVE_LABEL = 1128;
constexpr int IDC_SAVEIND_STATUS = 1236;
constexpr int IDC_SAVEIND_BROWSE = 1354;
constexpr int IDC_SAVEIND_FIRST = 2071;
constexpr int IDC_SAVEIND_LAST = 2072;
constexpr int IDC_SAVEIND_PATH = 2073;
constexpr int IDC_SAVEIND_SAVE = 2074;
constexpr int IDC_SAVEIND_CMD_FORM = 2227;
// The hints beside the address boxes.
constexpr int IDC_SAVEIND_FIRST_HINT = 30301;
constexpr int IDC_SAVEIND_LAST_HINT = 30302;
