#pragma once
// Program-wide accelerators: watches every key press of the application, in
// whatever window has the focus (modal dialogs included, so they work before
// the main window shows), and turns the keys of its table into commands.
// A key that is an accelerator goes nowhere else.
#include <QObject>
#include <functional>
#include <vector>

class QKeyEvent;

class CAcceleratorFilter : public QObject {
public:
    // One entry: a character typed with Alt held, and its command.
    struct Accelerator {
        char character;
        int command;
    };
    using CommandHandler = std::function<void(int command)>;

    CAcceleratorFilter(std::vector<Accelerator> table, CommandHandler handler);
    ~CAcceleratorFilter() override;

    // Accelerator table 196: Alt+D and Alt+d switch the configuration's
    // full device lists.
    static std::vector<Accelerator> ExtendedModeTable();

    // Starts and stops watching the application's keys.
    void Install();
    void Remove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The command of this key, or 0.
    int CommandOf(const QKeyEvent& key) const;

    std::vector<Accelerator> m_table;
    CommandHandler m_handler;
    bool m_installed = false;
};
