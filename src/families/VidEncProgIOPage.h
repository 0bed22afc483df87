#pragma once
// Programmable I/O: direction, polarity and signal of the encoder's four
// programmable sync pins, the horizontal active windows of RCV2 and RCM2,
// and the six control bits the signals come down to. The decisions are
// CVidEncProgIO's; the page shows them and passes the user's choices on.
#include "families/VidEncProgIO.h"
#include "regedit/MyPage.h"

#include <memory>
#include <vector>

class CVidEncProgIOPage : public CMyPage {
public:
    static constexpr DWORD kPageIndex = 3;

    CVidEncProgIOPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;
    bool ExchangeData(bool save) override { return UpdateData(save); }
    bool OnSetActive() override;

    const CVidEncProgIO& Model() const { return m_model; }
    // The pins' model holds the user's choices beyond the fields.
    std::shared_ptr<void> KeepOwnState() const override { return std::make_shared<CVidEncProgIO>(m_model); }
    void PutOwnState(const std::shared_ptr<void>& state) override
    {
        m_model = *static_cast<const CVidEncProgIO*>(state.get());
    }
    // The fields the page writes and shows.
    static std::vector<DWORD> Fields();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnDirectionChanged(CVidEncProgIO::Pin pin);
    void OnSignalChanged(CVidEncProgIO::Pin pin);
    void ShowPins();
    // The lists filled anew for the pins' directions, then the pins shown.
    void ShowPinsAfresh();
    void ShowBits();

    CVidEncProgIO m_model;
};
