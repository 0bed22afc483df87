#pragma once
// A QMD6634 at 0xB8 on the simulated module, built as the device manager
// builds it, with its property sheet, the view (idle client, polling access
// mode) and the main frame (window list). Pages are opened through the
// sheet as the user opens them.
#include "chips/QMD6634.h"
#include "decoder/DecoderTrace.h"
#include "decoder/VidDecSheet.h"
#include "device/ChipClasses.h"
#include "device/DataXfer.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "sim/SimDecoderFixture.h"
#include "support/DecoderChipFixture.h"
#include "support/DecoderSheetFixture.h"

#include <memory>

class QMD6634SheetTest : public DecoderSheetTest<CQMD6634, CVidDecSheet, DecoderTest> {
protected:
    QMD6634SheetTest()
    {
        test.config.SetRow(2, kFamilyVidDec, 5, kDecoder);
        device = MakeDecoderChip<CQMD6634>(5, CQMD6634::kPartName);
        sheet = dynamic_cast<CVidDecSheet*>(device->GetPropSheet());
    }
    // Opens the sheet on page `index`; the bus events of the opening are
    // dropped and the model forgets its writes.
    CVidDecPage& Open(int index)
    {
        CVidDecPage& page = DecoderSheetTest::Open(index);
        decoder->ClearWrites();
        return page;
    }
    // One register write of the decoder, as the trace shows it.
    static std::string W(BYTE sub, BYTE value) { return Wr(kDecoder, sub, value); }
    // The register as a read refused for good leaves it: its shadow byte
    // not the chip's, not known; the page shows the shadow again.
    void MakeUnknown(CMyPage& page, BYTE sub)
    {
        CDataXfer* bank = device->GetDataXfer();
        bank->SetRegister(sub, static_cast<BYTE>(bank->GetRegister(sub) ^ 0x5A), CHWRegs::kSetQuiet);
        bank->SetRegisterKnown(sub, false);
        bank->MarkAllDirty();
        page.LoadAllPages();
        page.ShowShadow();
    }
};
