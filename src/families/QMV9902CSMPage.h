#pragma once
// "CSM" of the video DAC: the clip, shift and multiply stage after the
// colour-space converter, per channel (G / Y, B / Cb, R / Cr), each stage
// with its enable. A multiply factor lives in its up-down's position (the
// field, 0-2047) and shows in its edit as position x 2 / 2047 ("%7.3lf");
// a factor typed into the edit moves the up-down.
#include "families/QMV9902TablePage.h"

#include <array>
#include <string>

class CQMV9902CSMPage : public CQMV9902TablePage {
public:
    static constexpr int kMultiplyMax = 2047;

    CQMV9902CSMPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateFields() override;
    void UpdateControls() override;

    // The multiply edit of channel `channel` changed: its up-down follows
    // the factor typed; nothing is applied.
    void SyncSpinToEdit(int channel);
    // "%7.3lf" of position x 2 / 2047.
    static std::string MultiplyToText(int position);
    std::vector<DWORD> BoundFields() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSpinScroll(int spinId, int code, int position) override;

private:
    std::array<int, 3> m_multiplyPos{};
    std::array<std::string, 3> m_multiplyText;
    // The page itself writes the multiply edits: no typing to follow.
    bool m_writingText = false;
};
