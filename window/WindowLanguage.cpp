#include "WindowLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace window {

namespace {

// Installs the translation of `file` into `language` found in `folder`
// (FILE_de_DE.qm, else FILE_de.qm, ...), if there is one.
bool install(const QString &file, const QLocale &language, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(language, file, QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

void installWindowTranslations(const QLocale &locale)
{
    for (const QString &name : locale.uiLanguages()) {
        const QLocale language(name);
        if (language.language() == QLocale::English)
            return;
        // Built in by window/CMakeLists.txt.
        if (install(QStringLiteral("kelvane-bitmap"), language, QStringLiteral(":/translations"))) {
            install(QStringLiteral("qtbase"), language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            return;
        }
    }
}

void removeWindowTranslations()
{
    // Each is the application's child (install()), and only they are.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace window
