#pragma once
// Status: the sync detect status bits as words, and the chip revision. It
// shows what the chip reports and writes nothing.
#include "families/QMA7720Page.h"

#include <string>

class CQMA7720StatusPage : public CQMA7720Page {
public:
    CQMA7720StatusPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    static constexpr int kStatusBits = 8;
    DWORD m_status[kStatusBits] = {};
    DWORD m_revision = 0;
};
