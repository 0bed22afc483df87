#pragma once
// The QMD8804's property sheet. Unlike the other family sheets it neither
// returns to a remembered page nor reads the device when it becomes active
// again; Read All on a page reads the device.
#include "families/QMD8804Pages.h"
#include "regedit/MySheet.h"

class CQMD8804Sheet : public CMySheet {
public:
    enum PageIndex { kAnalog, kChroma, kLuma, kSync, kGainOffset, kCsc, kOutput, kStatus, kPageCount };

    CQMD8804Sheet(CDevice* device, const std::string& caption, CRegDB* regDB);
    ~CQMD8804Sheet() override;

    CQMD8804AnalogPage& AnalogPage() { return m_analog; }
    CQMD8804ChromaPage& ChromaPage() { return m_chroma; }
    CQMD8804LumaPage& LumaPage() { return m_luma; }
    CQMD8804SyncPage& SyncPage() { return m_sync; }
    CQMD8804GainOffsetPage& GainOffsetPage() { return m_gainOffset; }
    CQMD8804CSCPage& CscPage() { return m_csc; }
    CQMD8804OutputPage& OutputPage() { return m_output; }
    CQMD8804StatusPage& StatusPage() { return m_status; }

    void OnActivate(int) override {}

private:
    CQMD8804AnalogPage m_analog;
    CQMD8804ChromaPage m_chroma;
    CQMD8804LumaPage m_luma;
    CQMD8804SyncPage m_sync;
    CQMD8804GainOffsetPage m_gainOffset;
    CQMD8804CSCPage m_csc;
    CQMD8804OutputPage m_output;
    CQMD8804StatusPage m_status;
};
