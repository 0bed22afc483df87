#pragma once
// The modal question APPEND and REPLACE ask before they save the devices'
// registers as a dataset: its description (typed, or taken from a dataset
// of the loaded command file) and whether all registers or only those with
// non-default values are saved. A description that holds a control
// character (a byte below 0x20 other than tab and form feed) is refused
// aloud at OK: a command file line cannot hold it, and the saved name would
// make the file no text or end its text early (a Ctrl-Z).
#include "common/Dialog.h"

#include <string>

class CCmdFile;

class CSaveDatasetDlg : public CDialog {
public:
    CSaveDatasetDlg(const CCmdFile& cmdFile, QWidget* parent = nullptr);

    // REPLACE: the dataset whose name is offered.
    void Preselect(int dataset) { m_preselected = dataset; }

    const std::string& GetDescription() const { return m_description; }
    // 1: all registers; 0: those with non-default values.
    int GetRegisterChoice() const { return m_registerChoice; }

    std::string BoxName(int id) const override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnExistingChosen();

    std::string m_existing;
    std::string m_description;
    int m_registerChoice = 0;
    int m_preselected = -1;
    const CCmdFile& m_cmdFile;
};
