/*
 * Builds the sheet from five member pages, adding them in the same order as the page indices they
 * were constructed with.
 */
#include "families/QMV9902Sheet.h"

CQMV9902Sheet::CQMV9902Sheet(CDevice* device, const std::string& caption, DWORD deviceIndex, CRegDB* regDB)
    : CMySheet(device, kPageCount, caption, 2, regDB), m_input(device, 0, this), m_dtg(device, 1, this),
      m_csc(device, 2, this, deviceIndex), m_csm(device, 3, this), m_output(device, 4, this)
{
    AddPage(&m_input);
    AddPage(&m_dtg);
    AddPage(&m_csc);
    AddPage(&m_csm);
    AddPage(&m_output);
}
