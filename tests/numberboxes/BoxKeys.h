#pragma once
// What the number-box walks do to a box with the keyboard, and the check
// that the boxes a window's refusals name have names of their own.
#include "common/Dialog.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace box_keys {

// Keys as a user types them over a box's whole text: each character a key
// press of its own; an empty text, the text deleted.
inline void TypeKeys(QLineEdit& edit, const std::string& text)
{
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    if (text.empty())
        QTest::keyClick(&edit, Qt::Key_Delete);
    else
        QTest::keyClicks(&edit, QString::fromStdString(text));
}

// A digit typed and taken back: nothing is told while the user edits.
inline void TypeAndTakeBackADigit(QLineEdit& edit)
{
    edit.setFocus();
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_1);
    QTest::keyClick(&edit, Qt::Key_Backspace);
}

// Every box a refusal may name has a name of its own on its page.
inline void ExpectNamesTellBoxesApart(const CDialog& page, const std::vector<int>& ids)
{
    std::map<std::string, int> named;
    for (const int id : ids) {
        const std::string name = page.BoxName(id);
        EXPECT_FALSE(name.empty()) << "box " << id;
        const auto [at, fresh] = named.emplace(name, id);
        EXPECT_TRUE(fresh) << "boxes " << at->second << " and " << id << " are both \"" << name << "\"";
    }
}

} // namespace box_keys
