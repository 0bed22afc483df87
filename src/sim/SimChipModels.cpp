#include "sim/SimChipModels.h"

#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "sim/SimRegisterChip.h"

namespace {

constexpr int kQmd6634Chip = 5;
constexpr int kGenericChip = 1;

std::shared_ptr<CSimSlave> GenericDevice(IClock&)
{
    return std::make_shared<CSimRegisterChip>();
}

// A configured decoder's model receives a broadcast with VBI data.
std::shared_ptr<CSimSlave> Qmd6634(IClock& clock)
{
    auto decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), clock);
    decoder->SetVbiSource(std::make_shared<CSimVbiSource>());
    return decoder;
}

const CSimChipModel kModels[] = {
    {CConfigTable::kVidDec, kQmd6634Chip, "QMD6634", &Qmd6634},
    {CConfigTable::kGenericI2C, kGenericChip, "generic I2C device", &GenericDevice},
};

} // namespace

const CSimChipModel* FindSimChipModel(int familyCode, int chipNumber)
{
    for (const CSimChipModel& model : kModels)
        if (model.familyCode == familyCode && model.chipNumber == chipNumber)
            return &model;
    return nullptr;
}

void FollowConfiguration(CSimBoard& board, const CConfigTable& config)
{
    board.DetachAll();
    for (int row = 0; row < config.GetRowCount(); ++row) {
        if (config.GetChipNumber(row) == 0)
            continue;
        if (const CSimChipModel* model = FindSimChipModel(config.GetFamilyCode(row), config.GetChipNumber(row)))
            board.Attach(static_cast<BYTE>(config.GetI2CAddress(row)), model->create(board.Clock()));
    }
    if (!board.SlaveAt(CConfigTable::kGenericI2CAddress))
        board.Attach(CConfigTable::kGenericI2CAddress, GenericDevice(board.Clock()));
}

void FollowConfigurationOnPort(IPortIo& port, const CConfigTable& config)
{
    if (auto* board = dynamic_cast<CSimBoard*>(&port); board && board->FollowsConfiguration())
        FollowConfiguration(*board, config);
}
