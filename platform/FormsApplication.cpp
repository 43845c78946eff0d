#include "FormsApplication.h"

#include <QApplication>
#include <QStyleFactory>

namespace platform {

FormsApplication::FormsApplication(int &argc, char **argv)
    : m_application(std::make_unique<QApplication>(argc, argv))
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

FormsApplication::~FormsApplication() = default;

int FormsApplication::exec()
{
    return QApplication::exec();
}

} // namespace platform
