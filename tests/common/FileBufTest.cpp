// The buffered file: line rules, block reads and seeks across buffer
// boundaries, writing through a temporary file, Ctrl-Z blanking, file times
// and the resolution of Windows-style names.
#include "common/DialogTemplate.h"
#include "common/FileBuf.h"
#include "common/PathResolve.h"
#include "common/Scrambler.h"
#include "res/CommonIds.h"
#include "support/TestContext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Each test gets a fresh temporary folder, so a listing of it holds just what the test made and
// what CFileBuf left beside it. gtest builds a new fixture for each test, so no file is carried
// over from one to the next.
class FileBufTest : public ::testing::Test {
protected:
    void TearDown() override { test.ExpectScriptDone(); }

    std::string PathOf(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    // The unnamed stream is destroyed at the end of its statement, which closes the file, so the
    // bytes are on disk before the path is returned. Binary mode keeps CR, LF and Ctrl-Z as given.
    // A file of the same name is emptied first, which lets the loops below reuse one name.
    std::string Make(const std::string& name, const std::string& bytes) const
    {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string Contents(const std::string& path) { return ReadWholeFile(path); }

    // Hidden files are listed too, so a leftover temporary shows up even if its name starts with a
    // dot.
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

    CTestContext test;
    QTemporaryDir dir;
};

// What one ReadLine call must give: the text, the value stored through its eof pointer, and what
// WasLineCut says afterwards. Text and eof can come together, as when a Ctrl-Z ends the last line.
struct Line {
    std::string text;
    DWORD eof = 0;
    bool cut = false;
};

struct LineCase {
    const char* name;
    std::string bytes;
    DWORD mode;
    DWORD size;
    std::vector<Line> lines;
};

// A string and not a char, so that + joins it to a literal; adding a char to a literal would move
// a pointer instead.
const std::string kCtrlZ(1, CFileBuf::kCtrlZ);

TEST_F(FileBufTest, ReadLineRules)
{
    const DWORD kRead = CFileBuf::modeRead;
    const DWORD kZData = CFileBuf::modeRead | CFileBuf::modeCtrlZIsData;
    // At size 4, "abcdefghi" comes back as "abcd" and "efgh", both cut, then "i", which reaches
    // its line end and is not cut. "abcd" before CR LF also fills the size but is whole. A plain
    // end of file takes one more call, which gives no text and eof 1, while a Ctrl-Z sets eof
    // together with the text before it.
    const LineCase cases[] = {
        {"CR LF", "A\r\nB\r\n", kRead, 64, {{"A"}, {"B"}, {"", 1}}},
        {"bare LF runs are skipped", "A\n\n\nB", kRead, 64, {{"A"}, {"B"}, {"", 1}}},
        {"blank CR LF line", "A\r\n\r\nB", kRead, 64, {{"A"}, {""}, {"B"}, {"", 1}}},
        {"bare CR", "A\rB\r", kRead, 64, {{"A"}, {"B"}, {"", 1}}},
        {"last line without newline", "xyz", kRead, 64, {{"xyz"}, {"", 1}}},
        {"empty file", "", kRead, 64, {{"", 1}}},
        {"Ctrl-Z ends the text", "AB" + kCtrlZ + "CD", kRead, 64, {{"AB", 1}}},
        {"Ctrl-Z at a line start", "A\r\n" + kCtrlZ + "B", kRead, 64, {{"A"}, {"", 1}}},
        {"Ctrl-Z as data", "AB" + kCtrlZ + "CD", kZData, 64, {{"AB" + kCtrlZ + "CD"}, {"", 1}}},
        {"over-long line continues", "abcdefghi\r\nxy", kRead, 4,
         {{"abcd", 0, true}, {"efgh", 0, true}, {"i"}, {"xy"}, {"", 1}}},
        {"line that fills the size is whole", "abcd\r\nd\nefgh\rijkl", kRead, 4,
         {{"abcd"}, {"d"}, {"efgh"}, {"ijkl"}, {"", 1}}},
        {"cut before a Ctrl-Z end", "abcde" + kCtrlZ, kRead, 4, {{"abcd", 0, true}, {"e", 1}}},
        {"size 1 holds one character", "ab\nc", kRead, 1, {{"a", 0, true}, {"b"}, {"c"}, {"", 1}}},
    };
    // The results must not depend on the internal buffer. Size 1 puts the CR and LF of a pair into
    // different fills, 3 moves the boundary through the lines, and 4096 holds a whole case at
    // once.
    for (const DWORD bufferSize : {1u, 3u, 4096u}) {
        for (const LineCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
            const std::string path = Make("lines.txt", c.bytes);
            CFileBuf file(bufferSize);
            ASSERT_TRUE(file.Open(path.c_str(), c.mode));
            for (const Line& expected : c.lines) {
                std::vector<char> buf(c.size + 8, '#'); // bytes past `size` must stay untouched
                // 7 is no expected value, so the check below also fails when ReadLine leaves eof
                // unset.
                DWORD eof = 7;
                const DWORD length = file.ReadLine(buf.data(), c.size, &eof);
                EXPECT_EQ(std::string(buf.data(), length), expected.text);
                // A short line has the rest of the caller's buffer filled with zeros. A line that
                // fills the size has no terminator, so callers must go by the returned length.
                if (length < c.size) {
                    EXPECT_EQ(std::string(buf.data() + length, c.size - length), std::string(c.size - length, '\0'));
                }
                EXPECT_EQ(eof, expected.eof);
                EXPECT_EQ(file.WasLineCut(), expected.cut);
                EXPECT_EQ(std::string(buf.data() + c.size, 8), std::string(8, '#'));
            }
        }
    }
}

// The buffer sizes 36, 37 and 64 lie just below, at and above the file's 37 bytes, and a chunk of
// 100 asks for more than there is.
TEST_F(FileBufTest, BlockReadsAcrossBufferBoundaries)
{
    std::string data;
    // The letters repeat after 26 bytes, so a block that is lost, doubled or shifted by less than
    // that changes the text.
    for (int i = 0; i < 37; ++i)
        data += static_cast<char>('A' + i % 26);
    const std::string path = Make("block.bin", data);
    for (const DWORD bufferSize : {1u, 2u, 7u, 36u, 37u, 64u}) {
        for (const DWORD chunk : {1u, 3u, 5u, 100u}) {
            SCOPED_TRACE("buffer " + std::to_string(bufferSize) + ", chunk " + std::to_string(chunk));
            CFileBuf file(bufferSize);
            ASSERT_TRUE(file.Open(path, CFileBuf::modeRead));
            EXPECT_EQ(file.GetLength(), 37u);
            std::string got;
            std::vector<BYTE> buf(chunk);
            // Read returns what it could get, and 0 ends the loop: with a chunk of 5 there are
            // seven full reads and one of 2. The position must follow the bytes handed out, not
            // those already fetched into the buffer.
            while (const DWORD n = file.Read(buf.data(), chunk)) {
                got.append(reinterpret_cast<const char*>(buf.data()), n);
                EXPECT_EQ(file.GetPosition(), got.size());
            }
            EXPECT_EQ(got, data);
            EXPECT_EQ(file.Read(buf.data(), chunk), 0u);
        }
    }
}

TEST_F(FileBufTest, SeekInReadMode)
{
    const std::string path = Make("seek.bin", "0123456789");
    CFileBuf file(4);
    ASSERT_TRUE(file.Open(path, CFileBuf::modeRead));
    BYTE two[2];
    // With a buffer of 4 the file itself has been read further than the 2 bytes taken, which makes
    // the relative seek below a real check.
    ASSERT_EQ(file.Read(two, 2), 2u); // at 2, part of the buffer used
    const struct {
        std::int32_t offset;
        WORD from;
        DWORD position;
        std::string next;
    } steps[] = {
        {5, CFileBuf::begin, 5, "567"},
        {-4, CFileBuf::current, 4, "456"},  // from the logical position, not the file's
        {-2, CFileBuf::end, 8, "89"},
        {0, CFileBuf::begin, 0, "012"},
        {12, CFileBuf::begin, 12, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.position);
        EXPECT_EQ(file.Seek(s.offset, s.from), s.position);
        // Seek returns the target it was asked for, but GetPosition stops at the length of 10:
        // after a seek to 12 they give 12 and 10, and the next read gets nothing.
        EXPECT_EQ(file.GetPosition(), std::min<DWORD>(s.position, 10));
        BYTE buf[3] = {};
        const DWORD n = file.Read(buf, 3);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), s.next);
    }
    EXPECT_THROW(file.Seek(-1, CFileBuf::begin), CFileException);
}

TEST_F(FileBufTest, WritesLinesAndBlocksThroughASmallBuffer)
{
    const std::string path = PathOf("out.txt");
    {
        CFileBuf file(3);
        ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
        // The second argument is an upper limit: 3 writes "abc" and CR LF, 0 writes nothing at
        // all, not even a line end, -1 takes the whole string, and 10 stops at the end of "ab".
        // That makes 5 + 0 + 7 + 4 bytes, and the block of 10 brings the position to 26.
        file.WriteLine("abcdef", 3);
        file.WriteLine("skipped", 0);
        file.WriteLine("whole", -1);
        file.WriteLine("ab", 10);
        file.Write(reinterpret_cast<const BYTE*>("0123456789"), 10);
        EXPECT_EQ(file.GetPosition(), 26u);
        // Bytes still waiting in the buffer must go out before the position moves. "XY" then
        // replaces the "c" and the CR of the first line, so a bare LF stays behind it and the
        // length is still 26.
        EXPECT_EQ(file.Seek(2, CFileBuf::begin), 2u);
        file.Write(reinterpret_cast<const BYTE*>("XY"), 2);
        EXPECT_EQ(file.GetPosition(), 4u);
        EXPECT_EQ(file.GetLength(), 26u);
        file.Close();
    }
    EXPECT_EQ(Contents(path), "abXY\nwhole\r\nab\r\n0123456789");
}

TEST_F(FileBufTest, ReplacingWriteKeepsTheOldFileUntilClose)
{
    const std::string path = Make("data.txt", "old contents");
    ::chmod(path.c_str(), 0640);
    CFileBuf file(4);
    ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeReplace));
    file.WriteLine("new", -1);
    // Flush empties the buffer into the temporary file, so the old contents can still be read
    // under the real name until Close.
    file.Flush();
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(Entries().size(), 2u); // the file and its temporary
    file.Close();
    EXPECT_EQ(Contents(path), "new\r\n");
    EXPECT_EQ(Entries(), QStringList{"data.txt"});
    struct stat st {};
    // The new file must take over the permissions of the one it replaces, not keep those its
    // temporary was created with.
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// While it lives, files of this process cannot grow past `bytes`; the
// system refuses such writes, even for root.
class CFileSizeLimit {
public:
    // By default SIGXFSZ ends the process. With the signal ignored, the write that goes too far
    // fails with EFBIG instead, which the code under test can handle.
    explicit CFileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &m_saved), 0);
        struct rlimit small = m_saved;
        // Lowering just the soft limit lets the destructor raise it again; a process without
        // privileges could not raise a lowered hard limit.
        small.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    // The limit is lifted before the old handler comes back, so the handler's default action
    // cannot be set off by this limit.
    ~CFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time, at the end of its own life.
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    struct rlimit m_saved {};
    void (*m_handler)(int);
};

// Writes 1000 bytes into the open file, more than a small size limit lets
// through, and closes it; returns the reason the refusal gave ("" when the
// write went through, which fails the test).
std::string RefusedWrite(CFileBuf& file, const std::string& path)
{
    const std::string big(1000, 'x');
    // The refusal may come while writing or while closing, so both calls stand in the try block.
    try {
        file.Write(reinterpret_cast<const BYTE*>(big.data()), static_cast<DWORD>(big.size()));
        file.Close();
        ADD_FAILURE() << "the write was not refused";
    } catch (const CFileException& e) {
        // The error must name the file the caller asked for, not the temporary the bytes were
        // going to.
        EXPECT_EQ(e.GetPath(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        return e.GetReason();
    }
    return "";
}

TEST_F(FileBufTest, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string path = Make("data.txt", "old contents");
    // The file outlives the limit's block, so the checks below see what the failed write itself
    // cleaned up, before the destructor runs.
    CFileBuf file(16);
    {
        CFileSizeLimit limit(64);
        // modeReplace is not given here, yet the old contents must survive: creating over an
        // existing file also goes through a temporary.
        ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
        EXPECT_EQ(RefusedWrite(file, path), std::strerror(EFBIG));
    }

    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(Entries(), QStringList{"data.txt"});
}

TEST_F(FileBufTest, CloseFailsWhenTheFolderDisappeared)
{
    QDir(dir.path()).mkdir("gone");
    const std::string path = PathOf("gone/new.txt");
    CFileBuf file(64);
    ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
    file.WriteLine("text", -1);
    // The temporary goes with the folder, but an open file can still be written after its name is
    // removed. So the loss shows at Close, as ENOENT.
    ASSERT_TRUE(QDir(QString::fromStdString(PathOf("gone"))).removeRecursively());
    try {
        file.Close();
        ADD_FAILURE() << "the close did not fail";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetPath(), path);
        EXPECT_EQ(e.GetReason(), std::strerror(ENOENT));
    }
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(FileBufTest, UnwindingDiscardsAHalfWrittenFile)
{
    const std::string path = Make("data.txt", "old contents");
    try {
        CFileBuf file(64);
        ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
        file.WriteLine("half", -1);
        // The destructor runs while this exception is in flight and must drop the temporary.
        // Putting it in place, as on a normal exit, would replace good data with half a file.
        throw std::runtime_error("bus failure");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(Entries(), QStringList{"data.txt"});

    {
        CFileBuf file(64); // closed, and so put in place, by the destructor
        ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
        file.WriteLine("whole", -1);
    }
    EXPECT_EQ(Contents(path), "whole\r\n");
}

// A folder that refuses new files, as one without write permission does for
// anyone but root: the temporary file of a replacing write cannot be made.
class CFolderRefusesNewFiles : public CFileBuf {
public:
    using CFileBuf::CFileBuf;

protected:
    // Fails the way a system call does, with -1 and errno set; the tests expect the text of that
    // errno from GetErrorText.
    int CreateTemporary(const std::string&) override
    {
        errno = EACCES;
        return -1;
    }
};

TEST_F(FileBufTest, AReplacingWriteGoesToTheFileItselfWhenNoTemporaryCanBeMade)
{
    // Longer than the 5 bytes that replace it, so a file that was not cut to its new length would
    // show a tail of old text.
    const std::string path = Make("data.txt", "old contents, longer than the new");
    ::chmod(path.c_str(), 0640);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        CFolderRefusesNewFiles file(4);
        ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
        file.WriteLine("new", -1);
        EXPECT_EQ(file.GetLength(), 5u);
        file.Close();
    }
    EXPECT_EQ(Contents(path), "new\r\n");
    EXPECT_EQ(Entries(), QStringList{"data.txt"});
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // Putting another file in place by renaming would bring a new inode number, so an equal number
    // shows that the old file itself was written.
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(after.st_mode & 0777, 0640u);

    // A new file still needs the folder.
    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    // There is no existing file to fall back on here, so the failure to make a temporary becomes
    // the result of Open, with a message to the user.
    CFolderRefusesNewFiles file(4);
    EXPECT_FALSE(file.Open(PathOf("new.txt"), CFileBuf::modeCreate | CFileBuf::modeWrite));
    EXPECT_EQ(file.GetErrorText(), std::strerror(EACCES));
}

TEST_F(FileBufTest, AFailedWriteInPlacePutsTheOldContentsBackOrSaysItCouldNot)
{
    const std::string shortOld = "old contents";
    const std::string longOld(100, 'o'); // longer than the limit: it cannot be put back
    const struct {
        const char* name;
        std::string old;
        bool restored;
    } cases[] = {{"put back", shortOld, true}, {"not put back", longOld, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make("data.txt", c.old);
        std::string reason;
        {
            // The limit is declared first and so destroyed last: it is still in force when the
            // file tries to put the old contents back. The 12 bytes fit under 64, the 100 do not.
            CFileSizeLimit limit(64);
            CFolderRefusesNewFiles file(16);
            ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
            reason = RefusedWrite(file, path);
            EXPECT_FALSE(file.IsOpen());
        }
        EXPECT_TRUE(reason.starts_with(std::strerror(EFBIG))) << reason;
        // The reason starts with the system's text in both cases and has the word "incomplete" in
        // it just when the old contents were not restored. What the file holds then is left
        // unchecked.
        EXPECT_EQ(reason.find("incomplete") != std::string::npos, !c.restored) << reason;
        if (c.restored) {
            EXPECT_EQ(Contents(path), c.old);
        }
        EXPECT_EQ(Entries(), QStringList{"data.txt"});
    }

    // An owner's failure unwinds past the file: the old contents come back.
    const std::string path = Make("data.txt", shortOld);
    try {
        CFolderRefusesNewFiles file(64);
        ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
        file.WriteLine("half", -1);
        // Without the flush the half line might still be in memory. Now it is in the real file,
        // and unwinding has to restore the old bytes, not merely drop a buffer.
        file.Flush();
        throw std::runtime_error("bus failure");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Contents(path), shortOld);
}

TEST_F(FileBufTest, OpenFailures)
{
    CFileBuf file(64);
    EXPECT_FALSE(file.Open(PathOf("missing.txt"), CFileBuf::modeRead));
    EXPECT_EQ(file.GetErrorText(), std::strerror(ENOENT));
    EXPECT_FALSE(file.Open(dir.path().toStdString(), CFileBuf::modeRead));
    EXPECT_EQ(file.GetErrorText(), std::strerror(EISDIR));

    test.ui.AnswerModal(IDD_MESSAGE, IDOK);
    const std::string bad = PathOf("no/such/folder/out.txt");
    EXPECT_FALSE(file.Open(bad, CFileBuf::modeCreate | CFileBuf::modeWrite));
    EXPECT_FALSE(file.IsOpen());
    // One text in all: the two failed opens for reading above showed no message, the failed open
    // for writing showed one.
    ASSERT_EQ(test.ui.TextsSoFar().size(), 1u);
    EXPECT_EQ(test.ui.TextsSoFar()[0], "CFileBuf::OpenForWrite()->Failed to open file \"" + bad + "\" for writing.");
}

TEST_F(FileBufTest, AFileMadeReadOnlyIsNotWritten)
{
    // The protection holds for every user, the superuser included.
    const std::string path = Make("kept.txt", "protected");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const struct {
        const char* name;
        DWORD mode;
    } cases[] = {
        {"replaced", CFileBuf::modeCreate | CFileBuf::modeWrite | CFileBuf::modeReplace},
        {"created", CFileBuf::modeCreate | CFileBuf::modeWrite},
        {"written in place", CFileBuf::modeWrite | CFileBuf::modeNoTruncate},
        {"opened for writing", CFileBuf::modeWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each refused open shows a message, so each round needs its own answer. The texts pile up
        // over the rounds, which is why the check looks at the last one.
        test.ui.AnswerModal(IDD_MESSAGE, IDOK);
        CFileBuf file(16);
        EXPECT_FALSE(file.Open(path, c.mode));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetErrorText(), std::strerror(EACCES));
        ASSERT_FALSE(test.ui.TextsSoFar().empty());
        EXPECT_EQ(test.ui.TextsSoFar().back(),
                  "CFileBuf::OpenForWrite()->Failed to open file \"" + path + "\" for writing.");
        EXPECT_EQ(Contents(path), "protected");
        EXPECT_EQ(Entries(), QStringList{"kept.txt"});
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    // Made writable again, it is written.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    CFileBuf file(16);
    ASSERT_TRUE(file.Open(path, CFileBuf::modeCreate | CFileBuf::modeWrite));
    file.WriteLine("new", -1);
    file.Close();
    EXPECT_EQ(Contents(path), "new\r\n");
}

TEST_F(FileBufTest, ReplaceCtrlZBlanksInPlace)
{
    const std::string path = Make("z.txt", "a" + kCtrlZ + "b\r\n" + kCtrlZ);
    // With a buffer of 2 the six bytes take three fills, and the two Ctrl-Z lie in the first and
    // the last. Each becomes one space, so the length stays the same.
    CFileBuf file(2);
    EXPECT_EQ(file.ReplaceCtrlZ(path.c_str()), 2u);
    EXPECT_EQ(Contents(path), "a b\r\n ");

    const std::string clean = Make("clean.txt", "abc");
    EXPECT_EQ(file.ReplaceCtrlZ(clean.c_str()), 0u);
    EXPECT_EQ(Contents(clean), "abc");
    EXPECT_EQ(file.ReplaceCtrlZ(PathOf("missing.txt").c_str()), 0u);
}

TEST_F(FileBufTest, ModificationTimeText)
{
    const std::string path = Make("t.txt", "x");
    // Hours 0 and 12 are the edge cases of the 12-hour clock: both print as 12, the first with AM,
    // the second with PM.
    const struct {
        int hour, minute, second;
        const char* text;
    } cases[] = {
        {15, 6, 7, "03/04/2021  03:06:07 PM"},
        {0, 5, 9, "03/04/2021  12:05:09 AM"},
        {12, 0, 0, "03/04/2021  12:00:00 PM"},
        {11, 59, 59, "03/04/2021  11:59:59 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(c.hour, c.minute, c.second)),
                                     QFileDevice::FileModificationTime));
        file.close();
        EXPECT_EQ(CFileBuf::FormatFileTime(path), c.text);
    }
    EXPECT_EQ(CFileBuf::FormatFileTime(PathOf("missing.txt")), "");

    CFileBuf buf(16);
    ASSERT_TRUE(buf.Open(path, CFileBuf::modeRead));
    // The file still carries the time of the last case in the loop above.
    EXPECT_EQ(buf.GetFileTimeText(), "03/04/2021  11:59:59 AM");
    buf.SetFileTimeToNow();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_LE(std::abs(std::time(nullptr) - st.st_mtim.tv_sec), 5);
}

TEST_F(FileBufTest, ResolvesWindowsNames)
{
    QDir(dir.path()).mkpath("Data/Sub");
    const std::string file = Make("Data/Sub/File.TXT", "found\r\n");
    const std::string root = dir.path().toStdString();
    // A part that exists takes the spelling it has on disk, so "SUB" becomes "Sub". A part that
    // does not exist keeps the caller's spelling, as do those after it. Backslashes turn into
    // slashes, while "." and ".." stay in the name.
    const struct {
        std::string name;
        std::string resolved;
    } cases[] = {
        {root + "/Data/Sub/File.TXT", file},
        {root + "\\data\\SUB\\file.txt", file},
        {root + "/DATA/sub\\new.txt", root + "/Data/Sub/new.txt"},
        {root + "\\missing\\Sub\\x.txt", root + "/missing/Sub/x.txt"},
        {root + "/Data/./SUB/../sub/FILE.txt", root + "/Data/./Sub/../Sub/File.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolvePath(c.name), c.resolved);
    }

    CFileBuf buf(16);
    ASSERT_TRUE(buf.Open(root + "\\DATA\\SUB\\FILE.TXT", CFileBuf::modeRead));
    char line[16];
    DWORD eof = 0;
    // The line is shorter than the 16 bytes, so the zero filling ends it and it can be compared as
    // a C string.
    EXPECT_EQ(buf.ReadLine(line, sizeof line, &eof), 5u);
    EXPECT_STREQ(line, "found");
}

TEST_F(FileBufTest, DescrambleUndoesScramble)
{
    std::vector<BYTE> data(50);
    // The products pass 255 from the 38th byte on and wrap, so the data has both small and large
    // values in changing order.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i * 7);
    std::vector<BYTE> work = data;
    CScrambler().Scramble(work.data(), static_cast<DWORD>(work.size()));
    // Without this check a Scramble that did nothing would let the test pass.
    ASSERT_NE(work, data);
    CFileBuf(16).Descramble(work.data(), static_cast<DWORD>(work.size()));
    EXPECT_EQ(work, data);
}

} // namespace
