#pragma once
// The four-channel video decoder: four decoders behind one address. A
// write to sub-address 0xFE sets the write mask, and later register writes
// go to every decoder whose bit is set; a write to 0xFF sets the read
// mask, and reads come from that decoder (the lowest set bit; no decoder
// selected reads 0xFF). 0xFE and 0xFF read back the masks.
//
// Each decoder sees the bus as a chip of its own would: every message's
// sub-address sets its pointer, the data bytes of a write reach it only
// while it is selected for writes, a read reaches only the decoder that
// answers. By default the four are plain register files; the model a
// configured QMD2290 gets holds four QMD2290 decoders.
#include "sim/SimRegisterChip.h"

#include <array>
#include <functional>
#include <memory>

class CSimQuadDecoder : public CSimSlave {
public:
    static constexpr BYTE kWriteSelect = 0xFE;
    static constexpr BYTE kReadSelect = 0xFF;
    static constexpr int kChannels = 4;

    using ChannelFactory = std::function<std::shared_ptr<CSimSlave>()>;

    CSimQuadDecoder();
    explicit CSimQuadDecoder(const ChannelFactory& makeChannel);

    // Decoder `index` (0 to 3) as the model it is.
    template <typename Chip = CSimRegisterChip>
    Chip& Channel(int index)
    {
        return dynamic_cast<Chip&>(*m_channels.at(static_cast<std::size_t>(index)));
    }
    BYTE WriteMask() const { return m_writeMask; }
    BYTE ReadMask() const { return m_readMask; }

    bool OnAddress(bool read) override;
    bool OnWrite(BYTE value, int index) override;
    BYTE OnRead() override;
    void OnStop() override;

private:
    bool IsSelect() const { return m_pointer == kWriteSelect || m_pointer == kReadSelect; }
    // The decoder that answers reads, or null.
    CSimSlave* Reader();

    std::array<std::shared_ptr<CSimSlave>, kChannels> m_channels;
    BYTE m_pointer = 0;
    BYTE m_writeMask = 1;
    BYTE m_readMask = 1;
};
