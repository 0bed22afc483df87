#pragma once
// One run of a register bank: consecutive registers of equal access, the
// unit every block transfer is cut from.
#include "platform/WinTypes.h"

#include <vector>

// A run: count registers from first, all of one access (bits 0 and 1).
// The count is a full word, so the 256 registers of one bank fit one run.
class CRegDescriptor {
public:
    virtual ~CRegDescriptor() = default;
    void Set(DWORD first, DWORD count, BYTE access)
    {
        m_first = first;
        m_count = count;
        m_access = access;
    }
    DWORD GetFirst() const { return m_first; }
    DWORD GetCount() const { return m_count; }
    BYTE GetAccess() const { return m_access & 3; }
    DWORD GetLast() const { return m_first + m_count - 1; }

private:
    DWORD m_first = 0;
    DWORD m_count = 0;
    BYTE m_access = 0;
};

// The runs of one bank: `count` runs are valid, walked by count.
struct CRunTable {
    std::vector<CRegDescriptor> runs;
    DWORD count = 0;
};
