#pragma once
// The prototype family's property sheet: the 3DYC Control Panel alone.
#include "regedit/MySheet.h"

#include <memory>

class CPrototype3DYCPage;

class CPrototypeSheet : public CMySheet {
public:
    CPrototypeSheet(CDevice* device, const std::string& caption, CRegDB* regDB);
    ~CPrototypeSheet() override;

    CPrototype3DYCPage* Get3DYCPage() const { return m_page.get(); }

private:
    std::unique_ptr<CPrototype3DYCPage> m_page;
};
