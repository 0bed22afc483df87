#pragma once
// The "SCART" page: the fast-switch mode, the polarity and sampling edge of
// the two fast-switch inputs (FSS and FSO), four overlay delays and the
// chroma transient improvement (CTI) gain and coring limit. The delays are
// signed 5-bit codes (-16 to 15) on every chip but the QMD6650, whose
// delays count from 0 and whose SCART delay runs to 95 in halves of its
// up-down's steps (the low bit is kept apart); its chip class moves those
// delays between the fields and the page. A typed value moves its up-down
// within the up-down's range; the up-downs write at once.
#include "decoder/VidDecPage.h"

class CVidDecScartPage : public CVidDecPage {
public:
    // Delay edits and up-downs: fast-switch overlay, fast-switch SCART,
    // overlay, SCART.
    struct CDelay {
        int edit;
        int spin;
        DWORD field;
    };
    static constexpr CDelay kDelays[] = {{1838, 1839, 374}, {1836, 1837, 375}, {1842, 1843, 376}, {1840, 1841, 377}};

    CVidDecScartPage(CDevice* device, DWORD pageIndex, CMySheet* sheet);

    void UpdateControls() override;
    void UpdateFields() override;
    void OnVScroll(int code, int position, int scrollBarId) override;

    // The low bit of the QMD6650's SCART delay, beside its up-down's steps.
    int GetScartLowBit() const { return m_scartLowBit; }
    void SetScartLowBit(int bit) { m_scartLowBit = bit & 1; }

protected:
    bool OnInitDialog() override;
    std::optional<std::string> PositionText(int controlId, int position) override;

private:
    bool IsQmd6650() const;
    // What an edit shows for an up-down position, and the position for a
    // typed value (held to the up-down's range).
    int Shown(int spin, int position) const;
    void OnTyped(int edit);

    int m_scartLowBit = 0;
    bool m_typing = false;
};
