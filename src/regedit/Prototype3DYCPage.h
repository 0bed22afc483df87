#pragma once
// "3DYC Control Panel", the prototype family's one page: check boxes and
// hexadecimal edits bound by name to the fields of the sheet's field
// database.
#include "regedit/MyPage.h"

#include <array>
#include <string>

class CPrototype3DYCPage : public CMyPage {
public:
    CPrototype3DYCPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;
    bool ExchangeData(bool save) override { return UpdateData(save); }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::array<int, 11> m_checks{};
    std::array<std::string, 15> m_edits;
};
