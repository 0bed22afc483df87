#pragma once
// The progress of a property page's read of its chip: the register map's
// progress window, counting the registers the read has gone through. It
// opens once the read has run for about a second, keeps the windows painting
// meanwhile and takes Stop, after which the read ends between two transfers
// (never inside one) and what it did not reach is not known.
//
// One page read runs at a time on the window's thread: while one runs (its
// window's events may bring an activation, a tab switch, a click or a
// report's closing), no other starts inside it. Its sheet hears of its start
// and end, so that a close asked meanwhile stops it and comes after it.
#include "regedit/LoopProgressDlg.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

class CDataXfer;
class CMySheet;

class CPageReadProgress : public CLoopProgressDlg {
public:
    // banks: those the read walks, in its order (a null one is left out).
    CPageReadProgress(CMySheet& sheet, std::initializer_list<CDataXfer*> banks);
    ~CPageReadProgress() override;
    CPageReadProgress(const CPageReadProgress&) = delete;
    CPageReadProgress& operator=(const CPageReadProgress&) = delete;

    // Whether a page read runs on the window's thread.
    static bool Running() { return t_running != nullptr; }

    // Each transfer of the read starts with a pulse: the ones before it are
    // done.
    void Pulse() override;
    // Ends the read at its next step, as the window's Stop does.
    void Stop() { CLoopProgressDlg::OnCancel(); }

private:
    // doneAfter: the registers done once n transfers are.
    CPageReadProgress(CMySheet& sheet, std::vector<int> doneAfter);

    CMySheet& m_sheet;
    std::vector<int> m_doneAfter;
    std::size_t m_pulses = 0;
    CPageReadProgress* m_previous;
    static thread_local CPageReadProgress* t_running;
};
