#pragma once
// Sweep rows of the tools on a QMD6634: the memory editor's Read All and
// Apply.
#include "device/DeviceManager.h"
#include "regedit/MemoryEditorDlg.h"
#include "res/EditorIds.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd6634.h"
#include "support/FaultSweep.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A QMD6634 at 0xB8 in slot 0, the devices built from the configuration, and
// the test folder as the working folder (where the tools write their files).
class Qmd6634ToolSweep : public SweepCase {
public:
    ~Qmd6634ToolSweep() override
    {
        if (!m_previousDir.isEmpty())
            QDir::setCurrent(m_previousDir);
    }

protected:
    static constexpr BYTE kDecoder = 0xB8;
    using Bytes = std::vector<BYTE>;

    void SetUpDecoder()
    {
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(test.dir.path());
        test.ClearConfigRows();
        test.config.SetRow(2, 2, 5, kDecoder);
        test.config.SetFamilySlotLookup([](int family) { return family == 2 ? 0 : -1; });
        decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kDecoder, decoder);
        manager = std::make_unique<CDeviceManager>(test.config);
    }
    static Bytes Pattern(int first, int count)
    {
        Bytes bytes(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>(first + 7 * i);
        return bytes;
    }
    static std::string Hex2(BYTE value)
    {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", value);
        return text;
    }

    std::shared_ptr<CSimDecoder> decoder;
    std::unique_ptr<CDeviceManager> manager;

private:
    QString m_previousDir;
};

// Read All of a page, then Apply with nothing typed: the page goes back as
// it was read. A page not read whole shows no byte and writes none.
class MemoryEditorSweep : public Qmd6634ToolSweep {
public:
    void SetUp() override
    {
        SetUpDecoder();
        decoder->PokeMemory(kBase, m_page);
        m_editor = std::make_unique<CMemoryEditorDlg>(4, manager->GetDevice(0), nullptr, nullptr, "Memory Editor");
        m_editor->UseDeviceManager(manager.get());
        ASSERT_TRUE(m_editor->CreateModeless());
    }
    void Run() override
    {
        m_editor->ClickItem(IDC_MEM_READ_ALL);
        m_editor->ClickItem(IDC_MEM_APPLY);
    }
    void Check(const SweepCase&, const SweepFault&) override
    {
        EXPECT_EQ(decoder->PeekMemory(kBase, 128), m_page);
        int shown = 0;
        for (int cell = 0; cell < 128; ++cell) {
            const std::string text = m_editor->GetDlgItemText(IDC_MEM_FIRST_CELL + cell);
            if (text.empty())
                continue;
            ++shown;
            EXPECT_EQ(text, Hex2(m_page[static_cast<std::size_t>(cell)])) << "cell " << cell;
        }
        EXPECT_TRUE(shown == 0 || shown == 128) << shown << " cells shown";
    }

private:
    static constexpr DWORD kBase = 0x800000;
    const Bytes m_page = Pattern(0x81, 128);
    std::unique_ptr<CMemoryEditorDlg> m_editor;
};
