/*
 * Builds the encoder's sheet by giving each page member its own index and then adding the pages in
 * the order of those indexes.
 */
#include "families/VidEncSheet.h"

CVidEncSheet::CVidEncSheet(CDevice* device, const std::string& caption, CRegDB* regDB)
    : CMySheet(device, kPageCount, caption, 2, regDB),
      m_digitalInput(device, CVidEncDigitalInputPage::kPageIndex, this),
      m_colorMod(device, CVidEncColorModPage::kPageIndex, this),
      m_progIO(device, CVidEncProgIOPage::kPageIndex, this),
      m_scaler(device, CVidEncScalerPage::kPageIndex, this),
      m_status(device, CVidEncStatusPage::kPageIndex, this),
      m_sync(device, CVidEncSyncPage::kPageIndex, this),
      m_sheetCaption(caption)
{
    AddPage(&m_digitalInput);
    AddPage(&m_colorMod);
    // The scaler, index 2, goes in before programmable I/O, index 3, although the members are
    // declared the other way round.
    AddPage(&m_scaler);
    AddPage(&m_progIO);
    AddPage(&m_sync);
    AddPage(&m_status);
}

// The window goes before the pages whose widgets it holds.
CVidEncSheet::~CVidEncSheet()
{
    DestroyWindow();
}
