/*
 * Owns the process's QApplication and, while building it, sets the widget style and installs the
 * accessibility factories.
 */
#include "FormsApplication.h"

#include "FormAccessibility.h"
#include "PictureBoxAccessibility.h"

#include <QApplication>
#include <QStyleFactory>

namespace platform {

FormsApplication::FormsApplication(int &argc, char **argv)
    : m_application(std::make_unique<QApplication>(argc, argv))
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    presentPictureBoxesAsPictures();
    presentFormsAccessibly();
}

// Defined here because unique_ptr needs the complete QApplication type to delete it.
FormsApplication::~FormsApplication() = default;

int FormsApplication::exec()
{
    return QApplication::exec();
}

} // namespace platform
