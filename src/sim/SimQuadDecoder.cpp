/*
 * Routes the bus callbacks of one address to four decoders, keeping its own sub-address pointer to
 * catch the two mask registers before a decoder sees them. OnWrite first takes the sub-address,
 * then steers each data byte by the pointer and masks as they stand at that moment. OnRead does
 * the same for the one decoder that Reader picks.
 */
#include "sim/SimQuadDecoder.h"

CSimQuadDecoder::CSimQuadDecoder() : CSimQuadDecoder([] { return std::make_shared<CSimRegisterChip>(); }) {}

CSimQuadDecoder::CSimQuadDecoder(const ChannelFactory& makeChannel)
{
    for (std::shared_ptr<CSimSlave>& channel : m_channels)
        channel = makeChannel();
}

CSimSlave* CSimQuadDecoder::Reader()
{
    // Bits above 3 select nothing: mask 0x06 gives decoder 1, mask 0x10 gives none.
    for (int channel = 0; channel < kChannels; ++channel)
        if (m_readMask & (1u << channel))
            return m_channels[static_cast<std::size_t>(channel)].get();
    return nullptr;
}

bool CSimQuadDecoder::OnAddress(bool read)
{
    if (read) {
        if (!IsSelect())
            if (CSimSlave* reader = Reader())
                reader->OnAddress(true);
    } else {
        for (const std::shared_ptr<CSimSlave>& channel : m_channels)
            channel->OnAddress(false);
    }
    return true;
}

bool CSimQuadDecoder::OnWrite(BYTE value, int index)
{
    if (index == 0) {
        m_pointer = value;
        // Decoders not selected for writes take the sub-address too, since one of them may answer
        // the read that follows.
        if (!IsSelect())
            for (const std::shared_ptr<CSimSlave>& channel : m_channels)
                channel->OnWrite(value, 0);
        return true;
    }
    if (m_pointer == kWriteSelect) {
        m_writeMask = value;
    } else if (m_pointer == kReadSelect) {
        m_readMask = value;
    } else {
        for (int channel = 0; channel < kChannels; ++channel)
            if (m_writeMask & (1u << channel))
                m_channels[static_cast<std::size_t>(channel)]->OnWrite(value, index);
    }
    // The byte wraps from 0xFF to 0. A burst of 0x0F, 0x01 starting at 0xFE sets the write mask,
    // then the read mask.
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
    } else if (CSimSlave* reader = Reader()) {
        value = reader->OnRead();
    }
    m_pointer = static_cast<BYTE>(m_pointer + 1);
    return value;
}

void CSimQuadDecoder::OnStop()
{
    for (const std::shared_ptr<CSimSlave>& channel : m_channels)
        channel->OnStop();
}
