#pragma once
// Little-endian packing of the fields of stored records and headers: every
// byte layout that files and images depend on is written and read here,
// never by copying structures.
#include "platform/WinTypes.h"

inline void PutLe16(BYTE* at, WORD value)
{
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

inline void PutLe32(BYTE* at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

inline WORD GetLe16(const BYTE* at)
{
    return static_cast<WORD>(at[0] | (at[1] << 8));
}

inline DWORD GetLe32(const BYTE* at)
{
    return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16) |
           (static_cast<DWORD>(at[3]) << 24);
}
