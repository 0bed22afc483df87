#pragma once
// The Read VBI FIFO window on the simulated QMD6634, run from a folder of
// its own (the window writes its files where the program runs) and closed
// at the end of each test.
#include "vbi/ReadVbiFifoDlg.h"
#include "vbi/VbiReaderFixture.h"

#include <QDir>
#include <memory>

class ReadVbiFifoWindowTest : public VbiReaderTest {
protected:
    ReadVbiFifoWindowTest()
    {
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(test.dir.path());
        manager->SetVbiSlot(0);
    }
    void TearDown() override
    {
        dialog.reset();
        QDir::setCurrent(m_previousDir);
        test.ExpectScriptDone();
        VbiReaderTest::TearDown();
    }

    std::unique_ptr<CReadVbiFifoDlg> dialog;

private:
    QString m_previousDir;
};
