#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QFileDialog;

namespace testsupport {

// Answers the next file dialogs, one after another, with `paths`, each typed
// into the dialog's file name box as a user would: a timer looks for the
// dialog from the event loop that the dialog's own keeps running. An empty
// path cancels its dialog. After ten seconds without a dialog it gives up
// and closes whatever modal window is up, so that a dialog that never comes
// or never goes cannot hang the test. Both timers go with the helper. It
// records what each dialog offered before its answer, and runs
// `beforeAnswer`, if given, on each dialog just before the path is typed
// (to make a choice of the dialog's own, say).
class FileDialogAnswer
{
public:
    using BeforeAnswer = std::function<void(QFileDialog &dialog)>;

    explicit FileDialogAnswer(QString path, BeforeAnswer beforeAnswer = {})
        : FileDialogAnswer(QStringList{std::move(path)}, std::move(beforeAnswer))
    {
    }
    explicit FileDialogAnswer(QStringList paths, BeforeAnswer beforeAnswer = {});

    // Whether every dialog came and was answered.
    bool answered() const { return m_offers.size() == std::size_t(m_paths.size()); }

    // What a dialog offered: the name it proposed, its folder and its name
    // filters.
    struct Offer
    {
        QString proposedName;
        QString folder;
        QStringList nameFilters;
    };
    const std::vector<Offer> &offers() const { return m_offers; }
    const Offer &offer() const { return m_offers.front(); }

private:
    void answerIfUp();

    QStringList m_paths;
    BeforeAnswer m_beforeAnswer;
    std::vector<Offer> m_offers;
    QTimer m_poll;
    QTimer m_giveUp;
};

} // namespace testsupport
