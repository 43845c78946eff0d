#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace platform {

// A command whose key may be held down, and what a number of its presses
// do at once.
struct HeldKeyCommand
{
    QList<QKeySequence> keys;
    std::function<void(int presses)> runPresses;
};

// Merges the auto-repeated presses of a held key that wait to be handled:
// while a slow command runs, the presses the key repeated meanwhile are
// handled together, by one run of the command for all of them, so that
// letting the key go stops it within one run. Only auto-repeated presses
// are merged (QKeyEvent::isAutoRepeat()): a separate press, and the first
// press of a held key, run the command as usual, in order. Presses waiting
// are handled before any other key or mouse press in `window`.
class HeldKeyPresses final : public QObject
{
public:
    HeldKeyPresses(QWidget &window, std::vector<HeldKeyCommand> commands, QObject *parent);
    ~HeldKeyPresses() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const HeldKeyCommand *commandOf(const QKeyEvent &event) const;
    bool inWindow(QObject *watched) const;
    // Runs the command for the presses merged so far.
    void handleWaitingPresses();

    QWidget &m_window;
    std::vector<HeldKeyCommand> m_commands;
    const HeldKeyCommand *m_waiting = nullptr;
    int m_waitingPresses = 0;
};

} // namespace platform
