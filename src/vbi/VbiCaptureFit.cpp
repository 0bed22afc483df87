/*
 * Measures the widest text each box can be given and sets that as its minimum width, so the layout
 * holds still while the contents change. Each fitting function composes its candidate texts from
 * the widest digit or name in the widget's own font, takes the longest with WidestOf and adds the
 * space the widget itself needs. The widths hold for the font set at the time of the call, so a
 * later font change needs another call.
 */
#include "vbi/VbiCaptureFit.h"

#include "res/CniTables.h"
#include "vbi/VbiCodes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace {

// The widest of the given characters in these metrics.
QChar Widest(const QFontMetrics& metrics, const QString& characters)
{
    // The string has to hold at least one character; among equally wide ones the first is kept.
    QChar widest = characters.front();
    for (const QChar c : characters)
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest))
            widest = c;
    return widest;
}

int WidestOf(const QFontMetrics& metrics, const QStringList& texts)
{
    int width = 0;
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    return width;
}

} // namespace

int LineEditWidthFor(const QLineEdit* box, int textWidth)
{
    // The frame, the edit's own two-pixel margin each side and the cursor.
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins text = box->textMargins();
    const QMargins contents = box->contentsMargins();
    // With a frame of 2 and no margins set, 100 pixels of text need 100 + 4 + 4 + 1 = 109.
    return textWidth + 2 * frame + 2 * 2 + 1 + text.left() + text.right() + contents.left() + contents.right();
}

void FitToLabels(QLineEdit* box)
{
    const QFontMetrics metrics(box->font());
    const QString d(2, Widest(metrics, "0123456789"));
    const QString h = QString(Widest(metrics, "0123456789ABCDEF"));
    QStringList months;
    // Month 0 stands for the invalid months, whose name "00" can be shown too.
    for (int month = 0; month <= 12; ++month)
        months << GetMonthName(month);
    // Compared by pixel width, not by spelling.
    const QString month = *std::max_element(months.begin(), months.end(), [&](const QString& a, const QString& b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    });
    const QString time = month + ' ' + d + ' ' + d + ':' + d;
    const int width = WidestOf(metrics, {"Country=0x" + h + h + ", Network ID=0x" + h + h,
                                         time + "  CNI=0x" + h + h + h + h + "  PTY=0x" + h + h});
    box->setMinimumWidth(LineEditWidthFor(box, width));
}

void FitToNetworks(QLineEdit* box)
{
    QStringList names{"Unknown"};
    for (const char* name : g_cniNetworkNames)
        names << QString::fromUtf8(name);
    for (const CVpsCniRange& range : g_vpsCniRanges)
        for (int i = 0; i < range.nameCount; ++i)
            if (range.names[i] != nullptr)
                names << QString::fromUtf8(range.names[i]);
    box->setMinimumWidth(LineEditWidthFor(box, WidestOf(QFontMetrics(box->font()), names)));
}

void FitToSweepSettings(QLabel* label)
{
    const QFontMetrics metrics(label->font());
    const QString d(Widest(metrics, "0123456789"));
    int width = 0;
    for (const char* offset : {"VBI Offset: ", "VDP Offset: "})
        width = std::max(width, WidestOf(metrics, {"Slice Level: " + d + d, offset + d + d + d}));
    // Frame and margin both lie on each side of the text, hence twice.
    label->setMinimumWidth(width + 2 * label->frameWidth() + label->margin() * 2);
}
