#pragma once
// The four-channel decoder's selection window: which of its four decoders
// take part in writes (a toggle each, "Enabled" or "Disabled") and which
// one answers reads (a radio each). Every click sets the bus's write mask
// or read select at once; there is nothing to confirm. The window is
// modeless and lives from start-up to shutdown: Escape and the close box
// only hide it, and its Window menu entry shows it again.
#include "common/Dialog.h"

#include <array>

class CSelectDecoderDlg : public CDialog {
public:
    static constexpr const char* kTitle = "QMD2290: Select Video Decoder";
    static constexpr int kDecoders = 4;

    // Decoder 1 takes writes and answers reads; the bus's two select bytes
    // are set to match.
    explicit CSelectDecoderDlg(QWidget* parent = nullptr);
    ~CSelectDecoderDlg() override;

    // Builds and shows the window and enters it in the main frame's window
    // list under its title; true when the window exists.
    bool CreateModeless();
    // Destroys the window and, when there was one, removes its entry.
    bool Destroy();
    int GetWindowId() const { return m_windowId; }
    QDialog* GetHwnd() const { return Window(); }

    // The decoder (0 to 3) that answers reads, and whether decoder n takes
    // part in writes.
    int GetReadDecoder() const { return m_readDecoder; }
    bool IsWriteEnabled(int decoder) const { return m_writeEnable.at(static_cast<std::size_t>(decoder)) != 0; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter, Escape and the close box put the window away; it keeps its
    // state and the bus keeps the select bytes.
    void OnOK() override { Hide(); }
    void OnCancel() override { Hide(); }

private:
    void Hide();
    void OnWriteEnable(int decoder);
    void OnReadDecoder(int decoder);

    int m_readDecoder = 0;
    std::array<int, kDecoders> m_writeEnable{1, 0, 0, 0};
    int m_windowId = -1;
};
