// The chip changed under a sheet's pages (the polling worker wrote it) while
// the user held moves not applied yet. An apply writes the fields the user's
// moves put elsewhere than the pages put them with nothing moved; both stores
// run over the fields as the shadow holds them. Judged over the bytes the
// pages loaded, a field the move sets to the value it held then (a rule the
// page derives from the moved control) would count as unmoved, and keep the
// chip's new value, as would any field the pages derive from the chip. So
// the store with nothing moved runs again over the bytes the shadow holds
// now, with the pages as they loaded; then the pages take the user's moves
// back, and the apply stores them over the same bytes.
#include "regedit/MyPage.h"

#include "device/DataXfer.h"
#include "device/Device.h"
#include "i2c/DryRunScope.h"
#include "platform/QuietUi.h"
#include "regedit/MySheet.h"

#include <memory>
#include <set>
#include <vector>

namespace {

std::vector<BYTE> PageRebaseBytesOf(const CDataXfer& bank)
{
    std::vector<BYTE> bytes(bank.GetRegisterCount());
    for (DWORD reg = 0; reg < bank.GetRegisterCount(); ++reg)
        bytes[reg] = bank.GetRegister(reg);
    return bytes;
}

} // namespace

void CMyPage::KeepLoadedState()
{
    auto shadow = std::make_shared<std::vector<std::vector<BYTE>>>();
    shadow->push_back(PageRebaseBytesOf(*m_bank0));
    if (UsesBank1())
        shadow->push_back(PageRebaseBytesOf(*m_bank1));
    for (DWORD i = 0; i < m_sheet->GetPageCount(); ++i)
        if (CMyPage* page = m_sheet->GetPageByIndex(i)) {
            page->m_loadedShadow = shadow;
            page->m_loadedOwnState = page->KeepOwnState();
        }
}

bool CMyPage::ShadowMovedSinceLoad() const
{
    if (m_loadedShadow == nullptr)
        return false;
    // What a status read brings in (a line count, a lock) is no setting the
    // user's moves go onto: only the writable registers count.
    const auto moved = [](const CDataXfer& bank, const std::vector<BYTE>& loaded) {
        for (DWORD reg = 0; reg < bank.GetRegisterCount(); ++reg)
            if (bank.IsRegisterAccessible(reg, kRegWritable)
                && (reg >= loaded.size() || bank.GetRegister(reg) != loaded[reg]))
                return true;
        return false;
    };
    const std::vector<std::vector<BYTE>>& loaded = *m_loadedShadow;
    if (loaded.empty() || moved(*m_bank0, loaded[0]))
        return !loaded.empty();
    return UsesBank1() && (loaded.size() < 2 || moved(*m_bank1, loaded[1]));
}

void CMyPage::RebaseMovesOnShadow()
{
    std::vector<CDataXfer*> banks{m_bank0};
    if (UsesBank1())
        banks.push_back(m_bank1);
    // The user's pages: their controls, the moves the controls show, and
    // what the pages hold beyond them.
    struct CUserPage {
        CMyPage* page;
        std::shared_ptr<const CControlStates> controls;
        std::set<int> moved;
        std::shared_ptr<void> own;
    };
    std::vector<CUserPage> user;
    for (DWORD i = 0; i < m_sheet->GetPageCount(); ++i) {
        CMyPage* page = m_sheet->GetPageByIndex(i);
        if (page == nullptr)
            continue;
        CUserPage& kept = user.emplace_back(CUserPage{page, nullptr, {}, page->KeepOwnState()});
        if (!page->IsCreated())
            continue;
        kept.controls = page->SaveControlStates();
        for (const int id : page->ControlIds())
            if (page->ChangedSinceLoad(id))
                kept.moved.insert(id);
    }
    {
        const CDryRunScope dryRun;
        // The pages as they loaded: their members from the fields they
        // loaded, their own state as it was then.
        for (const CUserPage& kept : user)
            if (kept.page->m_loadedOwnState)
                kept.page->PutOwnState(kept.page->m_loadedOwnState);
        for (CDataXfer* bank : banks)
            bank->RestoreLoadedFields();
        for (DWORD i = 0; i < m_sheet->GetPageCount(); ++i)
            m_sheet->LoadPage(i);
        m_device->UpdatePageFromRegs(m_bank0);
        // Stored over the chip's bytes now: where nothing moved leaves every
        // field. The fields hold the chip's values again.
        for (CDataXfer* bank : banks) {
            bank->MarkAllDirty();
            bank->RegistersToFields();
            bank->KeepLoadedFields();
        }
        RecordUnchangedStore();
    }
    // The user's moves back: the pages' own state, the controls, and the
    // members of every control the user moved.
    const CQuietUiScope quiet;
    for (const CUserPage& kept : user) {
        if (kept.own)
            kept.page->PutOwnState(kept.own);
        if (kept.controls == nullptr || !kept.page->IsCreated())
            continue;
        std::set<int> moved = kept.page->RestoreControlStates(*kept.controls);
        moved.insert(kept.moved.begin(), kept.moved.end());
        kept.page->MarkChangedSinceLoad(moved);
        static_cast<void>(kept.page->ExchangeData(true));
    }
}
