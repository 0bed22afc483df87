#pragma once
// The program started with one chip configured alone (the generic device
// beside it) and the system test off, on a module that follows the
// configuration.
#include "device/DeviceManager.h"
#include "regedit/MySheet.h"
#include "res/MenuIds.h"
#include "shell/ConfigDlg.h"
#include "shell/LumbraView.h"
#include "shell/MainFrame.h"
#include "support/ConfiguredChips.h"
#include "support/ScriptedStartFixture.h"

class ChipStartTest : public ScriptedStartTest {
public:
    // A decoder goes at 0xB8, and the polling dialog it brings is answered
    // with OK.
    void StartWith(const ConfiguredChip& chip)
    {
        const bool decoder = chip.listId == IDC_CONFIG_DECODER_LIST;
        AnswerConfig([chip, decoder](CDialog& d) {
            static_cast<CConfigDlg&>(d).ToggleExtendedMode();
            d.ChooseItem(chip.listId, chip.index);
            if (decoder)
                d.ClickItem(IDC_CONFIG_DECODER_B8);
            d.ClickItem(IDC_CONFIG_SYSTEM_TEST);
        });
        board.SetFollowsConfiguration(true);
        if (decoder)
            test.ui.AnswerModal(IDD_REAL_TIME_POLLING, IDOK);
        frame.SetCommandTarget([this](int command) { view.OnCommand(command); });
        view.OnInitialUpdate();
    }

    // The chip's property sheet, opened from its menu command; null when
    // it did not open.
    CMySheet* OpenChipSheet()
    {
        frame.OnCommand(ID_PROPSHEET_DEV[0]);
        DWORD family = 0;
        DWORD chip = 0;
        CMySheet* sheet = view.GetDeviceManager()->GetPropSheet(0, &family, &chip);
        return sheet != nullptr && sheet->IsOpen() ? sheet : nullptr;
    }

    CMainFrame frame;
    CLumbraView view{frame};
};
