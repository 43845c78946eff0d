/*
 * Builds the About box's title and text anew on each call, translated and with the program's name
 * and versions filled in.
 */
#include "AboutText.h"

#include "messages/ProgramName.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace window {

namespace {

// The translation context of the About box.
struct AboutTexts
{
    Q_DECLARE_TR_FUNCTIONS(AboutText)
};

} // namespace

QString aboutTitle()
{
    return AboutTexts::tr("About %1").arg(QString::fromUtf8(messages::ProgramName));
}

QString aboutText()
{
    // One arg() call takes all three values, so a percent sign in one of them is not taken for a
    // later place. qVersion() gives the Qt loaded at run time, not the one compiled against.
    return AboutTexts::tr(
               "<h3>%1 %2</h3>"
               "<p>%1 turns a picture by an angle you set. \"L\" and \"R\" preview the turned picture's outline "
               "in steps of 2 degrees, and \"Ren\" draws the picture itself, turned, pixel by pixel.</p>"
               "<p>Licence: MIT.</p>"
               "<p>The built-in photograph is \"chelsea.png\" (a cat) from scikit-image's sample data, "
               "CC0 by the photographer (Stefan van der Walt).</p>"
               "<p>Qt %3</p>")
        .arg(QString::fromUtf8(messages::ProgramName), QStringLiteral(KELVANE_VERSION), QString::fromLatin1(qVersion()));
}

} // namespace window
