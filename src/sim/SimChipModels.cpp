/*
 * Turns a chip configuration into a populated simulated board. A table ties each family code and
 * chip number to a factory; FollowConfiguration walks the configuration's rows, looks up each chip
 * and attaches a freshly made model at the row's I2C address. The factories share one signature so
 * that they fit the table, and take the clock even where the model has no use for it.
 * FollowConfigurationOnPort is the guarded way in for callers that hold just a port.
 */
#include "sim/SimChipModels.h"

#include "shell/ConfigTable.h"
#include "sim/SimBoard.h"
#include "sim/SimDecoder.h"
#include "sim/SimEncModule.h"
#include "sim/SimOlderDecoders.h"
#include "sim/SimQma7720.h"
#include "sim/SimQmd2281.h"
#include "sim/SimQmd2290.h"
#include "sim/SimQmd6634.h"
#include "sim/SimQmd6637.h"
#include "sim/SimQmd6650.h"
#include "sim/SimQmd8804.h"
#include "sim/SimQme1205.h"
#include "sim/SimQmv9902.h"
#include "sim/SimRegisterChip.h"
#include "sim/SimTunerModule.h"

namespace {

// Chip numbers start at 1 in each family and repeat across families: 1 is the QMD4402 among the
// decoders and the Q447 among the encoders. A number means nothing without its family code, and 0
// must stay free because FollowConfiguration takes it for an unused row.
constexpr int kQmd4402Chip = 1;
constexpr int kQmd4417Chip = 2;
constexpr int kQmd4425Chip = 3;
constexpr int kQmd6631Chip = 4;
constexpr int kQmd6634Chip = 5;
constexpr int kQmd6637Chip = 6;
constexpr int kQmd2281Chip = 7;
constexpr int kQmd2281AChip = 8;
constexpr int kQmd2281AM1Chip = 9;
constexpr int kQmd2290Chip = 10;
constexpr int kQmd6650Chip = 11;
constexpr int kGenericChip = 1;
constexpr int kQ447Chip = 1;
constexpr int kQ449Chip = 2;
constexpr int kQme1205Chip = 3;
constexpr int kQmv9902Chip = 1;
constexpr int kQma7720Chip = 1;
constexpr int kQmd8804Chip = 1;

std::shared_ptr<CSimSlave> GenericDevice(IClock&)
{
    return std::make_shared<CSimRegisterChip>();
}

std::shared_ptr<CSimSlave> Qmv9902(IClock&)
{
    return std::make_shared<CSimQmv9902>();
}

// A configured decoder's model receives a broadcast with VBI data.
std::shared_ptr<CSimSlave> Qmd6634(IClock& clock)
{
    auto decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), clock);
    decoder->SetVbiSource(std::make_shared<CSimVbiSource>());
    return decoder;
}

std::shared_ptr<CSimSlave> Qmd6637(IClock& clock)
{
    auto decoder = std::make_shared<CSimDecoder>(Qmd6637Personality(), clock);
    decoder->SetVbiSource(std::make_shared<CSimVbiSource>());
    return decoder;
}

std::shared_ptr<CSimSlave> Qmd6650(IClock& clock)
{
    auto decoder = std::make_shared<CSimDecoder>(Qmd6650Personality(), clock);
    decoder->SetVbiSource(std::make_shared<CSimVbiSource>());
    return decoder;
}

// The personality function is a template argument, so each instantiation is a plain function that
// fits SimModelFactory. No VBI source is set here: such a decoder makes no fields until
// SetVbiSource gives it one.
template <const CSimDecoderPersonality& (*Personality)()>
std::shared_ptr<CSimSlave> OlderDecoder(IClock& clock)
{
    return std::make_shared<CSimDecoder>(Personality(), clock);
}

std::shared_ptr<CSimSlave> Qma7720(IClock&)
{
    return std::make_shared<CSimQma7720>();
}

std::shared_ptr<CSimSlave> Qmd8804(IClock& clock)
{
    return std::make_shared<CSimQmd8804>(clock);
}

std::shared_ptr<CSimSlave> Q447(IClock&)
{
    return MakeSimEncModule(Q447EncModuleMap());
}

std::shared_ptr<CSimSlave> Q449(IClock&)
{
    return MakeSimEncModule(Q449EncModuleMap());
}

std::shared_ptr<CSimSlave> Qme1205(IClock& clock)
{
    return std::make_shared<CSimQme1205>(clock);
}

// FindSimChipModel hands out pointers into this array, which stay valid for the whole run. Each
// pair of family code and chip number must be unique, since the search stops at the first match.
const CSimChipModel kModels[] = {
    {CConfigTable::kVidDec, kQmd4402Chip, "QMD4402", &OlderDecoder<Qmd4402Personality>},
    {CConfigTable::kVidDec, kQmd4417Chip, "QMD4417", &OlderDecoder<Qmd4417Personality>},
    {CConfigTable::kVidDec, kQmd4425Chip, "QMD4425", &OlderDecoder<Qmd4425Personality>},
    {CConfigTable::kVidDec, kQmd6631Chip, "QMD6631", &OlderDecoder<Qmd6631Personality>},
    {CConfigTable::kVidDec, kQmd6634Chip, "QMD6634", &Qmd6634},
    {CConfigTable::kVidDec, kQmd6637Chip, "QMD6637", &Qmd6637},
    {CConfigTable::kVidDec, kQmd2281Chip, "QMD2281", &OlderDecoder<Qmd2281Personality>},
    {CConfigTable::kVidDec, kQmd2281AChip, "QMD2281A", &OlderDecoder<Qmd2281APersonality>},
    {CConfigTable::kVidDec, kQmd2281AM1Chip, "QMD2281AM1", &OlderDecoder<Qmd2281AM1Personality>},
    {CConfigTable::kVidDec, kQmd2290Chip, "QMD2290", &MakeSimQmd2290},
    {CConfigTable::kVidDec, kQmd6650Chip, "QMD6650", &Qmd6650},
    {CConfigTable::kVidEnc, kQ447Chip, "Q447 Encoder Module", &Q447},
    {CConfigTable::kVidEnc, kQ449Chip, "Q449 Encoder Module", &Q449},
    {CConfigTable::kVidEnc, kQme1205Chip, "QME1205", &Qme1205},
    {CConfigTable::kQmd8804, kQmd8804Chip, "QMD8804", &Qmd8804},
    {CConfigTable::kQmv9902, kQmv9902Chip, "QMV9902", &Qmv9902},
    {CConfigTable::kQma7720, kQma7720Chip, "QMA7720", &Qma7720},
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
    // Models of the previous configuration go first, or a chip that moved would remain at its old
    // address too. Register contents also start afresh, as each model is made anew.
    board.DetachAll();
    for (int row = 0; row < config.GetRowCount(); ++row) {
        if (config.GetChipNumber(row) == 0)
            continue;
        if (const CSimChipModel* model = FindSimChipModel(config.GetFamilyCode(row), config.GetChipNumber(row)))
            board.Attach(static_cast<BYTE>(config.GetI2CAddress(row)), model->create(board.Clock()));
    }
    // Done after the rows so that a configured chip at this address keeps it; the generic device
    // only fills the gap.
    if (!board.SlaveAt(CConfigTable::kGenericI2CAddress))
        board.Attach(CConfigTable::kGenericI2CAddress, GenericDevice(board.Clock()));
    // The TV tuner module is always on the module.
    std::make_shared<CSimTunerModule>(board.Clock())->AttachTo(board);
}

void FollowConfigurationOnPort(IPortIo& port, const CConfigTable& config)
{
    // The cast gives null for a port that is not a simulated board, and the second test runs only
    // when it succeeded.
    if (auto* board = dynamic_cast<CSimBoard*>(&port); board && board->FollowsConfiguration())
        FollowConfiguration(*board, config);
}
