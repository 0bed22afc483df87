#include "regedit/LoopProgressDlg.h"

#include "regedit/ProgressKeys.h"

#include "i2c/I2CReportRun.h"
#include "platform/AppContext.h"
#include "platform/Clock.h"
#include "res/RegEditIds.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>
#include <utility>

CLoopProgressDlg::CLoopProgressDlg(int passes, std::string title, std::string unit)
    : CDialog(IDD_LOOP_PROGRESS), m_passes(passes), m_title(std::move(title)), m_unit(std::move(unit)),
      m_start(Ctx().Clock().Now()), m_served(QApplication::activeWindow())
{
}

CLoopProgressDlg::~CLoopProgressDlg() = default;

bool CLoopProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    SetRange(IDC_LOOP_BAR, 0, m_passes > 0 ? m_passes : 1);
    return true;
}

bool CLoopProgressDlg::PassDone(int done, bool failed)
{
    if (m_failedOnce) {
        ++m_laterPasses;
        m_laterFailed += failed ? 1 : 0;
    }
    const bool firstFailure = failed && !m_failedOnce;
    m_failedOnce = m_failedOnce || failed;
    m_done = done;
    // A failed pass takes the user's Stop at once; after the last one there
    // is nothing left to stop.
    Refresh(firstFailure && done < m_passes, failed);
    return !m_stop;
}

void CLoopProgressDlg::Pulse()
{
    Refresh(false, false);
}

void CLoopProgressDlg::Refresh(bool openNow, bool takeInputNow)
{
    const auto now = Ctx().Clock().Now();
    if (!IsCreated()) {
        // A held bus has ended the action: its notice is the one window it
        // brings, and no pass is left to stop.
        if (m_stop || CI2CReportRun::ThreadBusHeld() || (now - m_start < kShowAfter && !openNow))
            return;
        // The keys typed so far go to the window the loop serves, not to
        // the window that opens now.
        m_keys = std::make_unique<CProgressKeys>(m_served);
        m_keys->Flush();
        Create();
        if (!IsCreated()) {
            m_keys.reset();
            return; // the loop runs on without a window, as a short one does
        }
        m_keys->Watch(Window());
        Window()->setWindowModality(Qt::ApplicationModal);
        Window()->show();
        m_shown = true;
    } else if (now - m_lastRefresh < kRefreshEvery && !takeInputNow) {
        return;
    }
    m_lastRefresh = now;
    ShowPasses(m_done);
    // Paints the windows and takes the user's Stop.
    QCoreApplication::processEvents();
}

void CLoopProgressDlg::ShowPasses(int done)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %d of %d", m_unit.c_str(), done, m_passes);
    SetDlgItemText(IDC_LOOP_PASSES, text);
    SetPos(IDC_LOOP_BAR, done);
}

std::string CLoopProgressDlg::LaterFailuresText() const
{
    if (m_laterFailed == 0)
        return {};
    char text[96];
    if (m_laterFailed == m_laterPasses && m_laterPasses == 1)
        std::snprintf(text, sizeof text, "The next pass failed too.");
    else if (m_laterFailed == m_laterPasses)
        std::snprintf(text, sizeof text, "The next %d passes failed too.", m_laterFailed);
    else
        std::snprintf(text, sizeof text, "%d of the next %d passes failed too.", m_laterFailed, m_laterPasses);
    return text;
}
