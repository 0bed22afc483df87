#include "regedit/WorkerWriteFollow.h"

#include "device/DataXfer.h"
#include "device/DeviceManager.h"
#include "platform/AppContext.h"
#include "regedit/MyPage.h"
#include "regedit/MySheet.h"

#include <set>

namespace {

// The shadow of the chip's direct registers as the write leaves them.
void TakeWorkerWrite(CDataXfer& bank, const CWorkerWrite& write, bool current)
{
    if (write.sub == CI2CBus::kNoSubAddress) {
        // Written where the chip's own pointer stood: any register may have
        // changed.
        for (DWORD reg = 0; reg < bank.GetRegisterCount(); ++reg)
            bank.SetRegisterKnown(reg, false);
        return;
    }
    const std::size_t count = write.taken.size() + (write.refusedNext ? 1 : 0);
    for (std::size_t i = 0; i < count; ++i) {
        const DWORD reg = write.sub + static_cast<DWORD>(i);
        if (current && i < write.taken.size())
            bank.NoteTransfer(reg, write.taken[i], true);
        else
            bank.SetRegisterKnown(reg, false);
    }
}

// The sheet of the device at `slot`, open and quiet, shows the shadow again.
void ShowWorkerWrite(CDeviceManager& manager, DWORD slot)
{
    DWORD family = 0;
    DWORD chip = 0;
    CMySheet* sheet = manager.GetPropSheet(slot, &family, &chip);
    if (sheet == nullptr || !sheet->IsOpen() || !sheet->MayRead())
        return;
    CMyPage* page = sheet->GetPageByIndex(static_cast<DWORD>(sheet->GetActiveIndex()));
    if (page == nullptr || !page->IsCreated() || page->HoldsUnappliedMove())
        return;
    page->ReloadFromShadow();
}

} // namespace

void FollowWorkerWrites(CDeviceManager& manager)
{
    CI2CBus* bus = Ctx().Bus();
    if (bus == nullptr)
        return;
    std::set<DWORD> followed;
    for (const CWorkerWrite& write : bus->TakeWorkerWrites()) {
        // The bytes are the chip's only when no other thread wrote it since
        // (a gesture's write, made before this news came; the worker's own
        // later writes come after this one) and the message went to the chip
        // as it stands, not behind a channel select.
        int passes = 1;
        bus->GetPassCount(write.dev, passes);
        const bool current = passes == 1 && CI2CBus::GetOthersWritesTo(write.dev) == write.othersWrites;
        for (DWORD slot = 0; slot < CDeviceManager::kMaxSlots; ++slot) {
            CDevice* device = manager.GetDevice(slot);
            if (device == nullptr || (device->GetI2CAddress() & 0xFE) != write.dev
                || device->GetDataXfer() == nullptr)
                continue;
            TakeWorkerWrite(*device->GetDataXfer(), write, current);
            followed.insert(slot);
        }
    }
    for (const DWORD slot : followed)
        ShowWorkerWrite(manager, slot);
}
