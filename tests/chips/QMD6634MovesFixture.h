#pragma once
// The QMD6634's sheet in the program's configuration for dry runs (no watch
// installed on them: what the bus does inside one is what the program does),
// with the user's move of a control and the Apply after it.
#include "chips/QMD6634SheetFixture.h"
#include "i2c/DryRunScope.h"
#include "support/ControlMoves.h"

#include <QLineEdit>

#include <optional>
#include <string>

class QMD6634MovesTest : public QMD6634SheetTest {
protected:
    QMD6634MovesTest() : m_watch(CDryRunScope::SetWatch(nullptr)) {}
    ~QMD6634MovesTest() override { CDryRunScope::SetWatch(m_watch); }

    // The user's move (a box takes the number `typed`; any other control
    // its click, choice, step or drag) and the Apply a control without an
    // apply of its own needs: what went on the bus.
    std::string Move(CMyPage& page, int id, const char* typed = nullptr)
    {
        if (typed != nullptr && qobject_cast<QLineEdit*>(page.GetDlgItem(id)) != nullptr) {
            page.TypeText(id, typed);
        } else {
            const std::optional<CMove> move = MoveOf(page, id);
            if (!move)
                return "no move";
            Make(page, *move);
        }
        Apply();
        return Events();
    }

private:
    CDryRunScope::Watch m_watch;
};
