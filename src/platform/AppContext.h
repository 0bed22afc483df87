#pragma once
// The one place where the program's platform services and program-wide
// objects are found: port I/O, clock, user interface, settings, the exit
// path, the I2C bus and the configuration table. main() fills it for the
// program; tests install their own for the length of a test.
#include <atomic>

class IPortIo;
class IClock;
class IUiServices;
class CSettings;
class CExitPath;
class CI2CBus;
class CConfigTable;
class CBinFormat;

class CAppContext {
public:
    IPortIo& Port() const;
    IClock& Clock() const;
    IUiServices& Ui() const;
    CExitPath& Exit() const;
    CSettings* SettingsOrNull() const { return m_settings; }
    CI2CBus* Bus() const { return m_bus; }
    const CConfigTable* ConfigTable() const { return m_config; }
    const CBinFormat* BinFormat() const { return m_binFormat; }

    // The port may change while a worker thread is on it (its next access
    // goes to the new one).
    void SetPort(IPortIo* port) { m_port.store(port); }
    void SetClock(IClock* clock) { m_clock = clock; }
    void SetUi(IUiServices* ui) { m_ui = ui; }
    void SetSettings(CSettings* settings) { m_settings = settings; }
    void SetExit(CExitPath* exitPath) { m_exit = exitPath; }
    void SetBus(CI2CBus* bus) { m_bus = bus; }
    void SetConfigTable(const CConfigTable* config) { m_config = config; }
    void SetBinFormat(const CBinFormat* format) { m_binFormat = format; }

    // Makes this context the current one and returns the one it replaces.
    CAppContext* Install();
    static CAppContext& Current();

private:
    std::atomic<IPortIo*> m_port{nullptr};
    IClock* m_clock = nullptr;
    IUiServices* m_ui = nullptr;
    CSettings* m_settings = nullptr;
    CExitPath* m_exit = nullptr;
    CI2CBus* m_bus = nullptr;
    const CConfigTable* m_config = nullptr;
    const CBinFormat* m_binFormat = nullptr;
};

inline CAppContext& Ctx()
{
    return CAppContext::Current();
}
