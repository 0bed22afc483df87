/*
 * Builds a sheet around one page, which it owns and lends to the base class by pointer.
 */
#include "regedit/PrototypeSheet.h"

#include "regedit/Prototype3DYCPage.h"

CPrototypeSheet::CPrototypeSheet(CDevice* device, const std::string& caption, CRegDB* regDB)
    : CMySheet(device, 1, caption, 0, regDB), m_page(std::make_unique<CPrototype3DYCPage>(device, 0, this))
{
    AddPage(m_page.get());
}

CPrototypeSheet::~CPrototypeSheet()
{
    // Runs before m_page is freed, so the added page still exists while the window goes.
    DestroyWindow();
}
