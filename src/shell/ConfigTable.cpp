/*
 * Turns the user's chip and address choices into table rows and answers lookups by row or by I2C
 * address. Build overwrites the whole table, so a row changed with SetRow lasts only until the
 * next Build. A lookup by address yields a slot only through the function the owner installs.
 */
#include "shell/ConfigTable.h"

namespace {
// The encoder modules Q447 and Q449 (chips 1 and 2) answer at 0x54 / 0x56,
// every other encoder at 0x40 / 0x42.
int EncoderBase(int chip)
{
    return chip == 1 || chip == 2 ? 0x54 : 0x40;
}
} // namespace

CConfigTable::CConfigTable()
{
    Build({});
}

int CConfigTable::AddressByChoice(int base, int choice)
{
    switch (choice) {
    case 1: return base + 2;
    case 2: return base + 4;
    case 3: return base + 6;
    default: return base;
    }
}

void CConfigTable::Build(const Choices& c)
{
    // Both rows of each family are reset first: row & ~1 gives rows 4 and 5 the code 4, and the
    // second rows stay unused.
    for (int row = 0; row < kRowCount; ++row)
        m_rows[row] = {row & ~1, 0, 0};
    m_rows[kVidDec] = {kVidDec, c.decoderChip, AddressByChoice(0xB8, c.decoderAddress)};
    m_rows[kVidEnc] = {kVidEnc, c.encoderChip, AddressByChoice(EncoderBase(c.encoderChip), c.encoderAddress)};
    m_rows[kQmv9902] = {kQmv9902, c.qmv9902Chip, AddressByChoice(0x40, c.qmv9902Address)};
    m_rows[kQma7720] = {kQma7720, c.qma7720Chip, AddressByChoice(0xB8, c.qma7720Address)};
    m_rows[kQmd8804] = {kQmd8804, c.qmd8804Chip, c.qmd8804Chip != 0 ? AddressByChoice(0xB8, c.qmd8804Address) : 0};
    m_rows[kGenericI2C] = {kGenericI2C, 1, kGenericI2CAddress};
}

int CConfigTable::GetFamilyCode(int row) const
{
    return InRange(row) ? m_rows[row].familyCode : 0;
}

int CConfigTable::GetChipNumber(int row) const
{
    return InRange(row) ? m_rows[row].chipNumber : 0;
}

int CConfigTable::GetI2CAddress(int row) const
{
    return InRange(row) ? m_rows[row].i2cAddress & 0xFF : 0;
}

void CConfigTable::SetRow(int row, int familyCode, int chipNumber, int i2cAddress)
{
    if (InRange(row))
        m_rows[row] = {familyCode, chipNumber, i2cAddress};
}

int CConfigTable::FindDeviceByI2CAddress(int address) const
{
    for (const Row& row : m_rows) {
        // The first used row decides: a later row at the same address is not tried, even if the
        // lookup gives -1.
        if ((row.i2cAddress & 0xFF) == (address & 0xFF) && row.chipNumber != 0)
            return m_familySlot ? m_familySlot(row.familyCode) : -1;
    }
    return -1;
}
