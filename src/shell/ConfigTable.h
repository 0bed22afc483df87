#pragma once
// The configuration table: fourteen rows, two per device family, each with a
// family code, a chip number (0 = row not used) and an I2C write address.
// The configuration dialog fills it; every subsystem reads it.
#include <array>

class CConfigTable {
public:
    static constexpr int kRowCount = 14;

    int GetRowCount() const { return kRowCount; }
    // A row outside the table reads as unused: family 0, chip 0, address 0.
    int GetFamilyCode(int row) const;
    int GetChipNumber(int row) const;
    int GetI2CAddress(int row) const;

    void SetRow(int row, int familyCode, int chipNumber, int i2cAddress);

private:
    struct Row {
        int familyCode = 0;
        int chipNumber = 0;
        int i2cAddress = 0;
    };
    static bool InRange(int row) { return row >= 0 && row < kRowCount; }
    std::array<Row, kRowCount> m_rows{};
};
