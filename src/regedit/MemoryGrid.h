#pragma once
// The memory editor's grid: the eight row-address labels and the 128 byte
// cells in columns, each cell as wide as two hexadecimal digits, and over
// and under the cells a row of column headings, each standing over its
// column: "F" to "0" over single cells for byte pages, "7" to "0" over
// pairs of cells for pages of 16-bit words (the highest on the left).
#include <array>

class QLabel;
class QLineEdit;
class QWidget;

class CMemoryGrid {
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 8;

    struct Parts {
        std::array<QWidget*, 2> headers;         // the heading rows' first cells, over and under the grid
        std::array<QWidget*, kRows> rowLabels;   // row 0 at the top
        std::array<QLineEdit*, kRows * kColumns> cells; // cell n of row r at r * 16 + n, n = 15 leftmost
    };

    // Moves the parts out of the rows the dialog builder put them in into
    // one grid that takes those rows' place in the window's column, and
    // adds the column headings.
    void Arrange(QWidget* window, const Parts& parts);
    // Shows the headings of byte or of word columns in the heading rows
    // that are shown.
    void ShowHeadings(bool words, std::array<bool, 2> rowsShown);

private:
    std::array<std::array<QLabel*, kColumns>, 2> m_byteHeadings{};
    std::array<std::array<QLabel*, kColumns / 2>, 2> m_wordHeadings{};
};
