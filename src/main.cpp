// Lumbra Workbench: bring-up and evaluation of video chips on evaluation
// modules driven over an I2C bus on the parallel port.
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/PortStartup.h"
#include "platform/QtUiServices.h"
#include "platform/UiServices.h"
#include "platform/Settings.h"
#include "shell/AcceleratorFilter.h"
#include "shell/ConfigDlg.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Brelvik");
    QApplication::setApplicationName("Lumbra");

    CSteadyClock clock;
    CQtUiServices ui;
    CSettings settings;
    CExitPath exitPath;
    CAppContext context;
    context.SetClock(&clock);
    context.SetUi(&ui);
    context.SetSettings(&settings);
    context.SetExit(&exitPath);
    context.Install();

    // The port back-end is chosen once, here; a choice that cannot be used
    // ends the program with the reason.
    std::optional<CPortChoice> port = ChoosePortFromEnvironment(clock);
    if (!port)
        return kUnusablePortExitCode;
    context.SetPort(port->port.get());

    CI2CBus bus;
    context.SetBus(&bus);

    // The configuration comes first. Alt+D and Alt+d switch its full device
    // lists from whatever window has the focus; Exit Program ends here.
    CConfigDlg config;
    context.SetConfigTable(&config);
    CAcceleratorFilter accelerators(CAcceleratorFilter::ExtendedModeTable(),
                                    [&config](int) { config.ToggleExtendedMode(); });
    accelerators.Install();
    config.RunAtStartUp();

    std::printf("Lumbra Workbench 5.00g: I2C bus on the %s; delay loop %.1f loops per microsecond.\n",
                port->port->Describe(), bus.GetLowLoopsPerUs());
    for (int row = 0; row < config.GetRowCount(); ++row) {
        if (config.GetChipNumber(row) != 0)
            std::printf("Configuration row %d: family %d, chip %d at I2C address 0x%02X.\n", row,
                        config.GetFamilyCode(row), config.GetChipNumber(row), config.GetI2CAddress(row));
    }
    return 0;
}
