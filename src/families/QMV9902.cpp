/*
 * Describes a video DAC to the register framework and handles what depends on its silicon
 * revision. BuildRegMap fills the records from one table. ReadRomVersion then settles the
 * revision, from the chip or from a dialog, and AdaptToRomVersion withdraws the registers that the
 * oldest revision lacks. The withdrawal changes records that BuildRegMap wrote, so it has to
 * follow it. The software reset is static and works through the transfer object of whichever
 * device it is given.
 */
#include "families/QMV9902.h"

#include "common/SiliconRevDlg.h"
#include "device/DataXfer.h"
#include "shell/LumbraDoc.h"

#include <cstdio>

namespace {

// One table row per register. Rows carry their own address, so gaps such as 0x81 need no filler
// row.
struct CQmv9902RegDef {
    BYTE sub;
    const char* name;
    BYTE access;
    // The register's bit mask, for example 0xC3 for bits 7, 6, 1 and 0.
    BYTE mask;
};

// 0x00, 0x01 and 0x81 are no registers. Access 2 read only, 3 read/write,
// 0x83 read/write and tested.
const CQmv9902RegDef kRegisters[] = {
    {0x02, "version", 0x02, 0xFF},
    {0x03, "chip_ctl", 0x03, 0xFF},
    {0x04, "csc_ric1", 0x83, 0xFF},
    {0x05, "csc_rfc1", 0x83, 0xFF},
    {0x06, "csc_ric2", 0x83, 0xFF},
    {0x07, "csc_rfc2", 0x83, 0xFF},
    {0x08, "csc_ric3", 0x83, 0xFF},
    {0x09, "csc_rfc3", 0x83, 0xFF},
    {0x0A, "csc_gic1", 0x83, 0xFF},
    {0x0B, "csc_gfc1", 0x83, 0xFF},
    {0x0C, "csc_gic2", 0x83, 0xFF},
    {0x0D, "csc_gfc2", 0x83, 0xFF},
    {0x0E, "csc_gic3", 0x83, 0xFF},
    {0x0F, "csc_gfc3", 0x83, 0xFF},
    {0x10, "csc_bic1", 0x83, 0xFF},
    {0x11, "csc_bfc1", 0x83, 0xFF},
    {0x12, "csc_bic2", 0x83, 0xFF},
    {0x13, "csc_bfc2", 0x83, 0xFF},
    {0x14, "csc_bic3", 0x83, 0xFF},
    {0x15, "csc_bfc3", 0x83, 0xFF},
    {0x16, "csc_offset1", 0x83, 0xFF},
    {0x17, "csc_offset12", 0x83, 0xFF},
    {0x18, "csc_offset23", 0x83, 0xFF},
    {0x19, "csc_offset3", 0x83, 0xFF},
    {0x1A, "tst_cntl", 0x83, 0xFF},
    {0x1B, "tst_ramp_cntl", 0x83, 0xC3},
    {0x1C, "dman_cntl", 0x83, 0xFF},
    {0x1D, "dtg_y_sync1", 0x83, 0xFF},
    {0x1E, "dtg_y_sync2", 0x83, 0xFF},
    {0x1F, "dtg_y_sync3", 0x83, 0xFF},
    {0x20, "dtg_cbcr_sync1", 0x83, 0xFF},
    {0x21, "dtg_cbcr_sync2", 0x83, 0xFF},
    {0x22, "dtg_cbcr_sync3", 0x83, 0xFF},
    {0x23, "dtg_y_sync_upper", 0x83, 0x3F},
    {0x24, "dtg_cbcr_sync_upper", 0x83, 0x3F},
    {0x25, "dtg_spec_a", 0x83, 0xFF},
    {0x26, "dtg_spec_b", 0x83, 0xFF},
    {0x27, "dtg_spec_c", 0x83, 0xFF},
    {0x28, "dtg_spec_d", 0x83, 0xFF},
    {0x29, "dtg_spec_d1", 0x83, 0xFF},
    {0x2A, "dtg_spec_e", 0x83, 0xFF},
    {0x2B, "dtg_spec_h_msb", 0x83, 0xC3},
    {0x2C, "dtg_spec_h_lsb", 0x83, 0xFF},
    {0x2D, "dtg_spec_i_msb", 0x83, 0x0F},
    {0x2E, "dtg_spec_i_lsb", 0x83, 0xFF},
    {0x2F, "dtg_spec_k_lsb", 0x83, 0xFF},
    {0x30, "dtg_spec_k_msb", 0x83, 0x07},
    {0x31, "dtg_spec_k1", 0x83, 0xFF},
    {0x32, "dtg_speg_g_lsb", 0x83, 0xFF},
    {0x33, "dtg_speg_g_msb", 0x83, 0x0F},
    {0x34, "dtg_total_pixel_msb", 0x83, 0x0F},
    {0x35, "dtg_total_pixel_lsb", 0x83, 0xFF},
    {0x36, "dtg_linecnt_msb", 0x83, 0x87},
    {0x37, "dtg_linecnt_lsb", 0x83, 0xFF},
    {0x38, "dtg_mode", 0x83, 0x9F},
    {0x39, "dtg_frame_field_msb", 0x83, 0x77},
    {0x3A, "dtg_frame_size_lsb", 0x83, 0xFF},
    {0x3B, "dtg_field_size_lsb", 0x83, 0xFF},
    {0x3C, "dtg_vesa_cbar_size", 0x83, 0xFF},
    {0x3D, "dac_upper", 0x83, 0x7F},
    {0x3E, "dac1_test", 0x83, 0xFF},
    {0x3F, "dac2_test", 0x83, 0xFF},
    {0x40, "dac3_test", 0x83, 0xFF},
    {0x41, "csm_clip_gy_low", 0x83, 0xFF},
    {0x42, "csm_clip_bcb_low", 0x83, 0xFF},
    {0x43, "csm_clip_rcr_low", 0x83, 0xFF},
    {0x44, "csm_clip_gy_high", 0x83, 0xFF},
    {0x45, "csm_clip_bcb_high", 0x83, 0xFF},
    {0x46, "csm_clip_rcr_high", 0x83, 0xFF},
    {0x47, "csm_shift_gy", 0x83, 0xFF},
    {0x48, "csm_shift_bcb", 0x83, 0xFF},
    {0x49, "csm_shift_rcr", 0x83, 0xFF},
    {0x4A, "csm_mult_gy_msb", 0x83, 0xFF},
    {0x4B, "csm_mult_bcb_rcr_msb", 0x83, 0x77},
    {0x4C, "csm_mult_gy_lsb", 0x83, 0xFF},
    {0x4D, "csm_mult_bcb_lsb", 0x83, 0xFF},
    {0x4E, "csm_mult_rcr_lsb", 0x83, 0xFF},
    {0x4F, "csm_mode", 0x83, 0xFF},
    {0x50, "dtg_bp1_2_msb", 0x83, 0x77},
    {0x51, "dtg_bp3_4_msb", 0x83, 0x77},
    {0x52, "dtg_bp5_6_msb", 0x83, 0x77},
    {0x53, "dtg_bp7_8_msb", 0x83, 0x77},
    {0x54, "dtg_bp9_10_msb", 0x83, 0x77},
    {0x55, "dtg_bp11_12_msb", 0x83, 0x77},
    {0x56, "dtg_bp13_14_msb", 0x83, 0x77},
    {0x57, "dtg_bp15_16_msb", 0x83, 0x77},
    {0x58, "dtg_bp1_lsb", 0x83, 0xFF},
    {0x59, "dtg_bp2_lsb", 0x83, 0xFF},
    {0x5A, "dtg_bp3_lsb", 0x83, 0xFF},
    {0x5B, "dtg_bp4_lsb", 0x83, 0xFF},
    {0x5C, "dtg_bp5_lsb", 0x83, 0xFF},
    {0x5D, "dtg_bp6_lsb", 0x83, 0xFF},
    {0x5E, "dtg_bp7_lsb", 0x83, 0xFF},
    {0x5F, "dtg_bp8_lsb", 0x83, 0xFF},
    {0x60, "dtg_bp9_lsb", 0x83, 0xFF},
    {0x61, "dtg_bp10_lsb", 0x83, 0xFF},
    {0x62, "dtg_bp11_lsb", 0x83, 0xFF},
    {0x63, "dtg_bp12_lsb", 0x83, 0xFF},
    {0x64, "dtg_bp13_lsb", 0x83, 0xFF},
    {0x65, "dtg_bp14_lsb", 0x83, 0xFF},
    {0x66, "dtg_bp15_lsb", 0x83, 0xFF},
    {0x67, "dtg_bp16_lsb", 0x83, 0xFF},
    {0x68, "dtg_linetype1", 0x83, 0xFF},
    {0x69, "dtg_linetype2", 0x83, 0xFF},
    {0x6A, "dtg_linetype3", 0x83, 0xFF},
    {0x6B, "dtg_linetype4", 0x83, 0xFF},
    {0x6C, "dtg_linetype5", 0x83, 0xFF},
    {0x6D, "dtg_linetype6", 0x83, 0xFF},
    {0x6E, "dtg_linetype7", 0x83, 0xFF},
    {0x6F, "dtg_linetype8", 0x83, 0xFF},
    {0x70, "dtg_hlength_lsb", 0x83, 0xFF},
    {0x71, "dtg_hdly_msb", 0x83, 0xDF},
    {0x72, "dtg_hdly_lsb", 0x83, 0xFF},
    {0x73, "dtg_vlength_lsb", 0x83, 0xFF},
    {0x74, "dtg_vdly_msb", 0x83, 0xC7},
    {0x75, "dtg_vdly_lsb", 0x83, 0xFF},
    {0x76, "dtg_vlength2_lsb", 0x83, 0xFF},
    {0x77, "dtg_vdly2_msb", 0x83, 0xC7},
    {0x78, "dtg_vdly2_lsb", 0x83, 0xFF},
    {0x79, "dtg_hs_in_dly_msb", 0x83, 0x1F},
    {0x7A, "dtg_hs_in_dly_lsb", 0x83, 0xFF},
    {0x7B, "dtg_vs_in_dly_msb", 0x83, 0x07},
    {0x7C, "dtg_vs_in_dly_lsb", 0x83, 0xFF},
    {0x7D, "pixel_cnt_msb", 0x02, 0xFF},
    {0x7E, "pixel_cnt_lsb", 0x02, 0xFF},
    {0x7F, "line_cnt_msb", 0x02, 0xFF},
    {0x80, "line_cnt_lsb", 0x02, 0xFF},
    {0x82, "pol_cntl", 0x83, 0xFF},
    {0x83, "cgms_header", 0x83, 0xFF},
    {0x84, "cgms_payload_msb", 0x83, 0x3F},
    {0x85, "cgms_payload_lsb", 0x83, 0xFF},
    {0x86, "dtg_hs_high_lsb", 0x02, 0xFF},
    {0x87, "dtg_hs_high_msb", 0x02, 0xFF},
    {0x88, "dtg_vs_high_lsb", 0x02, 0xFF},
    {0x89, "dtg_vs_high_msb", 0x02, 0xFF},
};

// Registers the revision-4 parts added: the HS High and VS High read-outs.
constexpr BYTE kRev4First = 0x86;
// Inclusive: the loop in AdaptToRomVersion runs up to and including this address, four registers
// in all.
constexpr BYTE kRev4Last = 0x89;

// The position in this list plus kFirstRevision is the version number, so "PG3" at 0 stands for 3
// and "PG6" at 3 for 6. The order and the number of entries must stay in step with kFirstRevision
// and kLastRevision.
const char* kRevisionNames[] = {"PG3", "PG4", "PG5", "PG6"};
// The entry the revision list opens on (PG4).
constexpr int kShownRevisionIndex = 1;

// Gives two hex digits even for small addresses: 0x0A becomes "(0x0A)". With a BYTE the text needs
// seven characters including the terminator, well within the buffer.
std::string AddressText(BYTE address)
{
    char text[16];
    std::snprintf(text, sizeof text, "(0x%2.2X)", address);
    return text;
}

} // namespace

CQMV9902::CQMV9902(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                   const std::string& partName)
    : CFamQMV9902(deviceIndex, familyCode, chipNumber, i2cAddress, partName),
      m_title(partName + " " + AddressText(i2cAddress) + " Register Map")
{
    SetAddrMode(2);
}

// Empty here, yet AdaptToRomVersion still calls it at its end.
void CQMV9902::LoadDeviceRegDB() {}
void CQMV9902::InitPropPage(DWORD) {}
void CQMV9902::UpdateRegsFromPage(CDataXfer*) {}
void CQMV9902::UpdatePageFromRegs(CDataXfer*) {}
void CQMV9902::SetDeviceFlag(DWORD) {}
// The indirect transfers report false without touching the device or the data.
bool CQMV9902::WriteIndirect(BYTE, WORD, const BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
bool CQMV9902::ReadIndirect(BYTE, WORD, BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
void CQMV9902::BuildIndRegMap() {}
void CQMV9902::LoadIndRegAddrs() {}

void CQMV9902::BuildRegMap()
{
    for (const CQmv9902RegDef& reg : kRegisters) {
        char name[32];
        // Pads short names with blanks to 20 characters, so the names come out equally wide. The
        // longest in the table, csm_mult_bcb_rcr_msb, has exactly 20. The buffer would cut a name
        // after 31.
        std::snprintf(name, sizeof name, "%-20s", reg.name);
        Record(reg.sub).Init(reg.sub, name, "", reg.access, reg.mask, -1, 0, 0xFFFFFFFF);
    }
}

// Works on one copy of chip_ctl: read, written with bit 0 cleared, held, written with bit 0 set. A
// register read as 0x15 is written as 0x14 and then as 0x15.
int CQMV9902::SoftwareReset(CDevice& device, DWORD milliseconds)
{
    CDataXfer* xfer = device.GetDataXfer();
    // Without a transfer object nothing is sent and no wait takes place; the result is 0, not a
    // negative code.
    if (!xfer)
        return 0;
    BYTE chipCtl = 0;
    const int read = xfer->ReadBlock(kChipCtlReg, 1, &chipCtl, -1, device.GetRepeatedStart());
    if (read < 0)
        return read; // reported by the transfer; a byte never read is not written back
    // Clears bit 0 alone, so the other control bits keep their settings during the reset.
    chipCtl = static_cast<BYTE>(chipCtl & ~0x01);
    if (const int held = xfer->WriteBlock(kChipCtlReg, 1, &chipCtl, -1); held < 0)
        return held; // reported; the chip was not put into reset
    // The wait falls between the two writes, so its length is the time bit 0 stays low. A value of
    // 65536 masks to 0.
    CLumbraDoc::Hold(milliseconds & 0xFFFF);
    // Sets the bit in the saved copy without a second read. Bit 0 therefore ends high even if it
    // was low when the register was read.
    chipCtl = static_cast<BYTE>(chipCtl | 0x01);
    // If this write fails, the first one has already gone through, so the chip may still have bit
    // 0 low; the negative code is the only sign the caller gets.
    return xfer->WriteBlock(kChipCtlReg, 1, &chipCtl, -1);
}

void CQMV9902::ResetDevice(DWORD milliseconds)
{
    // The result is dropped here because this method returns nothing. A caller that needs to know
    // of a failed transfer has to use SoftwareReset.
    SoftwareReset(*this, milliseconds);
}

int CQMV9902::ReadRomVersion()
{
    BYTE version = 0;
    // A missing transfer object counts as a failed read, so that case ends in the dialog too.
    const int read = GetDataXfer() ? GetDataXfer()->ReadBlock(kVersionReg, 1, &version, -1, GetRepeatedStart()) : -1;
    // Both tests matter: the read must return exactly 0 and the value must lie in 3 to 6. A
    // successful read of 2 or 7 still leads to the question below.
    if (read == 0 && version >= kFirstRevision && version <= kLastRevision) {
        SetRomVersion(version);
        return 0;
    }
    CSiliconRevDlg dlg(static_cast<int>(std::size(kRevisionNames)), kRevisionNames, kRevisionCaption);
    // Stays in force when the dialog is cancelled or gives an index outside the list, so the
    // version then becomes 1 + 3 = 4.
    int index = kShownRevisionIndex;
    // Closed without OK, the dialog gives what its list showed when it opened.
    if (dlg.DoModal() == IDOK && dlg.GetRevision() >= 0 &&
        dlg.GetRevision() < static_cast<int>(std::size(kRevisionNames)))
        index = dlg.GetRevision();
    // Turns the list index into the chip's own numbering, the same scale as the value read above:
    // index 2, "PG5", is stored as 5.
    SetRomVersion(index + kFirstRevision);
    return 1;
}

void CQMV9902::AdaptToRomVersion(int version)
{
    // Versions 4 and up keep the full map; 3 or lower goes on to lose 0x86 to 0x89. Nothing here
    // gives the access back for a later version: that takes a new BuildRegMap, which sets it to
    // 0x02 again.
    if (version > kFirstRevision)
        return;
    // Access 0 has neither the read nor the write bits, while the records themselves remain in the
    // map.
    for (DWORD reg = kRev4First; reg <= kRev4Last; ++reg)
        SetRegAccess(reg, 0);
    // Has to follow the loop, since the access values the registers are listed by have just
    // changed.
    BuildRegLists();
    LoadDeviceRegDB();
}
