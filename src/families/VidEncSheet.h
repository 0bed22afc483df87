#pragma once
// The video encoder's property sheet: six pages, entered in page-index
// order (Digital Video Input, Color Modulator / DACs, Scaler / Closed
// Caption, Programmable I/O, Synchronization, Status). Opening, OK, Cancel,
// Apply and activation are the base sheet's.
#include "families/VidEncColorModPage.h"
#include "families/VidEncDigitalInputPage.h"
#include "families/VidEncProgIOPage.h"
#include "families/VidEncScalerPage.h"
#include "families/VidEncStatusPage.h"
#include "families/VidEncSyncPage.h"
#include "regedit/MySheet.h"

#include <string>

class CVidEncSheet : public CMySheet {
public:
    static constexpr DWORD kPageCount = 6;

    CVidEncSheet(CDevice* device, const std::string& caption, CRegDB* regDB);
    ~CVidEncSheet() override;

    CVidEncDigitalInputPage& DigitalInputPage() { return m_digitalInput; }
    CVidEncColorModPage& ColorModPage() { return m_colorMod; }
    CVidEncProgIOPage& ProgIOPage() { return m_progIO; }
    CVidEncScalerPage& ScalerPage() { return m_scaler; }
    CVidEncStatusPage& StatusPage() { return m_status; }
    CVidEncSyncPage& SyncPage() { return m_sync; }

private:
    CVidEncDigitalInputPage m_digitalInput;
    CVidEncColorModPage m_colorMod;
    CVidEncProgIOPage m_progIO;
    CVidEncScalerPage m_scaler;
    CVidEncStatusPage m_status;
    CVidEncSyncPage m_sync;
    std::string m_sheetCaption;
};
