/*
 * Wraps Qt's save dialog: a pattern goes into the filter list, a plain name into the starting
 * selection, and the chosen path is returned as UTF-8.
 */
#include "common/FileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

std::optional<std::string> ChooseSaveFile(const std::string& initialName, const std::string& defaultExtension)
{
    const QString initial = QString::fromStdString(initialName);
    const bool isPattern = initial.contains('*') || initial.contains('?');
    QString filter = isPattern ? initial + ";;" : QString();
    filter += QStringLiteral("All files (*)");
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                        isPattern ? QString() : initial, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    QString path = chosen;
    // suffix() is what follows the last dot: with TXT as the default, "list" becomes "list.TXT"
    // but "list.v2" stays.
    if (QFileInfo(path).suffix().isEmpty() && !defaultExtension.empty())
        path += '.' + QString::fromStdString(defaultExtension);
    return path.toStdString();
}
