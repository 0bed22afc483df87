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
#include "support/UnknownIdWatch.h"

#include <memory>

class QMD6634SheetTest : public DecoderTest {
protected:
    QMD6634SheetTest()
    {
        test.config.SetRow(2, kFamilyVidDec, 5, kDecoder);
        device = std::make_unique<CQMD6634>(0, kFamilyVidDec, 5, kDecoder, CQMD6634::kPartName);
        device->CreateRegMapPage(nullptr, 0);
        device->CreateDataXfers();
        RunFamilySetUp(*device);
        sheet = dynamic_cast<CVidDecSheet*>(device->GetPropSheet());
    }
    void TearDown() override
    {
        EXPECT_EQ(unknownIds.Seen(), std::vector<std::string>{});
        device.reset();
        test.ExpectScriptDone();
        DecoderTest::TearDown();
    }
    // Opens the sheet on page `index`; the bus events of the opening are
    // dropped.
    CVidDecPage& Open(int index)
    {
        sheet->CreateModeless();
        sheet->SetActivePage(index);
        Events();
        decoder->ClearWrites();
        return *dynamic_cast<CVidDecPage*>(sheet->GetPageByIndex(static_cast<DWORD>(index)));
    }
    // One register write of the decoder, as the trace shows it.
    static std::string W(BYTE sub, BYTE value) { return Wr(kDecoder, sub, value); }

    CMainFrame frame;
    CLumbraView view{frame};
    CUnknownIdWatch unknownIds;
    std::unique_ptr<CQMD6634> device;
    CVidDecSheet* sheet = nullptr;
};
