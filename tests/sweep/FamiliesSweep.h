#pragma once
// Sweep rows of the encoder, DAC, digitiser and QMD8804 families: VBI
// capture switched off with the QMD8804's saved line modes restored, and a
// sheet opened on the page that shows what it read.
#include "device/ChipClasses.h"
#include "device/DeviceManager.h"
#include "families/QMD8804.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"
#include "sim/SimChipModels.h"
#include "sim/SimQmd8804.h"
#include "sim/SimRegisterChip.h"
#include "support/FamilyReadBacks.h"
#include "support/FaultSweep.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
    // The 44 line modes go back one alike step each.
    bool SamplesRepeats() const override { return true; }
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

// A family's sheet opened on the simulated chip, then the page that shows
// what it read in boxes of its own: each box shows what the clean run showed
// there, or nothing; never a value nobody read. `Prepare` gives the chip
// values a box would not show on its own.
template <const char* PageName, void (*Prepare)(CSimBoard&) = nullptr>
class FamilySheetOpenSweep : public SweepCase {
public:
    ~FamilySheetOpenSweep() override
    {
        if (m_sheet != nullptr)
            m_sheet->DestroyWindow();
    }

    void SetUp() override
    {
        test.ClearConfigRows().SetRow(Page().configRow, Page().configRow, Page().chip, Page().address);
        FollowConfiguration(board, test.config);
        if (Prepare != nullptr)
            Prepare(board);
        m_manager = std::make_unique<CDeviceManager>(test.config);
        DWORD family = 0;
        DWORD chip = 0;
        m_sheet = m_manager->GetPropSheet(0, &family, &chip);
        ASSERT_NE(m_sheet, nullptr);
    }
    void Run() override
    {
        ASSERT_TRUE(m_sheet->CreateModeless());
        m_sheet->SetActivePage(static_cast<int>(Page().page));
        CMyPage* page = m_sheet->GetPageByIndex(Page().page);
        for (int id : Page().boxes)
            m_boxes.push_back(page->GetDlgItemText(id));
    }
    void Check(const SweepCase& clean, const SweepFault&) override
    {
        const auto& cleanRun = dynamic_cast<const FamilySheetOpenSweep&>(clean);
        ASSERT_EQ(m_boxes.size(), cleanRun.m_boxes.size());
        ASSERT_NE(cleanRun.m_boxes, std::vector<std::string>(m_boxes.size())) << "the clean run showed nothing";
        for (std::size_t box = 0; box < m_boxes.size(); ++box) {
            if (!m_boxes[box].empty()) {
                EXPECT_EQ(m_boxes[box], cleanRun.m_boxes[box]) << "box " << Page().boxes[box];
            }
        }
    }

private:
    static const FamilyReadBackPage& Page()
    {
        for (const FamilyReadBackPage& page : kFamilyReadBackPages)
            if (std::strcmp(page.name, PageName) == 0)
                return page;
        throw std::logic_error(std::string("no read-back page ") + PageName);
    }

    std::unique_ptr<CDeviceManager> m_manager;
    CMySheet* m_sheet = nullptr;
    std::vector<std::string> m_boxes;
};

// The QMV9902's timing: 2200 pixels a line, 1125 lines a frame, which its
// input counters report (the reset values count nothing).
inline void Qmv9902CountingTiming(CSimBoard& board)
{
    auto& dac = dynamic_cast<CSimRegisterChip&>(*board.SlaveAt(0x40));
    dac.SetRegister(0x34, 0x08);
    dac.SetRegister(0x35, 0x98);
    dac.SetRegister(0x39, 0x40);
    dac.SetRegister(0x3A, 0x65);
}

inline constexpr char kQma7720Status[] = "QMA7720 Status";
inline constexpr char kQmv9902Input[] = "QMV9902 Input Controls";
inline constexpr char kQme1205Status[] = "QME1205 Status";
