#pragma once
// What a device needs of its register-map window, and the hook through which
// the window module makes one. Until a factory is installed a device has no
// window, and everything else works without it.
#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <string>

class CDevice;
class CDataXfer;
class CRegRecord;

class IRegMapWindow {
public:
    virtual ~IRegMapWindow() = default;
    virtual void SetRegisterRecords(const CRegRecord* records) = 0;
    virtual void SetRegisterCount(DWORD count) = 0;
    virtual void SetRegisterLists(const DWORD* definedList, const int* reverseMap) = 0;
    virtual void SetDataXfer(CDataXfer* transfer) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Fills the register list again from the device's records.
    virtual void RefillRegisterList() = 0;
};

using RegMapWindowFactory = std::function<std::unique_ptr<IRegMapWindow>(CDevice& device)>;

// Installed once by the window module; null means devices get no window.
void SetRegMapWindowFactory(RegMapWindowFactory factory);
const RegMapWindowFactory& GetRegMapWindowFactory();
