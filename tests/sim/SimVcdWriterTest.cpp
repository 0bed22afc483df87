// The waveform writer on its own: what a viewer needs of the file.
#include "sim/SimVcdWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
const char* const kHeaderEnd = "$enddefinitions $end\n";

std::string Body(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(cannot read " + path.toStdString() + ")";
    const std::string text = file.readAll().toStdString();
    const std::size_t end = text.find(kHeaderEnd);
    return end == std::string::npos ? "(no header)" : text.substr(end + std::char_traits<char>::length(kHeaderEnd));
}
} // namespace

TEST(SimVcdWriter, WritesOnlyChangesAtStrictlyIncreasingTimes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.vcd");
    {
        CSimVcdWriter writer(path.toStdString());
        writer.Record(0, true, true, 0);
        writer.Record(10, true, true, 0);  // nothing moved: nothing written
        writer.Record(20, false, true, 0); // SCL alone
        writer.Record(20, false, false, 0); // a time already stamped: moved on by 1 ns
        writer.Record(5, true, false, 5);  // a time in the past as well
        writer.Record(100, true, false, 0x0A); // only three control lines exist
    }
    // Each control line is a wire of its own, and each change is closed by a
    // stamp 1 ns later, so the file ends after its last change whenever the
    // process ends.
    EXPECT_EQ(Body(path), "#0\n1!\n1\"\n0#\n0$\n0%\n#1\n"
                          "#20\n0!\n#21\n"
                          "#22\n0\"\n#23\n"
                          "#24\n1!\n1#\n1%\n#25\n"
                          "#100\n0#\n1$\n0%\n#101\n");
}

TEST(SimVcdWriter, TheFileClosesAtTheLastTimeRecorded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.vcd");
    {
        CSimVcdWriter writer(path.toStdString());
        writer.Record(0, true, true, 0);
        writer.Record(50, true, false, 0);
        writer.Record(70, true, false, 0); // no change, but time went on
    }
    EXPECT_EQ(Body(path), "#0\n1!\n1\"\n0#\n0$\n0%\n#1\n#50\n0\"\n#51\n#70\n");
}

TEST(SimVcdWriter, AFileThatCannotBeCreatedIsNamedInTheError)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const std::string paths[] = {
        dir.filePath("missing/w.vcd").toStdString(),
        dir.filePath("plain/w.vcd").toStdString(), // a file where a folder should be
        dir.path().toStdString(),                 // a folder
    };
    for (const std::string& path : paths) {
        try {
            CSimVcdWriter writer(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path + ":"), std::string::npos) << e.what();
        }
    }
}
