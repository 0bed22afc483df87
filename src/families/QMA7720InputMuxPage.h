#pragma once
// Input Mux: which input the three channels and the syncs come from (the
// list depends on the board), HSYNC polarity, HSYNC and VSYNC selection, and
// the SOG and sync separator thresholds.
#include "families/QMA7720Page.h"

class CQMA7720InputMuxPage : public CQMA7720Page {
public:
    CQMA7720InputMuxPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;

    // The list entry whose mux pattern the six mux fields hold, -1 for none.
    static int EntryOfFields(bool dvbBoard, const DWORD (&muxFields)[6]);
    // The six mux fields (29 to 34) of a list entry.
    static void FieldsOfEntry(bool dvbBoard, int entry, DWORD (&muxFields)[6]);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_input = -1;
    int m_hsyncPolarity = 2;
    int m_hsyncSelect = 2;
    int m_vsyncSelect = 2;
    DWORD m_sogThreshold = 0;
    DWORD m_syncSepThreshold = 0;
};
