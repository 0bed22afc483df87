// The poller's jobs run directly on the test thread: the video-standard
// auto-switch with each kind of encoder (the QME1205's built-in datasets
// seen on the wire), the line-count correction, and the poller's switching
// and standard reads.
#include "common/BuiltinDatabase.h"
#include "sim/SimFaults.h"
#include "vbi/PollerFixture.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr DWORD kJob1[] = {0};
constexpr DWORD kJob2[] = {0, 1};

std::string Hex(BYTE value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The wire events of built-in dataset `index` written to the encoder.
std::string DatasetEvents(int index)
{
    const std::vector<BYTE>& db = BuiltinDatabase();
    const BYTE* header = db.data() + 5 + 4 * index;
    const DWORD offset = header[0] | header[1] << 8 | header[2] << 16;
    const BYTE* ds = db.data() + offset;
    std::string out;
    const BYTE* record = ds + 153;
    for (int r = 0; r < ds[151]; ++r) {
        const DWORD length = record[0];
        if (!out.empty())
            out += ' ';
        out += "S 40a ";
        out += Hex(record[10]);
        out += 'a';
        for (DWORD i = 11; i < length; ++i) {
            out += ' ';
            out += Hex(record[i]);
            out += 'a';
        }
        out += " P";
        record += length;
    }
    return out;
}

TEST(PollerFlags, OutputFormatFlagsAndDatasetIndexPerStandard)
{
    struct Case {
        DWORD standard, sampling;
        CDatasetPoller::COutputFormat flags;
        int dataset;
    };
    const Case cases[] = {
        {1, 1, {1, 0, 0, 1, 0, 0}, 0},  {1, 2, {1, 0, 1, 1, 0, 0}, 1},  {2, 1, {0, 1, 0, 1, 0, 0}, 2},
        {3, 2, {0, 0, 1, 0, 0, 0}, 5},  {4, 1, {0, 1, 0, 0, 0, 0}, 6},  {5, 1, {0, 0, 0, 0, 0, 0}, 8},
        {6, 2, {0, 1, 1, 0, 0, 0}, 11}, {7, 1, {0, 0, 0, 0, 0, 0}, 0},  {7, 2, {0, 0, 1, 0, 0, 0}, 1},
        {8, 1, {0, 0, 0, 1, 0, 0}, 0},  {9, 1, {0, 0, 0, 1, 1, 0}, 0},  {10, 2, {0, 0, 1, 1, 0, 1}, 1},
        {0, 1, {0, 0, 0, 1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.standard) + "/" + std::to_string(c.sampling));
        EXPECT_EQ(CDatasetPoller::GetOutputFormatFlags(c.standard, c.sampling), c.flags);
        EXPECT_EQ(CDatasetPoller::GetDatasetIndex(c.standard, c.sampling), c.dataset);
    }
}

TEST_F(PollerTest, WithoutLockTheFirstPassAppliesStandardOneAndThenNothing)
{
    Build(1, 1);
    decoder->locked = false;
    poller().PollVideoStandard(kJob1, 1);
    EXPECT_EQ(log.Take(), "lock 259 p0; format 0,1,0,0,1; pulse p0");
    EXPECT_TRUE(poller().IsStandardApplied());
    EXPECT_EQ(poller().GetStandardFlag(), 1u);
    poller().PollVideoStandard(kJob1, 1);
    EXPECT_EQ(log.Take(), "lock 259 p0");
}

TEST_F(PollerTest, TheSameStandardAgainReadsOnlyTheStatus)
{
    Build(1, 1);
    decoder->standard = 2;
    decoder->flag = 0x80;
    poller().PollVideoStandard(kJob1, 1);
    EXPECT_EQ(log.Take(), "lock 259 p0; std p0; format 0,0,1,0,1; pulse p0");
    EXPECT_EQ(poller().GetStandardFlag(), 0x80u);
    poller().PollVideoStandard(kJob1, 1);
    EXPECT_EQ(log.Take(), "lock 259 p0; std p0");
    decoder->sampling = 2;
    poller().PollVideoStandard(kJob1, 1);
    EXPECT_EQ(log.Take(), "lock 259 p0; std p0; format 0,0,1,1,1; pulse p0");
}

TEST_F(PollerTest, EncoderModuleTwoGetsTheExtendedFormat)
{
    Build(1, 2);
    const std::pair<BYTE, std::string> cases[] = {
        {7, "formatEx 0,0,0,0,0,0,0"},
        {9, "formatEx 0,0,0,0,1,1,0"},
        {10, "formatEx 0,0,0,0,1,0,1"},
    };
    for (const auto& [standard, format] : cases) {
        decoder->standard = standard;
        poller().PollVideoStandard(kJob1, 1);
        EXPECT_EQ(log.Take(), "lock 259 p0; std p0; " + format + "; pulse p0");
    }
    EXPECT_EQ(Events(), "");
}

TEST_F(PollerTest, TheQme1205RunsTheBuiltinDatasetOfTheStandard)
{
    Build(1, 3);
    const struct {
        BYTE standard, sampling;
        int dataset;
    } cases[] = {{2, 2, 3}, {3, 1, 4}, {7, 2, 1}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataset);
        decoder->standard = c.standard;
        decoder->sampling = c.sampling;
        poller().PollVideoStandard(kJob1, 1);
        EXPECT_EQ(log.Take(), "lock 259 p0; std p0; pulse p0");
        EXPECT_EQ(Events(), DatasetEvents(c.dataset));
    }
    // Dataset 4 carries the second record for register 0x61.
    EXPECT_NE(DatasetEvents(4).find("S 40a 61a 25a P"), std::string::npos);
}

TEST_F(PollerTest, LineCountIsWrittenOnlyWhenNewOrAfterAStandardChange)
{
    Build(1, 3);
    decoder->locked = false;
    poller().PollLineCount(kJob2, 2);
    EXPECT_EQ(log.Take(), "lock 257 p0");
    decoder->locked = true;
    poller().PollLineCount(kJob2, 2);
    EXPECT_EQ(log.Take(), "lock 257 p0; lines p0; write lines 525 p0");
    poller().PollLineCount(kJob2, 2);
    EXPECT_EQ(log.Take(), "lock 257 p0; lines p0");
    decoder->lineCount = 524;
    poller().PollLineCount(kJob2, 2);
    EXPECT_EQ(log.Take(), "lock 257 p0; lines p0; write lines 524 p0");
    EXPECT_EQ(poller().GetOutputLineCount(), 524);

    decoder->standard = 2;
    poller().PollVideoStandard(kJob1, 1);
    log.Take();
    poller().PollLineCount(kJob2, 2);
    EXPECT_EQ(log.Take(), "lock 257 p0; lines p0; write lines 524 p0");
}

// A set-up or line count the encoder did not take is not applied: the next
// pass writes it again, and once the encoder took it the passes after only
// read. (The encoder that refused one byte of the NTSC dataset once kept 25
// registers of another standard for good.)
TEST_F(PollerTest, WhatTheEncoderRefusedIsWrittenAgainOnTheNextPass)
{
    Build(1, 3);
    decoder->standard = 1;
    const std::string ntsc = DatasetEvents(0);
    board.Faults().NackAt(kEncoderAddress, SimPhase::Data, 0, 1);
    test.ui.AnswerErrorReport(kReportContinue);
    poller().PollVideoStandard(kJob1, 1);
    // "S 40a 3Aa 0Fn P": the block of 100 registers stops at its refused
    // first byte.
    const std::string refused = Events();
    EXPECT_EQ(refused.rfind(ntsc.substr(0, 12) + "n P", 0), 0u) << refused;
    EXPECT_FALSE(poller().IsStandardApplied());
    ASSERT_EQ(test.ui.ShownSoFar().size(), 1u);
    // The decoder is not pulsed after a set-up the encoder refused: one
    // report for the pass, and the pulse comes with the set-up again.
    EXPECT_EQ(log.Take(), "lock 259 p0; std p0");
    poller().PollVideoStandard(kJob1, 1);
    EXPECT_EQ(log.Take(), "lock 259 p0; std p0; pulse p0");
    EXPECT_EQ(Events(), ntsc);
    EXPECT_TRUE(poller().IsStandardApplied());
    for (int pass = 0; pass < 20; ++pass)
        poller().PollVideoStandard(kJob1, 1);
    EXPECT_EQ(Events(), "");
    log.Take();

    encoder->refuseLines = true;
    poller().PollLineCount(kJob2, 2);
    poller().PollLineCount(kJob2, 2);
    EXPECT_FALSE(poller().IsLineCountApplied());
    EXPECT_EQ(poller().GetOutputLineCount(), 0);
    encoder->refuseLines = false;
    poller().PollLineCount(kJob2, 2);
    poller().PollLineCount(kJob2, 2);
    EXPECT_EQ(log.Take(), "lock 257 p0; lines p0; write lines 525 p0 refused; "
                          "lock 257 p0; lines p0; write lines 525 p0 refused; "
                          "lock 257 p0; lines p0; write lines 525 p0; lock 257 p0; lines p0");
    EXPECT_EQ(poller().GetOutputLineCount(), 525);
}

// A read that failed is no reading: the pass ends at it and the output
// device is left as it is (not set up for standard 1, not given a line
// count of 0); the reads that worked still do their part.
TEST_F(PollerTest, AFailedReadChangesNothingOnTheOutputDevice)
{
    Build(1, 1);
    decoder->standard = 2;
    decoder->sampling = 2;
    const struct {
        const char* name;
        std::atomic<bool>* unread;
        const char* passes;
        DWORD lastStandard;
        bool lineCountApplied;
    } cases[] = {
        {"lock status", &decoder->lockUnread, "lock 259 p0 failed; lock 257 p0 failed", 0, false},
        {"standard", &decoder->standardUnread,
         "lock 259 p0; std p0 failed; lock 257 p0; lines p0; write lines 525 p0", 0, true},
        {"line count", &decoder->linesUnread,
         "lock 259 p0; std p0; format 0,0,1,1,1; pulse p0; lock 257 p0; lines p0 failed", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *c.unread = true;
        poller().PollVideoStandard(kJob1, 1);
        poller().PollLineCount(kJob2, 2);
        *c.unread = false;
        EXPECT_EQ(log.Take(), c.passes);
        EXPECT_EQ(poller().GetLastStandard(), c.lastStandard);
        EXPECT_EQ(poller().IsLineCountApplied(), c.lineCountApplied);
    }
}

// Stopping with the re-apply option writes no nominal line count when the
// standard could not be read.
TEST_F(PollerTest, NoNominalLineCountWithoutAStandard)
{
    Build(1, 3);
    decoder->standardUnread = true;
    EXPECT_FALSE(manager->EnablePolling(kFamilyVidDec, true, true));
    EXPECT_EQ(log.Take(), "std p1 failed");
    EXPECT_EQ(poller().GetOutputLineCount(), 0);
    manager->PollingAllowed(true, 0, true);
    decoder->flag = 0x80;
    manager->ReadCurrentStandard();
    EXPECT_EQ(poller().GetStandardFlag(), 0u);
}

TEST_F(PollerTest, RunPollJobsNeedsEverySlotAndTheActiveFeature)
{
    Build(1, 3);
    const DWORD withEmpty[] = {0, 5};
    manager->RunPollJobs(2, withEmpty, 2);
    EXPECT_EQ(log.Take(), "");
    dialog->EnablePolling(2, false);
    manager->RunPollJobs(2, kJob2, 2);
    EXPECT_EQ(log.Take(), "");
    dialog->EnablePolling(2, true);
    manager->RunPollJobs(2, kJob2, 2);
    EXPECT_EQ(log.Take(), "lock 257 p0; lines p0; write lines 525 p0");
    manager->RunPollJobs(3, kJob1, 1);
    EXPECT_EQ(log.Take(), "");
}

TEST_F(PollerTest, EnableWithoutLeaveToPollStopsAndReappliesTheNominalLineCount)
{
    Build(1, 3);
    decoder->standard = 3;
    poller().PollLineCount(kJob2, 2);
    log.Take();
    // Stopping while stopped changes nothing at all.
    EXPECT_FALSE(manager->EnablePolling(kFamilyVidDec, false, true));
    EXPECT_EQ(poller().GetOutputLineCount(), 525);
    EXPECT_EQ(log.Take(), "");
    // Not allowed: a start is a stop, here with the re-apply option.
    EXPECT_FALSE(manager->EnablePolling(kFamilyVidDec, true, true));
    EXPECT_FALSE(poller().IsRunning());
    EXPECT_FALSE(poller().IsEnabled());
    EXPECT_EQ(log.Take(), "std p1; write lines 525 p1");
    decoder->standard = 4;
    EXPECT_FALSE(manager->EnablePolling(kFamilyVidDec, true, true));
    EXPECT_EQ(log.Take(), "std p1; write lines 625 p1");
    EXPECT_EQ(poller().GetOutputLineCount(), 625);
    // No decoder family asked for: nothing.
    EXPECT_FALSE(manager->EnablePolling(kFamilyQMD8804, true, true));
    EXPECT_EQ(log.Take(), "");
}

TEST_F(PollerTest, CurrentStandardIsReadOnlyWhenPollingIsAllowed)
{
    Build(1, 3);
    decoder->flag = 0x80;
    manager->ReadCurrentStandard();
    EXPECT_EQ(poller().GetStandardFlag(), 0u);
    EXPECT_EQ(log.Take(), "");
    manager->PollingAllowed(true, 0, true);
    manager->ReadCurrentStandard();
    EXPECT_EQ(poller().GetStandardFlag(), 0x80u);
    EXPECT_EQ(log.Take(), "std p0");
}

} // namespace
