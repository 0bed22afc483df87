/*
 * Composes the register-map title from the part name and I2C address, and leaves the page,
 * register-map and reset hooks empty. Both indirect transfers answer false whatever they are
 * asked, and leave the caller's buffer untouched.
 */
#include "device/TemplateDevice.h"

#include <cstdio>

CTemplateDevice::CTemplateDevice(DWORD deviceIndex, DWORD familyCode, DWORD chipNumber, BYTE i2cAddress,
                                 const std::string& partName)
    : CFamTemplate(deviceIndex, familyCode, chipNumber, i2cAddress, partName)
{
    SetAddrMode(2);
    char label[16];
    // Address 0x88 gives "(0x88)": six characters and the terminator, well within the 16 bytes.
    std::snprintf(label, sizeof label, "(0x%2.2X)", i2cAddress);
    m_title = partName + " " + label + " Register Map";
}

void CTemplateDevice::InitPropPage(DWORD) {}
void CTemplateDevice::UpdateRegsFromPage(CDataXfer*) {}
void CTemplateDevice::UpdatePageFromRegs(CDataXfer*) {}
void CTemplateDevice::BuildRegMap() {}
void CTemplateDevice::ResetDevice(DWORD) {}
void CTemplateDevice::SetDeviceFlag(DWORD) {}
bool CTemplateDevice::WriteIndirect(BYTE, WORD, const BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
bool CTemplateDevice::ReadIndirect(BYTE, WORD, BYTE*, BYTE, DWORD, bool, DWORD) { return false; }
void CTemplateDevice::BuildIndRegMap() {}
void CTemplateDevice::LoadIndRegAddrs() {}
