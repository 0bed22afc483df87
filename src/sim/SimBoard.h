#pragma once
// The simulated evaluation module behind the parallel port. It models the
// three port registers and the two open-drain lines (each the wired AND of
// the master's drive and every slave's), runs the slaves' protocol engine on
// every line change, keeps the two traces tests compare (every port access,
// and the decoded bus events) and can write the line levels to a VCD file.
//
// Time is taken from the clock it is given; each port access spends one
// access time on it (1 us by default, about what an ISA port access takes),
// so with a manual clock time moves exactly with the bus traffic.
#include "platform/Clock.h"
#include "platform/PortIo.h"
#include "sim/SimBusMonitor.h"
#include "sim/SimFaults.h"
#include "sim/SimI2CEngine.h"
#include "sim/SimVcdWriter.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSimRegisterChip;

struct CSimPortAccess {
    std::thread::id thread;
    bool write;
    WORD port;
    BYTE value;
};

class CSimBoard final : public IPortIo {
public:
    explicit CSimBoard(IClock& clock);

    // Slaves, at their 8-bit write address. Change them only while no
    // transaction runs.
    void Attach(BYTE address, std::shared_ptr<CSimSlave> slave);
    std::shared_ptr<CSimRegisterChip> AddRegisterChip(BYTE address);
    void DetachAll();
    // The slave at the address (null when none), and every used address in
    // ascending order.
    std::shared_ptr<CSimSlave> SlaveAt(BYTE address) const;
    std::vector<BYTE> Addresses() const;
    // The clock the module and its chip models run on.
    IClock& Clock() const { return m_clock; }

    // The program's own module carries the chips of the configuration the
    // user confirms (see FollowConfiguration); boards that tests build keep
    // the chips the test gives them.
    void SetFollowsConfiguration(bool follows) { m_followsConfiguration = follows; }
    bool FollowsConfiguration() const { return m_followsConfiguration; }

    // Faults; change them only while no transaction runs ...
    CSimFaults& Faults() { return m_faults; }
    // ... or through this, between two port accesses, while another thread
    // may be on the bus.
    void ChangeFaults(const std::function<void(CSimFaults&)>& change);
    // CSimFaults::MessagesAfterFault, taken while no port access runs.
    int MessagesAfterFault() const;
    // A slave holds SCL or SDA low from now for that long (0 lets go now).
    void HoldSclLow(std::chrono::nanoseconds duration);
    void HoldSdaLow(std::chrono::nanoseconds duration);

    void SetAccessCost(std::chrono::nanoseconds cost);
    // The traces grow with every access: they are off until switched on.
    void EnableTraces(bool on);
    std::string Events() const;
    std::string TakeEvents();
    std::vector<CSimPortAccess> PortAccesses() const;
    // The port accesses as text: "W378=80 W37A=08 R379=88 ...".
    std::string PortTrace() const;
    void ClearTraces();
    void WriteVcd(const std::string& path);

    // Line levels as they stand now.
    bool Scl();
    bool Sda();

    BYTE Read(WORD port) override;
    void Write(WORD port, BYTE value) override;
    bool CanReach(WORD port) const override;
    const char* Describe() const override { return "simulated evaluation module"; }

private:
    struct Levels {
        bool scl = true;
        bool sda = true;
        bool operator==(const Levels&) const = default;
    };

    IClock::time_point Tick();
    bool LinesDependOnTime() const;
    Levels Compute(IClock::time_point now) const;
    void Settle(IClock::time_point now);
    void Trace(bool write, WORD port, BYTE value);

    IClock& m_clock;
    IClock::time_point m_start;
    std::chrono::nanoseconds m_accessCost{1000};
    mutable std::mutex m_mutex;
    CSimFaults m_faults;
    CSimI2CEngine m_engine{m_faults};
    CSimBusMonitor m_monitor;
    std::unique_ptr<CSimVcdWriter> m_vcd;
    BYTE m_data = 0x00;
    BYTE m_control = 0x08;
    Levels m_levels;
    bool m_tracing = false;
    bool m_followsConfiguration = false;
    std::vector<CSimPortAccess> m_accesses;
};
