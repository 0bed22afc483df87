#pragma once
// The property sheet of a video decoder: the nine pages every decoder
// sheet has, in their fixed page-index order (0 Mode Selection to
// 8 Video Decoder Status); a chip's sheet adds its own pages from index 9.
// The page index is what the chip's page operations switch on. The sheet
// has no AFE Gain page of its own (index -1).
#include "decoder/VidDecAgcPage.h"
#include "decoder/VidDecAnalogVideoPage.h"
#include "decoder/VidDecChromaDataPathPage.h"
#include "decoder/VidDecLumaDataPathPage.h"
#include "decoder/VidDecMacrovisionPage.h"
#include "decoder/VidDecModeSelectionPage.h"
#include "decoder/VidDecOutputControlPage.h"
#include "decoder/VidDecStatusPage.h"
#include "decoder/VidDecSyncPage.h"
#include "regedit/MySheet.h"

class CFamVidDec;

class CVidDecSheet : public CMySheet {
public:
    CVidDecSheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB, DWORD extraPages);
    ~CVidDecSheet() override;

    // The nine pages, declared in this order; their page indexes are those
    // of the comments.
    CVidDecModeSelectionPage m_modeSelection;   // 0
    CVidDecAnalogVideoPage m_analogVideo;       // 1
    CVidDecAgcPage m_agc;                       // 2
    CVidDecChromaDataPathPage m_chromaDataPath; // 3
    CVidDecLumaDataPathPage m_lumaDataPath;     // 4
    CVidDecSyncPage m_sync;                     // 5
    CVidDecOutputControlPage m_outputControl;   // 6
    CVidDecStatusPage m_status;                 // 8
    CVidDecMacrovisionPage m_macrovision;       // 7
};

// The nine-page sheet, as the sheet factory builds it for a sheet type.
std::unique_ptr<CMySheet> BuildVidDecSheet(CFamVidDec* device, const std::string& caption, CRegDB* regDB,
                                           DWORD extraPages);
