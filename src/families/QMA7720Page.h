#pragma once
// What the six QMA7720 pages have in common: their exchange is the
// framework's, Read All reads the chip, number boxes go with an up-down
// control (typing moves the up-down; a step shows its position and applies),
// toggle buttons apply on a click, and a signal with an override bit is a
// three-way radio group.
#include "regedit/MyPage.h"

class CQMA7720Page : public CMyPage {
public:
    CQMA7720Page(int templateId, CDevice* device, DWORD pageIndex, CMySheet* sheet);

    bool ExchangeData(bool save) override { return UpdateData(save); }

    // The three-way radio group of a value bit v and its override bit o:
    // 0 = first radio (v 0, o 1), 1 = second radio (v 1, o 1), 2 = "Auto
    // Detect" (v 0, o 0).
    static int ChoiceOf(DWORD value, DWORD override);
    // The two bits of a choice; no choice (-1) leaves them as they are.
    static void BitsOfChoice(int choice, DWORD* value, DWORD* override);

protected:
    DWORD Field(DWORD field) const;
    void SetFieldValue(DWORD field, DWORD value);
    // The board the device's maps were built for.
    bool IsDvbBoard() const;
    // Typing in the box moves the up-down to the typed number; a step of the
    // up-down writes its position into the box with "%d" and applies.
    void BindSpinBox(int spinId, int boxId);
    // A click flips the state, rewrites the text and applies.
    void BindToggle(int id, bool* state, const char* onText, const char* offText);
};
