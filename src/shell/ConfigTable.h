#pragma once
// The configuration table: fourteen rows, two per device family, each with a
// family code, a chip number (0 = row not used) and an I2C write address.
// The configuration dialog fills it; every subsystem reads it. The generic
// I2C device is always configured, at 0xFC, in row 12.
#include <array>
#include <functional>

class CConfigTable {
public:
    static constexpr int kRowCount = 14;

    // Family codes. The first row of a family has the family's code as its
    // index; the second row is the next one.
    static constexpr int kPrototype = 0;
    static constexpr int kVidDec = 2;
    static constexpr int kVidEnc = 4;
    static constexpr int kQmd8804 = 6;
    static constexpr int kQmv9902 = 8;
    static constexpr int kQma7720 = 10;
    static constexpr int kGenericI2C = 12;

    static constexpr int kGenericI2CAddress = 0xFC;

    // What the user chose: chip numbers are indexes in the full device
    // lists, address choices the positions of the address radio buttons.
    struct Choices {
        int decoderChip = 0;
        int encoderChip = 0;
        int qmv9902Chip = 0;
        int qma7720Chip = 0;
        int decoderAddress = 0;
        int encoderAddress = 0;
        int qmv9902Address = 0;
        int qma7720Address = 0;
        int qmd8804Chip = 0;
        int qmd8804Address = 0;
    };

    // The table of a configuration where nothing is chosen: only the
    // generic I2C device is used.
    CConfigTable();

    // Rebuilds every row from the user's choices.
    void Build(const Choices& choices);
    // Choice 1 gives base + 2, choice 2 base + 4, choice 3 base + 6; choice 0
    // and any other value give the base.
    static int AddressByChoice(int base, int choice);

    int GetRowCount() const { return kRowCount; }
    // A row outside the table reads as unused: family 0, chip 0, address 0.
    int GetFamilyCode(int row) const;
    int GetChipNumber(int row) const;
    // The address byte of the row.
    int GetI2CAddress(int row) const;

    void SetRow(int row, int familyCode, int chipNumber, int i2cAddress);

    // The device slot of the first used row at this address (its low byte):
    // the first slot of that row's family, or -1 when no row uses the
    // address or the family has no device.
    int FindDeviceByI2CAddress(int address) const;
    // How a family's first device slot is found (-1 for none); set by the
    // owner of the devices. Without it no family has a device.
    using FamilySlotLookup = std::function<int(int familyCode)>;
    void SetFamilySlotLookup(FamilySlotLookup lookup) { m_familySlot = std::move(lookup); }

private:
    struct Row {
        int familyCode = 0;
        int chipNumber = 0;
        int i2cAddress = 0;
    };
    static bool InRange(int row) { return row >= 0 && row < kRowCount; }
    std::array<Row, kRowCount> m_rows{};
    FamilySlotLookup m_familySlot;
};
