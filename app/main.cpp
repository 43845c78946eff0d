#include "BuiltInPicture.h"
#include "Form1.h"
#include "platform/FormsApplication.h"

int main(int argc, char **argv)
{
    platform::FormsApplication application(argc, argv);
    app::Form1 window(app::builtInPicture());
    window.show();
    return application.exec();
}
