#include "decoder/VidDecCapture.h"

#include "device/DataXfer.h"
#include "device/Device.h"
#include "i2c/DryRunScope.h"
#include "regedit/MyPage.h"
#include "res/VidDecIds.h"
#include "shell/LumbraView.h"

CVidDecCapture::CVidDecCapture(CMyPage* page, BYTE i2cAddress)
    : m_page(page), m_watch(page, i2cAddress, kStatusRequest, kRequestBit)
{
    if (CLumbraView* view = CLumbraView::Get())
        view->SetIdleClient(nullptr);
}

CVidDecCapture::~CVidDecCapture()
{
    CLumbraView* view = CLumbraView::Get();
    if (view != nullptr && view->GetIdleClient() == &m_watch)
        view->SetIdleClient(nullptr);
}

void CVidDecCapture::ShowIdle(bool canCapture)
{
    m_page->EnableControl(canCapture, IDC_VIDDEC_CAPTURE);
    m_page->EnableControl(false, IDC_VIDDEC_CAPTURE_CANCEL);
}

void CVidDecCapture::Start(int resultId)
{
    m_page->EnableControl(false, IDC_VIDDEC_CAPTURE);
    m_page->EnableControl(true, IDC_VIDDEC_CAPTURE_CANCEL);
    m_page->SetControlText("", resultId);
    const BYTE request = kRequestBit;
    // A request the chip did not take leaves nothing to wait for; the
    // failure has been reported.
    if (m_page->GetDevice()->GetDataXfer()->WriteBlock(kStatusRequest, 1, &request, -1) != 0) {
        End();
        return;
    }
    // The status watch is the idle steps'. What they do is bus work of
    // their own: they read the status bit, then the latched result, from
    // the chip, and show what they read; no shadow byte decides any of it.
    // A move tried over the shadow notes the watch as part of the move and
    // arms nothing; any other dry run leaves it alone.
    if (CDryRunScope::RecordsWatch(m_page->GetDevice()->GetI2CAddress(), kStatusRequest))
        return;
    if (CDryRunScope::Refuses())
        return;
    m_watch.SetHeld(false);
    m_watch.SetActive(true);
    if (CLumbraView* view = CLumbraView::Get())
        view->SetIdleClient(&m_watch);
}

void CVidDecCapture::Cancel()
{
    // The status watch is the idle steps' (a dry run leaves it alone).
    if (CDryRunScope::Refuses())
        return;
    m_watch.SetHeld(true);
    End();
}

void CVidDecCapture::End()
{
    ShowIdle();
}

bool CVidDecCapture::ReadLatched(BYTE lowReg, BYTE highReg, int* latched, std::initializer_list<int> resultIds)
{
    CDevice* device = m_page->GetDevice();
    CDataXfer* bank = device->GetDataXfer();
    BYTE low = 0;
    BYTE high = 0;
    // The high register is not asked once the low one failed: one report.
    const bool read = bank->ReadBlock(lowReg, 1, &low, -1, device->GetRepeatedStart()) == 0
                      && bank->ReadBlock(highReg, 1, &high, -1, device->GetRepeatedStart()) == 0;
    if (!read) {
        for (int id : resultIds)
            m_page->SetControlText("", id);
        End();
        return false;
    }
    *latched = high * 256 + low;
    return true;
}
