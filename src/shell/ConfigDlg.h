#pragma once
// The configuration dialog, shown modally once at start-up, and the
// configuration table that every subsystem reads from it for the rest of
// the run. Per device family the user picks the chip and its I2C address;
// three program options (system test, acknowledge checking, auto-update)
// start on in every run and are not kept. OK keeps the choices in the
// settings, builds the table and switches port access on; "Exit Program"
// ends the dialog with Cancel, which ends the system at start-up. The
// dialog opens with the short device lists, or with the full ones when the
// settings hold a chip that only they list.
#include "common/Dialog.h"
#include "shell/ConfigTable.h"
#include "shell/Persis.h"

class CConfigDlg : public CDialog, public CConfigTable {
public:
    explicit CConfigDlg(QWidget* parent = nullptr);

    // Start-up: runs the dialog modally; Exit Program ends the system
    // through the one exit path and does not return.
    void RunAtStartUp();

    bool IsAutoUpdateEnabled() const { return m_autoUpdate != 0; }
    bool IsExtendedMode() const { return m_fullLists; }
    bool IsDecoderDvb() const { return m_decoderDvb != 0; }
    bool IsDigitiserDvb() const { return m_qma7720Dvb != 0; }
    bool IsSystemTestEnabled() const { return m_systemTest != 0; }

    // Alt+D / Alt+d: switches between the short and the full device lists,
    // keeping the chosen chips where the new lists hold them. With the
    // dialog closed only the flag and the kept choices change.
    void ToggleExtendedMode();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void LoadSettings();
    void SaveSettings();
    void BuildTable();
    // Two rows at one I2C address: "<row> and <row> are both at <address>.";
    // empty when there are none.
    std::string AddressConflict() const;
    int DecoderChip(int index) const;
    int EncoderChip(int index) const;
    void ShowDecoderAddressButtons(int decoderChip);
    void LabelEncoderAddressButtons(int encoderIndex);
    void FillDeviceLists();
    void MakeOptionButtons();
    void ShowOption(int id, bool option);

    int m_decoderIndex = 0;
    int m_encoderIndex = 0;
    int m_qmv9902Index = 0;
    int m_qma7720Index = 0;
    int m_decoderAddress = 0;
    int m_encoderAddress = 0;
    int m_qmv9902Address = 0;
    int m_qma7720Address = 0;
    int m_pcInterface = 0; // 0 "Parallel Port", 1 "USB"; hidden, stays 0
    int m_decoderDvb = 0;
    int m_qma7720Dvb = 0;
    int m_qmd8804Index = 0;   // reachable with the full lists only
    int m_qmd8804Address = 0; // 0 B8h, 1 BAh
    // The QMD8804 chosen, or 0 with the short lists.
    int Qmd8804Chip() const;
    void ShowQmd8804(bool show);
    bool m_fullLists = false;
    // The option buttons stay pressed while their option is on; the
    // options take the buttons' states on OK.
    int m_ackCheck = 1;
    int m_autoUpdate = 1;
    int m_systemTest = 1;
};
