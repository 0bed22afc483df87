#include "shell/ConfigTable.h"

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
    return InRange(row) ? m_rows[row].i2cAddress : 0;
}

void CConfigTable::SetRow(int row, int familyCode, int chipNumber, int i2cAddress)
{
    if (InRange(row))
        m_rows[row] = {familyCode, chipNumber, i2cAddress};
}
