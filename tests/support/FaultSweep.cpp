#include "support/FaultSweep.h"

#include "i2c/I2CReportRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace {

// One message as the bus events show it: the address byte and the bytes
// after it, each with whether it was acknowledged.
struct BusByte {
    BYTE value;
    bool acked;
};
struct BusMessage {
    BYTE address = 0;
    bool addressAcked = false;
    std::vector<BusByte> bytes;

    bool IsRead() const { return (address & 1) != 0; }
    BYTE Device() const { return static_cast<BYTE>(address & 0xFE); }
};

std::vector<BusMessage> ParseMessages(const std::string& events)
{
    std::vector<BusMessage> messages;
    std::istringstream in(events);
    std::string token;
    bool open = false;
    bool haveAddress = false;
    while (in >> token) {
        if (token == "S" || token == "Sr") {
            messages.emplace_back();
            open = true;
            haveAddress = false;
            continue;
        }
        if (token == "P") {
            open = false;
            continue;
        }
        if (!open || token.size() != 3 || (token[2] != 'a' && token[2] != 'n'))
            continue; // a byte cut short, or bits outside a message
        const BYTE value = static_cast<BYTE>(std::stoi(token.substr(0, 2), nullptr, 16));
        const bool acked = token[2] == 'a';
        BusMessage& message = messages.back();
        if (!haveAddress) {
            message.address = value;
            message.addressAcked = acked;
            haveAddress = true;
        } else {
            message.bytes.push_back({value, acked});
        }
    }
    return messages;
}

std::string SweepHex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Register values per device, as a run of events leaves them known: bytes
// the chip sent, bytes it took, and every byte offered to it.
struct RegisterKey {
    BYTE device;
    int reg;
    bool operator<(const RegisterKey& other) const
    {
        return device != other.device ? device < other.device : reg < other.reg;
    }
};

// Walks the messages the way the chips' sub-address pointers move and calls
// onWrite(key, value, acked) for every byte offered to a register and
// onRead(key, value) for every byte a register sent.
template <class OnWrite, class OnRead>
void WalkRegisters(const std::vector<BusMessage>& messages, OnWrite onWrite, OnRead onRead)
{
    std::map<BYTE, int> pointer;
    for (const BusMessage& message : messages) {
        if (!message.addressAcked)
            continue;
        const BYTE device = message.Device();
        if (message.IsRead()) {
            int reg = pointer[device];
            for (const BusByte& byte : message.bytes)
                onRead(RegisterKey{device, reg++}, byte.value);
            pointer[device] = reg;
            continue;
        }
        if (message.bytes.empty() || !message.bytes[0].acked)
            continue;
        int reg = message.bytes[0].value;
        for (std::size_t i = 1; i < message.bytes.size(); ++i) {
            onWrite(RegisterKey{device, reg}, message.bytes[i].value, message.bytes[i].acked);
            if (!message.bytes[i].acked)
                break;
            ++reg;
        }
        pointer[device] = reg;
    }
}

} // namespace

std::string SweepFault::Describe() const
{
    if (message == kEveryChipGone)
        return "every chip gone";
    if (message < 0)
        return "clean run";
    static const char* const kKinds[] = {"NACK on the address", "NACK on the sub-address", "NACK on data byte ",
                                         "clock held past its time-out in the read"};
    std::string text = kKinds[static_cast<int>(kind)];
    if (kind == SimMessageFault::NackData)
        text += std::to_string(dataIndex);
    return text + " of message " + std::to_string(message);
}

SweepCase::SweepCase()
{
    board.EnableTraces(true);
    test.context.SetPort(&board);
    test.context.SetBus(&bus);
    bus.SetNoHardware(false);
    test.ui.AnswerTheRestByDefault();
}

std::vector<CScriptedUiServices::Shown> SweepCase::ShownInRun() const
{
    auto shown = test.ui.ShownSoFar();
    shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(std::min(m_shownBefore, shown.size())));
    return shown;
}

int SweepCase::ReportsInRun() const
{
    int reports = 0;
    for (const auto& shown : ShownInRun())
        if (shown.kind == CScriptedUiServices::Kind::ErrorReport)
            ++reports;
    return reports;
}

void SweepCase::Perform(const SweepFault& fault)
{
    SetUp();
    m_setUpEvents = board.TakeEvents();
    m_shownBefore = test.ui.ShownSoFar().size();
    // A polling worker may be on the bus meanwhile: the faults change
    // between two of its port accesses.
    if (fault.message >= 0 && fault.kind == SimMessageFault::HoldClock)
        board.SetAccessCost(std::chrono::milliseconds(1)); // the time-out passes in virtual time
    const std::vector<BYTE> addresses = board.Addresses();
    board.ChangeFaults([&](CSimFaults& faults) {
        faults.Clear();
        if (fault.message == SweepFault::kEveryChipGone) {
            for (const BYTE address : addresses) {
                faults.NackAt(address, SimPhase::AddressWrite);
                faults.NackAt(address, SimPhase::AddressRead);
            }
        } else if (fault.message >= 0) {
            faults.FaultAtMessage(fault.message, fault.kind, fault.dataIndex,
                                  CI2CBus::kClockStretchTimeout + std::chrono::milliseconds(500));
        }
    });
    {
        // The path is one gesture, or one pass of a repeating task: where it
        // enters, the program opens its run (a path that enters through a
        // control opens its own).
        const CI2CReportRun gesture{CI2CReportRun::Gesture{}};
        Run();
    }
    m_events = board.TakeEvents();
}

int SweepCase::DialogsBeyond(const SweepCase& clean) const
{
    using Kind = CScriptedUiServices::Kind;
    int dialogs = ReportsInRun();
    // Of the other dialogs, those the clean run did not bring.
    for (const Kind kind : {Kind::Message, Kind::Prompt, Kind::Modal}) {
        int faulted = 0;
        int cleanCount = 0;
        for (const auto& shown : ShownInRun())
            faulted += shown.kind == kind ? 1 : 0;
        for (const auto& shown : clean.ShownInRun())
            cleanCount += shown.kind == kind ? 1 : 0;
        dialogs += std::max(0, faulted - cleanCount);
    }
    return dialogs;
}

namespace {

// What a message does, its data aside: the device, the direction, the
// sub-address of a write and the number of bytes.
std::string MessageShape(const BusMessage& message, bool registerWalks)
{
    std::string shape = SweepHex(message.address) + " " + std::to_string(message.bytes.size());
    const bool pointerOnly = !message.IsRead() && message.bytes.size() == 1;
    if (!message.IsRead() && !message.bytes.empty() && !(registerWalks && pointerOnly))
        shape += " " + SweepHex(message.bytes[0].value);
    return shape;
}

} // namespace

std::vector<bool> SampleRepeats(const std::string& cleanEvents, bool registerWalks)
{
    constexpr int kLongestPeriod = 8;
    constexpr int kFewestRepeats = 4;
    const auto messages = ParseMessages(cleanEvents);
    const int count = static_cast<int>(messages.size());
    std::vector<std::string> shapes;
    for (const BusMessage& message : messages)
        shapes.push_back(MessageShape(message, registerWalks));
    const auto samePeriod = [&](int a, int b, int period) {
        for (int i = 0; i < period; ++i)
            if (shapes[static_cast<std::size_t>(a + i)] != shapes[static_cast<std::size_t>(b + i)])
                return false;
        return true;
    };

    std::vector<bool> swept(static_cast<std::size_t>(count), true);
    for (int at = 0; at < count;) {
        // The stretch from here that repeats one period most messages long.
        int bestPeriod = 0;
        int bestRepeats = 0;
        for (int period = 1; period <= kLongestPeriod; ++period) {
            int repeats = 1;
            while (at + (repeats + 1) * period <= count && samePeriod(at, at + repeats * period, period))
                ++repeats;
            if (repeats >= kFewestRepeats && repeats * period > bestRepeats * bestPeriod) {
                bestPeriod = period;
                bestRepeats = repeats;
            }
        }
        if (bestPeriod == 0) {
            ++at;
            continue;
        }
        // The first two repeats and the last are swept.
        for (int i = 2 * bestPeriod; i < (bestRepeats - 1) * bestPeriod; ++i)
            swept[static_cast<std::size_t>(at + i)] = false;
        at += bestRepeats * bestPeriod;
    }
    return swept;
}

std::vector<SweepFault> SweepFaultsFor(const std::string& cleanEvents, bool sampleRepeats, bool registerWalks)
{
    std::vector<SweepFault> faults;
    const auto messages = ParseMessages(cleanEvents);
    const std::vector<bool> swept =
        sampleRepeats ? SampleRepeats(cleanEvents, registerWalks) : std::vector<bool>(messages.size(), true);
    for (int index = 0; index < static_cast<int>(messages.size()); ++index) {
        if (!swept[static_cast<std::size_t>(index)])
            continue;
        const BusMessage& message = messages[index];
        faults.push_back({index, SimMessageFault::NackAddress, 0});
        if (!message.addressAcked)
            continue;
        const int bytes = static_cast<int>(message.bytes.size());
        if (message.IsRead()) {
            if (bytes >= 1)
                faults.push_back({index, SimMessageFault::HoldClock, 0});
            continue;
        }
        if (bytes >= 1)
            faults.push_back({index, SimMessageFault::NackSubAddress, 0});
        if (bytes >= 2)
            faults.push_back({index, SimMessageFault::NackData, 0});
        if (bytes >= 3)
            faults.push_back({index, SimMessageFault::NackData, bytes - 2});
    }
    return faults;
}

std::vector<std::string> UnfoundedWrites(const std::string& cleanEvents, const std::string& faultedEvents,
                                         const std::function<bool(BYTE, int, BYTE)>& mayWrite)
{
    // What the user chose: every byte the clean run offered a register.
    std::map<RegisterKey, std::set<BYTE>> chosen;
    WalkRegisters(
        ParseMessages(cleanEvents), [&](RegisterKey key, BYTE value, bool) { chosen[key].insert(value); },
        [](RegisterKey, BYTE) {});

    std::map<RegisterKey, std::set<BYTE>> known;
    std::vector<std::string> unfounded;
    WalkRegisters(
        ParseMessages(faultedEvents),
        [&](RegisterKey key, BYTE value, bool acked) {
            // A bit is founded when some byte read from or taken by this
            // register, or chosen for it, has it at that value.
            BYTE founded = 0;
            for (const auto* values : {&known[key], &chosen[key]})
                for (BYTE source : *values)
                    founded = static_cast<BYTE>(founded | ~(source ^ value));
            if (founded != 0xFF && !(mayWrite && mayWrite(key.device, key.reg, value)))
                unfounded.push_back("dev " + SweepHex(key.device) + " reg " + SweepHex(static_cast<unsigned>(key.reg))
                                    + ": wrote " + SweepHex(value) + " (bits " + SweepHex(static_cast<BYTE>(~founded))
                                    + " neither read nor chosen)");
            if (acked)
                known[key].insert(value);
        },
        [&](RegisterKey key, BYTE value) { known[key].insert(value); });
    return unfounded;
}

namespace {

// Messages of `events` after message `index` (counted from 0).
int MessagesAfter(const std::string& events, int index)
{
    return std::max(0, static_cast<int>(ParseMessages(events).size()) - index - 1);
}

// The faulted run told the user more than the clean one: an error report
// (the stuck-clock notice counts), a prompt or a message more.
bool ReachedTheUser(const SweepCase& clean, const SweepCase& faulted)
{
    using Kind = CScriptedUiServices::Kind;
    auto count = [](const SweepCase& run, Kind kind) {
        int n = 0;
        for (const auto& shown : run.ShownInRun())
            n += shown.kind == kind ? 1 : 0;
        return n;
    };
    return count(faulted, Kind::ErrorReport) > 0 || count(faulted, Kind::Prompt) > count(clean, Kind::Prompt)
           || count(faulted, Kind::Message) > count(clean, Kind::Message);
}

} // namespace

void RunFaultSweep(const SweepRow& row)
{
    const std::unique_ptr<SweepCase> clean = row.make();
    clean->Perform(SweepFault{});
    ASSERT_EQ(clean->ReportsInRun(), 0) << row.tool << ", " << row.path << ": the clean run reported a failure";
    const std::vector<SweepFault> faults = SweepFaultsFor(clean->RunEvents(), clean->SamplesRepeats());
    ASSERT_FALSE(faults.empty()) << row.tool << ", " << row.path << ": the path made no bus message";

    for (const SweepFault& fault : faults) {
        SCOPED_TRACE(std::string(row.tool) + ", " + row.path + ": " + fault.Describe());
        const std::unique_ptr<SweepCase> faulted = row.make();
        faulted->Perform(fault);
        const bool struck = faulted->board.Faults().MessageFaultStruck();
        const auto unfounded = UnfoundedWrites(
            clean->RunEvents(), faulted->RunEvents(),
            [&](BYTE device, int reg, BYTE value) { return faulted->MayWrite(device, reg, value); });
        for (const std::string& write : unfounded)
            ADD_FAILURE() << write << "\n  bus: " << faulted->RunEvents();
        if (struck) {
            EXPECT_TRUE(ReachedTheUser(*clean, *faulted)) << "a failed step reached nobody\n  bus: " << faulted->RunEvents();
        }
        // One dialog: the report, with what the failure meant for the
        // action in it, not a message of its own after it.
        EXPECT_LE(faulted->DialogsBeyond(*clean), faulted->MaxReports())
            << "one failure, more dialogs: " << ::testing::PrintToString(faulted->test.ui.TextsSoFar())
            << "\n  bus: " << faulted->RunEvents();
        // A held clock ends the action: the message it held is the last.
        if (struck && fault.kind == SimMessageFault::HoldClock) {
            EXPECT_EQ(MessagesAfter(faulted->RunEvents(), fault.message), 0)
                << "messages after a time-out\n  bus: " << faulted->RunEvents();
        }
        faulted->Check(*clean, fault);
    }
}
