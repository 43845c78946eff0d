#include "Form1Fixture.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

void Form1Fixture::SetUp()
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form().widget()));
}

void Form1Fixture::click(const platform::CommandButton &button)
{
    QTest::mouseClick(button.widget(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

void Form1Fixture::clickSequence(const std::string &sequence)
{
    for (const char letter : sequence) {
        switch (letter) {
        case 'L': clickL(); break;
        case 'R': clickR(); break;
        case 'N': clickRen(); break;
        default: FAIL() << "unknown click '" << letter << "'";
        }
    }
}

} // namespace testsupport
