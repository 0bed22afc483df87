#pragma once
// The property sheet of one chip class, built as the device manager builds
// it over the chip's model on the simulated module.
#include "device/ChipClasses.h"
#include "device/DeviceManager.h"
#include "families/QMA7720.h"
#include "regedit/MySheet.h"
#include "sim/SimBoard.h"
#include "sim/SimChipModels.h"
#include "support/ChipClassCases.h"
#include "support/RecordingDevice.h"
#include "support/TestContext.h"

#include <memory>
#include <random>

// Configures the chip alone, its model on the module holding its reset
// values, or random contents when `random` is given; builds its device and
// returns the manager that holds it, with its sheet in `sheet`.
inline std::unique_ptr<CPlacingManager> BuildChipClassSheet(CTestContext& test, CSimBoard& board,
                                                            const CChipClassCase& chip, std::mt19937* random,
                                                            CMySheet*& sheet)
{
    test.ClearConfigRows().SetRow(2, static_cast<int>(chip.family), static_cast<int>(chip.chip), chip.address);
    FollowConfiguration(board, test.config);
    if (random != nullptr)
        FillChipRandomly(*board.SlaveAt(chip.address), *random);
    auto manager = std::make_unique<CPlacingManager>(test.config);
    if (chip.dvbBoard) {
        auto digitiser = std::make_unique<CQMA7720>(0, chip.family, chip.chip, chip.address, CQMA7720::kPartName,
                                                    CQMA7720Options{true, false});
        digitiser->SetLabel("(0xB8)");
        digitiser->CreateRegMapPage(manager.get(), 0);
        digitiser->CreateDataXfers();
        RunFamilySetUp(*digitiser);
        manager->Place(0, std::move(digitiser));
    }
    DWORD family = 0;
    DWORD number = 0;
    sheet = manager->GetPropSheet(0, &family, &number);
    return manager;
}
