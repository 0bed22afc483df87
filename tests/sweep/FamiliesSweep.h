#pragma once
// Sweep rows of the encoder, DAC, digitiser and QMD8804 families: VBI
// capture switched off with the QMD8804's saved line modes restored.
#include "device/ChipClasses.h"
#include "families/QMD8804.h"
#include "sim/SimQmd8804.h"
#include "support/FaultSweep.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

// A QMD8804 built as the device manager builds it, on the chip's model,
// whose 44 VBI line modes hold 1 to 44, with VBI capture switched on; the
// path switches it off, writing the saved line modes back. (Switching it on
// is not swept: a save that fails writes nothing, as a unit test shows.)
class QMD8804CaptureOffSweep : public SweepCase {
public:
    void SetUp() override
    {
        m_chip = std::make_shared<CSimQmd8804>(test.clock);
        board.Attach(kAddress, m_chip);
        m_device = std::make_unique<CQMD8804>(0, kFamilyQMD8804, 1, kAddress, CQMD8804::kPartName);
        m_device->CreateRegMapPage(nullptr, 0);
        m_device->CreateDataXfers();
        RunFamilySetUp(*m_device);
        for (DWORD k = 0; k < kLineModes; ++k)
            m_chip->SetMemory(kLineModeBase + k, static_cast<BYTE>(k + 1));
        m_device->EnableVbiFifo(true);
    }
    void Run() override { m_device->EnableVbiFifo(false); }
    // A restore the chip refused is tried again at the next switch-off: with
    // the chip answering, the line modes are the chip's own again.
    void Check(const SweepCase&, const SweepFault&) override
    {
        board.Faults().Clear();
        m_device->EnableVbiFifo(false);
        std::array<BYTE, kLineModes> modes{};
        std::array<BYTE, kLineModes> saved{};
        for (DWORD k = 0; k < kLineModes; ++k) {
            modes[k] = m_chip->Memory(kLineModeBase + k);
            saved[k] = static_cast<BYTE>(k + 1);
        }
        EXPECT_EQ(modes, saved);
    }

private:
    static constexpr BYTE kAddress = 0xB8;
    static constexpr DWORD kLineModeBase = 0x80000600;
    static constexpr DWORD kLineModes = 44;
    std::shared_ptr<CSimQmd8804> m_chip;
    std::unique_ptr<CQMD8804> m_device;
};
