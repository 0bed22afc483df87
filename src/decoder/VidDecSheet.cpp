/*
 * Builds a decoder sheet from the nine common pages, held as members and handed to the base by
 * address. Each page gets its page index when constructed and is then added in that same order.
 * Extra pages asked for by the caller only raise the page count given to the base.
 */
#include "decoder/VidDecSheet.h"

#include "decoder/FamVidDec.h"
#include "decoder/VidDecSheetFactory.h"

CVidDecSheet::CVidDecSheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages)
    : CMySheet(device, extraPages + kVidDecCommonPages, caption, 2, regDB), m_modeSelection(device, 0, this),
      m_analogVideo(device, 1, this), m_agc(device, 2, this), m_chromaDataPath(device, 3, this),
      m_lumaDataPath(device, 4, this), m_sync(device, 5, this), m_outputControl(device, 6, this),
      m_status(device, 8, this), m_macrovision(device, 7, this)
{
    AddPage(&m_modeSelection);
    AddPage(&m_analogVideo);
    AddPage(&m_agc);
    AddPage(&m_chromaDataPath);
    AddPage(&m_lumaDataPath);
    AddPage(&m_sync);
    AddPage(&m_outputControl);
    // Added before m_status although declared after it, so that the order of adding matches page
    // indexes 7 and 8.
    AddPage(&m_macrovision);
    AddPage(&m_status);
    SetAfeGainPageIndex(-1);
}

// The pages go before the base closes the window: close it while they live.
CVidDecSheet::~CVidDecSheet()
{
    DestroyWindow();
}

std::unique_ptr<CMySheet> BuildVidDecSheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                           DWORD extraPages)
{
    return std::make_unique<CVidDecSheet>(device, caption, regDB, extraPages);
}
