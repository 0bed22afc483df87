// Every path that writes a block of bytes in one go (one message, or one
// message per byte): the chip refuses each byte of the block in turn, and the
// one report of the refusal names that byte and the register it went to,
// never the block's first.
#include "chips/QMD6634.h"
#include "cmdfile/CmdFile.h"
#include "decoder/FamVidDec.h"
#include "device/DataXfer.h"
#include "families/FamQMD8804.h"
#include "families/QMD8804.h"
#include "sim/SimTunerModule.h"
#include "support/FaultSweep.h"
#include "vbi/NtscCatvTuner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace block_write_report_test {

using Bytes = std::vector<BYTE>;

constexpr BYTE kDecoder = 0x88;
constexpr BYTE kEncoder = 0x54;
constexpr int kDecoderRow = 2;
constexpr int kEncoderRow = 4;

// A decoder of the family whose block writes go as one message or byte by
// byte, as the test asks.
class CBlockDecoder : public CFamVidDec {
public:
    explicit CBlockDecoder(bool multiByte) : CFamVidDec(0, kFamilyVidDec, 1, kDecoder, "QMD4402PFP"), m_multiByte(multiByte)
    {
    }
    bool GetMultiByteXfer() override { return m_multiByte; }

private:
    bool m_multiByte;
};

// Where the block stands on the wire: one message holding every byte, or
// one message per byte.
struct Block {
    BYTE dev = 0;
    DWORD first = CI2CBus::kNoSubAddress;
    bool stepsSub = true; // the sub-address moves on with each byte
    bool oneMessage = true;
    int count = 0;
    Bytes bytes; // what the path sends; empty: as the clean run sent them
};

// One path: its rig, and the block its run writes.
class BlockCase : public SweepCase {
public:
    virtual Block Expected() const = 0;
};

std::unique_ptr<CBlockDecoder> MakeDecoder(CSimBoard& board, bool multiByte)
{
    board.AddRegisterChip(kDecoder);
    return std::make_unique<CBlockDecoder>(multiByte);
}

template <bool kMultiByte>
class FifoEnableCase : public BlockCase {
public:
    void SetUp() override { m_device = MakeDecoder(board, kMultiByte); }
    void Run() override { m_device->EnableVbiFifo(true); }
    Block Expected() const override
    {
        return {kDecoder, CFamVidDec::kVbiRegFirst, true, kMultiByte, CFamVidDec::kVbiRegCount,
                Bytes(CFamVidDec::kVbiRegCount, 0xFF)};
    }

private:
    std::unique_ptr<CBlockDecoder> m_device;
};

class FifoRestoreCase : public BlockCase {
public:
    void SetUp() override
    {
        auto chip = board.AddRegisterChip(kDecoder);
        m_device = std::make_unique<CBlockDecoder>(true);
        for (DWORD r = 0; r < CFamVidDec::kVbiRegCount; ++r)
            chip->SetRegister(static_cast<BYTE>(CFamVidDec::kVbiRegFirst + r),
                              static_cast<BYTE>(0x10 + r));
        m_device->EnableVbiFifo(true);
    }
    void Run() override { m_device->EnableVbiFifo(false); }
    Block Expected() const override
    {
        Bytes saved;
        for (DWORD r = 0; r < CFamVidDec::kVbiRegCount; ++r)
            saved.push_back(static_cast<BYTE>(0x10 + r));
        return {kDecoder, CFamVidDec::kVbiRegFirst, true, true, CFamVidDec::kVbiRegCount, saved};
    }

private:
    std::unique_ptr<CBlockDecoder> m_device;
};

// The decoder sets up the video encoder's output: four registers from 0x0C.
class EncoderSequenceCase : public BlockCase {
public:
    void SetUp() override
    {
        test.config.SetRow(kEncoderRow, kFamilyVidEnc, 1, kEncoder);
        board.AddRegisterChip(kEncoder);
        m_device = MakeDecoder(board, true);
    }
    void Run() override { m_device->SetOutputFormat(0, 0, 1, 0, 0); }
    Block Expected() const override { return {kEncoder, 0x0C, true, false, 4, {0xCB, 0x8A, 0x09, 0x2A}}; }

private:
    std::unique_ptr<CBlockDecoder> m_device;
};

// The tuner module's two messages, as the tuner window sends a channel and
// reports its failure.
template <bool kIfMessage>
class TunerCase : public BlockCase {
public:
    void SetUp() override
    {
        m_module = std::make_shared<CSimTunerModule>(test.clock);
        m_module->AttachTo(board);
        m_tuner = std::make_unique<CNtscCatvTuner>(nullptr);
    }
    void Run() override
    {
        if (const int code = m_tuner->SendChannel(10); code != 0)
            m_tuner->ReportFailure(code);
    }
    Block Expected() const override
    {
        if (kIfMessage)
            return {CTuner::kIfAddress, CTuner::kIfSubAddress, true, true, CTuner::kIfMessageSize, {0x16, 0x10, 0x44}};
        return {CTuner::kPllAddress, CI2CBus::kNoSubAddress, false, true, CTuner::kPllMessageSize, {}};
    }

private:
    std::shared_ptr<CSimTunerModule> m_module;
    std::unique_ptr<CNtscCatvTuner> m_tuner;
};

// The QMD8804's internal memory: the address, then the bytes into the one
// block port (0x01).
class QMD8804BlockCase : public BlockCase {
public:
    void SetUp() override
    {
        board.AddRegisterChip(0xB8);
        m_device = std::make_unique<CQMD8804>(0, kFamilyQMD8804, 1, 0xB8, CQMD8804::kPartName);
    }
    void Run() override
    {
        static_cast<void>(m_device->WriteIndirectBytes(0x20, 4, kData, 0xB8, CFamQMD8804::kBlockBase, true));
    }
    Block Expected() const override { return {0xB8, 0x01, false, true, 4, Bytes(kData, kData + 4)}; }

private:
    static constexpr BYTE kData[4] = {0x31, 0x32, 0x33, 0x34};
    std::unique_ptr<CQMD8804> m_device;
};

// The QMD6634's host port: the address, then the bytes into its burst port
// (0xE1).
class QMD6634HostBurstCase : public BlockCase {
public:
    void SetUp() override
    {
        board.AddRegisterChip(0xB8);
        m_device = std::make_unique<CQMD6634>(0, kFamilyVidDec, 5, 0xB8, CQMD6634::kPartName);
    }
    void Run() override { static_cast<void>(m_device->WriteIndirect(0x10, 4, kData, 0xB8, 0x800600, true, 0)); }
    Block Expected() const override { return {0xB8, 0xE1, false, true, 4, Bytes(kData, kData + 4)}; }

private:
    static constexpr BYTE kData[4] = {0x41, 0x42, 0x43, 0x44};
    std::unique_ptr<CQMD6634> m_device;
};

// A command file's records, programmed as the user does.
class CommandFileCase : public BlockCase {
public:
    explicit CommandFileCase(std::string line) : m_line(std::move(line)) {}
    void SetUp() override
    {
        test.ClearConfigRows();
        test.config.SetRow(kDecoderRow, kFamilyVidDec, 1, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == static_cast<int>(kFamilyVidDec) ? 0 : -1; });
        board.AddRegisterChip(kDecoder);
        std::ofstream(test.Path("prog.cmd")) << "BEGIN_DATASET\n" << m_line << "\nEND_DATASET\n";
        m_cmd.Open(test.Path("prog.cmd"));
        m_cmd.Recount();
    }
    void Run() override
    {
        if (m_cmd.SendDatasetFromTextList(0))
            m_cmd.RunDataset(0);
    }

private:
    std::string m_line;
    CCmdFile m_cmd;
};

class WrRegCase : public CommandFileCase {
public:
    WrRegCase() : CommandFileCase("WR_REG,VID_DEC,3,0x20,0x51,0x52,0x53") {}
    Block Expected() const override { return {kDecoder, 0x20, true, true, 3, {0x51, 0x52, 0x53}}; }
};

class WrMemCase : public CommandFileCase {
public:
    WrMemCase() : CommandFileCase("WR_MEM,0x88,MEM0,3,0,BIN,,0x61,0x62,0x63") {}
    Block Expected() const override { return {kDecoder, 0x7E, false, true, 3, {0x61, 0x62, 0x63}}; }
};

// A register page's transfer of a stretch of registers.
template <bool kMultiByte>
class DataXferCase : public BlockCase {
public:
    void SetUp() override
    {
        m_device = MakeDecoder(board, kMultiByte);
        m_device->CreateRegMapPage(nullptr, 0);
        m_device->CreateDataXfers();
    }
    void Run() override { static_cast<void>(m_device->GetDataXfer()->WriteBlock(0x30, 3, kData, -1)); }
    Block Expected() const override { return {kDecoder, 0x30, true, kMultiByte, 3, Bytes(kData, kData + 3)}; }

private:
    static constexpr BYTE kData[3] = {0x71, 0x72, 0x73};
    std::unique_ptr<CBlockDecoder> m_device;
};

struct Row {
    const char* path;
    std::function<std::unique_ptr<BlockCase>()> make;
};

template <class Case>
Row MakeRow(const char* path)
{
    return {path, [] { return std::unique_ptr<BlockCase>(std::make_unique<Case>()); }};
}

const Row kRows[] = {
    MakeRow<FifoEnableCase<true>>("VBI FIFO enable, one message"),
    MakeRow<FifoEnableCase<false>>("VBI FIFO enable, byte by byte"),
    MakeRow<FifoRestoreCase>("VBI FIFO restore"),
    MakeRow<EncoderSequenceCase>("encoder output sequence"),
    MakeRow<TunerCase<true>>("tuner IF demodulator"),
    MakeRow<TunerCase<false>>("tuner PLL"),
    MakeRow<QMD8804BlockCase>("QMD8804 memory block"),
    MakeRow<QMD6634HostBurstCase>("QMD6634 host burst"),
    MakeRow<WrRegCase>("WR_REG record"),
    MakeRow<WrMemCase>("WR_MEM record"),
    MakeRow<DataXferCase<true>>("register transfer, one message"),
    MakeRow<DataXferCase<false>>("register transfer, byte by byte"),
};

std::vector<std::string> Tokens(const std::string& events)
{
    std::istringstream in(events);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

std::string Hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2.2X", value);
    return text;
}

// A message of the clean run that carries bytes of the block.
struct Found {
    int message = -1; // counted from the run's first START, as the faults count
    Bytes bytes;      // its data bytes
};

// The first message at or after message `from` that writes `bytes` data
// bytes to the block's device at sub-address `sub`.
Found FindMessage(const std::vector<std::string>& tokens, const Block& block, DWORD sub, int from, int bytes)
{
    int message = -1;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        if (tokens[at] != "S" && tokens[at] != "Sr")
            continue;
        ++message;
        if (message < from || at + 1 >= tokens.size() || tokens[at + 1] != Hex(block.dev) + "a")
            continue;
        std::size_t data = at + 2;
        if (sub != CI2CBus::kNoSubAddress) {
            if (data >= tokens.size() || tokens[data] != Hex(sub) + "a")
                continue;
            ++data;
        }
        Found found{message, {}};
        for (; data < tokens.size() && tokens[data].size() == 3; ++data)
            found.bytes.push_back(static_cast<BYTE>(std::stoi(tokens[data].substr(0, 2), nullptr, 16)));
        if (static_cast<int>(found.bytes.size()) == bytes)
            return found;
    }
    return {};
}

TEST(BlockWriteReportTest, EveryBlockPathNamesTheRegisterAndByteTheChipRefused)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.path);
        auto clean = row.make();
        clean->Perform(SweepFault{});
        ASSERT_EQ(clean->ReportsInRun(), 0) << clean->RunEvents();
        const Block block = clean->Expected();
        const auto tokens = Tokens(clean->RunEvents());

        // Where each byte of the block went in the clean run.
        std::vector<SweepFault> faults;
        Bytes sent;
        if (block.oneMessage) {
            const Found found = FindMessage(tokens, block, block.first, 0, block.count);
            ASSERT_GE(found.message, 0) << clean->RunEvents();
            ASSERT_EQ(static_cast<int>(found.bytes.size()), block.count) << clean->RunEvents();
            sent = found.bytes;
            // The module takes the byte after the address for a sub-address:
            // without one, the block's first byte stands there.
            for (int k = 0; k < block.count; ++k)
                faults.push_back(block.first != CI2CBus::kNoSubAddress ? SweepFault{found.message, SimMessageFault::NackData, k}
                                 : k == 0 ? SweepFault{found.message, SimMessageFault::NackSubAddress, 0}
                                          : SweepFault{found.message, SimMessageFault::NackData, k - 1});
        } else {
            int from = 0;
            for (int k = 0; k < block.count; ++k) {
                const Found found = FindMessage(tokens, block, block.first + static_cast<DWORD>(k), from, 1);
                ASSERT_GE(found.message, 0) << "byte " << k << ": " << clean->RunEvents();
                ASSERT_EQ(found.bytes.size(), 1u) << clean->RunEvents();
                sent.push_back(found.bytes[0]);
                faults.push_back({found.message, SimMessageFault::NackData, 0});
                from = found.message + 1;
            }
        }
        if (!block.bytes.empty()) {
            EXPECT_EQ(sent, block.bytes) << clean->RunEvents();
        }

        for (int k = 0; k < block.count; ++k) {
            SCOPED_TRACE("refused at byte " + std::to_string(k));
            auto faulted = row.make();
            faulted->Perform(faults[static_cast<std::size_t>(k)]);
            ASSERT_TRUE(faulted->board.Faults().MessageFaultStruck()) << faulted->RunEvents();
            const DWORD sub = block.stepsSub ? block.first + static_cast<DWORD>(k) : block.first;
            const std::string report = "Write, Dev=0x" + Hex(block.dev) + ", Addr=0x" + Hex(sub) + ", Data=0x"
                                       + Hex(sent[static_cast<std::size_t>(k)]) + " - NO ACKN: WR-DATA";
            std::vector<std::string> reports;
            for (const auto& shown : faulted->ShownInRun())
                if (shown.kind == CScriptedUiServices::Kind::ErrorReport)
                    reports.push_back(shown.text);
            EXPECT_EQ(reports, std::vector<std::string>{report}) << faulted->RunEvents();
        }
    }
}

} // namespace block_write_report_test
