#pragma once
// A decoder device with its property sheet, under the main frame and view a
// sheet opens with, and the watch on control ids no page knows. Pages are
// opened through the sheet as the user opens them; at the end no unknown
// id was seen and every scripted answer was used.
#include "decoder/VidDecPage.h"
#include "decoder/VidDecSheet.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "res/ShellIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/BusFixture.h"
#include "support/DecoderChipFixture.h"
#include "support/UnknownIdWatch.h"

#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Chooses the DVB decoder board in the configuration dialog, as the user
// does through the view.
inline void ChooseDvbDecoderBoard(CTestContext& test, CLumbraView& view)
{
    test.ui.AnswerModal(IDD_CONFIG, IDOK, [](CDialog& d) {
        d.ClickItem(IDC_CONFIG_DECODER_DVB);
        d.ClickItem(IDOK);
    });
    view.GetConfigDlg().DoModal();
    ASSERT_TRUE(view.GetConfigDlg().IsDecoderDvb());
}

template <typename Device, typename Sheet = CMySheet, typename Base = BusTest>
class DecoderSheetTest : public Base {
protected:
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        sheet = nullptr;
        device.reset();
        this->test.ExpectScriptDone();
        Base::TearDown();
    }
    // Opens the sheet on page `index`; the bus events of the opening are
    // dropped.
    CMyPage& OpenPage(int index)
    {
        sheet->CreateModeless();
        sheet->SetActivePage(index);
        this->Events();
        return *sheet->GetPageByIndex(static_cast<DWORD>(index));
    }
    CVidDecPage& Open(int index) { return dynamic_cast<CVidDecPage&>(OpenPage(index)); }
    void Apply() { sheet->ClickButton(IDC_SHEET_APPLY); }
    void Close() { sheet->ClickButton(IDC_SHEET_CANCEL); }
    // The sheet opens with `pages` tabs, an apply of nothing on each sends
    // nothing, and the sheet is closed.
    void ExpectEveryPageAppliesNothing(int pages)
    {
        sheet->CreateModeless();
        auto* tabs = sheet->Window()->template findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), pages);
        for (int i = 0; i < pages; ++i) {
            SCOPED_TRACE(i);
            sheet->SetActivePage(i);
            this->Events();
            Apply();
            EXPECT_EQ(this->Events(), "");
        }
        Close();
    }

    CMainFrame frame;
    CLumbraView view{frame};
    CUnknownIdWatch unknownIds;
    std::unique_ptr<Device> device;
    Sheet* sheet = nullptr;
};

// A chip of a decoder line (held as Family) with its sheet, on a decoder
// model at 0xB8 that the chip's configuration row names.
template <typename Family>
class DecoderChipSheetTest : public DecoderSheetTest<Family, CVidDecSheet> {
protected:
    template <typename Chip>
    void Build(DWORD chipNumber, const char* partName, const CSimDecoderPersonality& personality)
    {
        Fit(personality);
        BuildChip<Chip>(chipNumber, partName);
    }
    void Fit(const CSimDecoderPersonality& personality)
    {
        model = std::make_shared<CSimDecoder>(personality, this->test.clock);
        this->board.Attach(kDecoderChipAddress, model);
    }
    template <typename Chip>
    void BuildChip(DWORD chipNumber, const char* partName)
    {
        this->test.config.SetRow(2, kFamilyVidDec, chipNumber, kDecoderChipAddress);
        this->device = MakeDecoderChip<Chip, Family>(chipNumber, partName);
        this->sheet = dynamic_cast<CVidDecSheet*>(this->device->GetPropSheet());
        ASSERT_NE(this->sheet, nullptr);
    }

    std::shared_ptr<CSimDecoder> model;
};
