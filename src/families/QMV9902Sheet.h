#pragma once
// The video DAC's property sheet: Input Controls, DTG, CSC, CSM and Output
// Controls, page indices 0 to 4, with the sheet's own OK, Cancel and Apply.
#include "families/FamQMV9902CSCPage.h"
#include "families/QMV9902CSMPage.h"
#include "families/QMV9902DTGPage.h"
#include "families/QMV9902InputPage.h"
#include "families/QMV9902OutputPage.h"
#include "regedit/MySheet.h"

class CQMV9902Sheet : public CMySheet {
public:
    static constexpr DWORD kPageCount = 5;

    CQMV9902Sheet(CDevice* device, const std::string& caption, DWORD deviceIndex, CRegDB* regDB);

    CQMV9902InputPage& InputPage() { return m_input; }
    CQMV9902DTGPage& DTGPage() { return m_dtg; }
    CFamQMV9902CSCPage& CSCPage() { return m_csc; }
    CQMV9902CSMPage& CSMPage() { return m_csm; }
    CQMV9902OutputPage& OutputPage() { return m_output; }

private:
    CQMV9902InputPage m_input;
    CQMV9902DTGPage m_dtg;
    CFamQMV9902CSCPage m_csc;
    CQMV9902CSMPage m_csm;
    CQMV9902OutputPage m_output;
};
