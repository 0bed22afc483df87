#include "sim/SimQuadDecoder.h"

bool CSimQuadDecoder::OnAddress(bool)
{
    return true;
}

bool CSimQuadDecoder::OnWrite(BYTE value, int index)
{
    if (index == 0) {
        m_pointer = value;
        return true;
    }
    if (m_pointer == kWriteSelect) {
        m_writeMask = value;
    } else if (m_pointer == kReadSelect) {
        m_readMask = value;
    } else {
        for (int channel = 0; channel < 4; ++channel)
            if (m_writeMask & (1u << channel))
                m_channels[channel].Store(m_pointer, value);
    }
    m_pointer = static_cast<BYTE>(m_pointer + 1);
    return true;
}

BYTE CSimQuadDecoder::OnRead()
{
    BYTE value = 0xFF;
    if (m_pointer == kWriteSelect) {
        value = m_writeMask;
    } else if (m_pointer == kReadSelect) {
        value = m_readMask;
    } else {
        for (int channel = 0; channel < 4; ++channel) {
            if (m_readMask & (1u << channel)) {
                value = m_channels[channel].Load(m_pointer);
                break;
            }
        }
    }
    m_pointer = static_cast<BYTE>(m_pointer + 1);
    return value;
}
