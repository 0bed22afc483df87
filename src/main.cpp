// Lumbra Workbench: bring-up and evaluation of video chips on evaluation
// modules driven over an I2C bus on the parallel port.
#include "i2c/I2CBus.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "platform/ExitPath.h"
#include "platform/NumberLocale.h"
#include "platform/PortStartup.h"
#include "platform/QtUiServices.h"
#include "platform/UiServices.h"
#include "platform/Settings.h"
#include "shell/LumbraApp.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    UseCNumberConventions();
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

    // The application builds the main window and the view, whose start-up
    // asks for the configuration and builds the devices.
    CLumbraApp lumbra;
    if (!lumbra.InitInstance())
        return 1;
    std::printf("%s: I2C bus on the %s; delay loop %.1f loops per microsecond.\n",
                CLumbraApp::MainWindowTitle().c_str(), port->port->Describe(), bus.GetLowLoopsPerUs());
    return QApplication::exec();
}
