#include "support/WindowTitles.h"
#include "decoder/DecoderChild.h"
#include "platform/FormsApplication.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtGlobal>

// The window tests' entry point: one application object on Qt's offscreen
// platform (unless the environment names another) for every test. Started
// again as the decoder process when a test opens a picture file.
int main(int argc, char **argv)
{
    if (const auto status = decoder::runDecoderIfAsked(argc, argv))
        return *status;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings the window keeps (the file dialogs' folder) go to a folder of
    // the run's own, never the user's.
    const QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    ::testing::InitGoogleTest(&argc, argv);
    platform::FormsApplication application(argc, argv);
    // As the program names itself, which its messages begin with.
    QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap"));
    QGuiApplication::setApplicationDisplayName(testsupport::programTitle());
    return RUN_ALL_TESTS();
}
