/*
 * Keeps records as one flat byte queue, so the reader has to find their boundaries itself.
 */
#include "sim/SimVbiFifo.h"

#include <algorithm>

bool CSimVbiFifo::Push(const std::vector<BYTE>& record)
{
    if (static_cast<int>(record.size()) > m_capacity - Bytes())
        return false;
    m_bytes.insert(m_bytes.end(), record.begin(), record.end());
    return true;
}

BYTE CSimVbiFifo::Pop()
{
    if (m_bytes.empty())
        return 0x00;
    const BYTE value = m_bytes.front();
    m_bytes.pop_front();
    return value;
}

BYTE CSimVbiFifo::WordCount() const
{
    // Five bytes count as 2 words; from 510 bytes up it reads 0xFF.
    return static_cast<BYTE>(std::min(Bytes() / 2, 0xFF));
}
