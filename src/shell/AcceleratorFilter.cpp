/*
 * Turns Alt plus a letter into a command, wherever the focus is. Install hooks the object into the
 * application, whose events then pass through eventFilter; CommandOf looks each key up in the
 * table, and a match goes to the handler and no further. Events that match nothing take the normal
 * Qt path.
 */
#include "shell/AcceleratorFilter.h"

#include "res/ShellIds.h"

#include <QCoreApplication>
#include <QKeyEvent>

CAcceleratorFilter::CAcceleratorFilter(std::vector<Accelerator> table, CommandHandler handler)
    : m_table(std::move(table)), m_handler(std::move(handler))
{
}

CAcceleratorFilter::~CAcceleratorFilter()
{
    Remove();
}

std::vector<CAcceleratorFilter::Accelerator> CAcceleratorFilter::ExtendedModeTable()
{
    return {{'D', ID_EXTENDED_MODE_UPPER}, {'d', ID_EXTENDED_MODE_LOWER}};
}

void CAcceleratorFilter::Install()
{
    if (!m_installed && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_installed = true;
    }
}

void CAcceleratorFilter::Remove()
{
    // The application object may already be gone when the destructor gets here; the flag is
    // cleared either way.
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

int CAcceleratorFilter::CommandOf(const QKeyEvent& key) const
{
    // Shift only selects the letter's case, so it is masked out: Alt+Shift+D passes, Ctrl+Alt+D
    // does not.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::AltModifier || key.key() < Qt::Key_A || key.key() > Qt::Key_Z)
        return 0;
    // The character typed: from the key's text where the platform gives one,
    // else from the key and the Shift state.
    char typed = static_cast<char>('a' + (key.key() - Qt::Key_A));
    // Without text, Alt+Shift+D gives 'a' + 3 = 'd', then 'D', which the table tells apart from
    // 'd'.
    const QString text = key.text();
    if (text.size() == 1 && text[0].isLetter())
        typed = static_cast<char>(text[0].toLatin1());
    else if (key.modifiers() & Qt::ShiftModifier)
        typed = static_cast<char>(typed - 'a' + 'A');
    for (const Accelerator& accelerator : m_table)
        if (accelerator.character == typed)
            return accelerator.command;
    return 0;
}

bool CAcceleratorFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const int command = CommandOf(*static_cast<QKeyEvent*>(event));
    if (command == 0)
        return QObject::eventFilter(watched, event);
    // Claimed before any mnemonic or shortcut can take the key; the command
    // runs once, on the key press itself.
    event->accept();
    if (type == QEvent::KeyPress)
        m_handler(command);
    return true;
}
