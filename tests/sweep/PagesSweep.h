#pragma once
// Sweep rows of a decoder's property pages: a QMD6634 or a QMD2281 at 0xB8
// with its sheet open, under the main frame and view a sheet opens with.
#include "chips/QMD2281.h"
#include "chips/QMD6634.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecPage.h"
#include "decoder/VidDecSheet.h"
#include "device/ChipClasses.h"
#include "regedit/MySheet.h"
#include "res/RegEditIds.h"
#include "res/VidDecIds.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoder.h"
#include "sim/SimQmd2281.h"
#include "sim/SimQmd6634.h"
#include "support/DecoderChipFixture.h"
#include "support/FaultSweep.h"

#include <memory>

class Qmd6634PageSweep : public SweepCase {
public:
    static constexpr BYTE kDecoder = 0xB8;
    static constexpr int kComponentPage = 11;
    static constexpr int kOutputPage = 6;
    static constexpr int kYSlider = 1038;
    static constexpr int kYEdit = 1108;
    static constexpr int kFormatList = 1054;

    ~Qmd6634PageSweep() override
    {
        if (m_sheet)
            m_sheet->ClickButton(IDC_SHEET_CANCEL);
    }

protected:
    // The chip holds gains 86/19/B2 and 0xE0 in 0x33; the sheet is open on
    // `page`, and the chip refused its last Read All (refusedOpening: the
    // reads of the sheet's first showing, and the page has read nothing).
    CVidDecPage& OpenSheet(int page, bool refusedOpening = false)
    {
        m_decoder = std::make_shared<CSimDecoder>(Qmd6634Personality(), test.clock);
        board.Attach(kDecoder, m_decoder);
        m_decoder->Poke(0x10, 0x86);
        m_decoder->Poke(0x11, 0x19);
        m_decoder->Poke(0x12, 0xB2);
        m_decoder->Poke(0x33, 0xE0);
        test.config.SetRow(2, kFamilyVidDec, 5, kDecoder);
        m_device = MakeDecoderChip<CQMD6634>(5, CQMD6634::kPartName);
        m_sheet = dynamic_cast<CVidDecSheet*>(m_device->GetPropSheet());
        if (refusedOpening)
            board.Faults().NackAt(kDecoder, SimPhase::AddressRead);
        m_sheet->CreateModeless();
        m_sheet->SetActivePage(page);
        auto& shown = *dynamic_cast<CVidDecPage*>(m_sheet->GetPageByIndex(static_cast<DWORD>(page)));
        if (refusedOpening) {
            board.Faults().Clear();
            return shown;
        }
        // The chip refuses the Read All that follows: the page's registers
        // are not known when the path begins.
        board.Faults().NackAt(kDecoder, SimPhase::AddressRead);
        shown.ClickItem(IDC_READ_ALL);
        board.Faults().Clear();
        return shown;
    }

    CMainFrame m_frame;
    CLumbraView m_view{m_frame};
    std::shared_ptr<CSimDecoder> m_decoder;
    std::unique_ptr<CQMD6634> m_device;
    CVidDecSheet* m_sheet = nullptr;
};

// After a refused Read All the page greys what it could not read; the way
// back is a Read All the chip answers, then the user's move. A refused
// read leaves the control greyed and nothing is written; a refused write
// is one report.
class Qmd6634GreyedPageSweep : public Qmd6634PageSweep {
protected:
    // The page greyed after the refused read, then brought back by a Read
    // All the chip answers: the swept path is the user's move after it (the
    // Read All's own faults are the page walk's and the register rows').
    void OpenGreyedAndReadAgain(int page, int control, bool refusedOpening = false)
    {
        m_page = &OpenSheet(page, refusedOpening);
        EXPECT_FALSE(m_page->IsDlgItemEnabled(control)) << "a control the page could not read is live";
        EXPECT_TRUE(m_page->ShowsGreyedNote());
        m_page->ClickItem(IDC_READ_ALL);
        EXPECT_TRUE(m_page->IsDlgItemEnabled(control)) << "Read All did not bring the control back";
        EXPECT_FALSE(m_page->ShowsGreyedNote());
    }

    CVidDecPage* m_page = nullptr;
};

// A drag of the Y gain to 61 once Read All has brought the page back: the
// group 0x10-0x12 is written whole from what the Read All read.
class ComponentGainDragSweep : public Qmd6634GreyedPageSweep {
public:
    void SetUp() override { OpenGreyedAndReadAgain(kComponentPage, kYSlider); }
    void Run() override { m_page->DragSlider(kYSlider, 61); }
};

// Entry 2 of the output format and Apply once Read All has brought the
// page back: 0x33 keeps the chip's bits 5-7 as the Read All read them.
class OutputFormatApplySweep : public Qmd6634GreyedPageSweep {
public:
    void SetUp() override { OpenGreyedAndReadAgain(kOutputPage, kFormatList); }
    void Run() override
    {
        m_page->ChooseItem(kFormatList, 2);
        m_sheet->ClickButton(IDC_SHEET_APPLY);
    }
};

// 0 typed into Y and Apply after the chip refused the reads of the sheet's
// first showing and a Read All it answered: the group 0x10-0x12 is written
// whole from what the Read All read.
class ComponentChoiceAfterRefusedOpeningSweep : public Qmd6634GreyedPageSweep {
public:
    void SetUp() override { OpenGreyedAndReadAgain(kComponentPage, kYEdit, true); }
    void Run() override
    {
        m_page->TypeText(kYEdit, "0");
        m_sheet->ClickButton(IDC_SHEET_APPLY);
    }
};
// The QMD2281's Macrovision page, open: the interrupt toggle (the chip's
// enable register read and written, then the apply), or Read All (the
// direct registers, then the indirect ones, each bracketed by the unlock
// and relock). A failure is one report, and after a clock time-out nothing
// more is sent.
class Qmd2281MacrovisionSweep : public SweepCase {
public:
    static constexpr BYTE kDecoder = 0xB8;
    static constexpr int kMacrovisionPage = 7;

    explicit Qmd2281MacrovisionSweep(bool toggle) : m_toggle(toggle) {}
    ~Qmd2281MacrovisionSweep() override
    {
        if (m_sheet)
            m_sheet->ClickButton(IDC_SHEET_CANCEL);
    }
    void SetUp() override
    {
        m_decoder = std::make_shared<CSimDecoder>(Qmd2281Personality(), test.clock);
        board.Attach(kDecoder, m_decoder);
        test.config.SetRow(2, kFamilyVidDec, 7, kDecoder);
        m_device = MakeDecoderChip<CQMD2281>(7, "QMD2281PBS");
        m_sheet = dynamic_cast<CVidDecSheet*>(m_device->GetPropSheet());
        m_sheet->CreateModeless();
        m_sheet->SetActivePage(kMacrovisionPage);
        m_page = dynamic_cast<CVidDecPage*>(m_sheet->GetPageByIndex(kMacrovisionPage));
    }
    void Run() override
    {
        m_page->ClickItem(m_toggle ? CVidDecMacrovisionPage::kInterruptEnable : IDC_READ_ALL);
    }

private:
    bool m_toggle;
    CMainFrame m_frame;
    CLumbraView m_view{m_frame};
    std::shared_ptr<CSimDecoder> m_decoder;
    std::unique_ptr<CQMD2281> m_device;
    CVidDecSheet* m_sheet = nullptr;
    CVidDecPage* m_page = nullptr;
};

class Qmd2281InterruptToggleSweep : public Qmd2281MacrovisionSweep {
public:
    Qmd2281InterruptToggleSweep() : Qmd2281MacrovisionSweep(true) {}
};

class Qmd2281ReadAllSweep : public Qmd2281MacrovisionSweep {
public:
    Qmd2281ReadAllSweep() : Qmd2281MacrovisionSweep(false) {}
};
