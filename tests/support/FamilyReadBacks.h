#pragma once
// The pages of the encoder, DAC, digitiser and QMD8804 sheets that show what
// they read from the chip in boxes of their own: what a chip that does not
// answer must leave empty.
#include "families/QMD8804Sheet.h"
#include "families/VidEncProgIOPage.h"
#include "families/VidEncStatusPage.h"
#include "platform/WinTypes.h"
#include "res/DacIds.h"
#include "res/EncoderIds.h"
#include "res/QMA7720Ids.h"
#include "res/QMD8804Ids.h"
#include "shell/ConfigTable.h"

#include <vector>

// A page of the sheet of the chip that configuration row `configRow` names
// (its `chip` entry, at `address`), and its boxes.
struct FamilyReadBackPage {
    const char* name;
    int configRow;
    int chip;
    BYTE address;
    DWORD page;
    std::vector<int> boxes;
};

// The page's status and read-back boxes, and the controls it sets up from
// the chip's values.
inline const FamilyReadBackPage kFamilyReadBackPages[] = {
    {"QMA7720 Status", CConfigTable::kQma7720, 1, 0xB8, 5,
     {IDC_STATUS_HSYNC_DETECTED, IDC_STATUS_HSYNC_POLARITY, IDC_STATUS_HSYNC_SOURCE, IDC_STATUS_VSYNC_DETECTED,
      IDC_STATUS_VSYNC_POLARITY, IDC_STATUS_VSYNC_SOURCE, IDC_STATUS_SOG_DETECTED, IDC_STATUS_COAST_POLARITY,
      IDC_STATUS_REVISION}},
    {"QMV9902 Input Controls", CConfigTable::kQmv9902, 1, 0x40, 0,
     {IDC_IN_PIXEL_COUNT, IDC_IN_LINE_COUNT, IDC_IN_HS_HIGH, IDC_IN_VS_HIGH, IDC_IN_FORMAT_OUT}},
    {"QMV9902 DTG", CConfigTable::kQmv9902, 1, 0x40, 1, {IDC_DTG_MODE}},
    {"QME1205 Programmable I/O", CConfigTable::kVidEnc, 3, 0x40, CVidEncProgIOPage::kPageIndex,
     {IDC_PIO_RCV1_DIRECTION, IDC_PIO_RCV2_DIRECTION, IDC_PIO_RCM2_DIRECTION, IDC_PIO_RCM1_SIGNAL}},
    {"QME1205 Status", CConfigTable::kVidEnc, 3, 0x40, CVidEncStatusPage::kPageIndex,
     {IDC_ST_DEVICE_ID, IDC_ST_REVISION_ID, IDC_ST_FIELD_SEQUENCE, IDC_ST_SVIDEO, IDC_ST_COMPOSITE, IDC_ST_CC_EVEN,
      IDC_ST_CC_ODD}},
    {"QMD8804 Video Decoder Status", CConfigTable::kQmd8804, 1, 0xB8, CQMD8804Sheet::kStatus,
     {1014, 1015, 1016, 1009, 1012, 1019, 1017, 1018, 1013, 1023, 1020, 1704, 1703, 1709, 1021}},
    {"QMD8804 Synchronization", CConfigTable::kQmd8804, 1, 0xB8, CQMD8804Sheet::kSync,
     {IDC_QS_HS_ACTIVITY, IDC_QS_HS_SOURCE, IDC_QS_VS_ACTIVITY, IDC_QS_VS_SOURCE, IDC_QS_HS_COUNT,
      IDC_QS_HS_FREQUENCY, IDC_QS_VS_COUNT, IDC_QS_VS_FREQUENCY, IDC_QS_LINES}},
};
