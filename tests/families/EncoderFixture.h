/*
 * Build puts one encoder row into the configuration, makes the simulated board follow it, creates
 * the manager from that same configuration and drops the bus events this caused. Encoder and Chip
 * then reach the device and its model, so Build must come first. TearDown destroys the manager
 * before it checks the script.
 */
#pragma once
// A device manager built from a configuration of one video encoder on the
// simulated module, which carries that encoder's model.
#include "device/DeviceManager.h"
#include "families/FamVidEnc.h"
#include "shell/ConfigTable.h"
#include "sim/SimChipModels.h"
#include "support/BusFixture.h"

#include <memory>

constexpr DWORD kQ447 = 1;
constexpr DWORD kQ449 = 2;
constexpr DWORD kQme1205 = 3;

class EncoderTest : public BusTest {
protected:
    void Build(DWORD chip, BYTE address)
    {
        test.ClearConfigRows().SetRow(CConfigTable::kVidEnc, kFamilyVidEnc, static_cast<int>(chip), address);
        FollowConfiguration(board, test.config);
        manager = std::make_unique<CDeviceManager>(test.config);
        Events();
    }
    void TearDown() override
    {
        manager.reset();
        test.ExpectScriptDone();
        BusTest::TearDown();
    }
    CFamVidEnc& Encoder() { return dynamic_cast<CFamVidEnc&>(*manager->GetDevice(0)); }
    template <typename Model>
    std::shared_ptr<Model> Chip(BYTE address)
    {
        return std::dynamic_pointer_cast<Model>(board.SlaveAt(address));
    }

    std::unique_ptr<CDeviceManager> manager;
};
