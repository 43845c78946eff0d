#include "E2eFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `kelvane-bitmap --angle 30` opens the window turned to 30, as 15 clicks
// of "L" in a window of our own turn it.
class StartAngleE2eTest : public e2e::E2eTest
{
protected:
    QStringList arguments() override { return {QStringLiteral("--angle"), QStringLiteral("30")}; }
};

TEST_F(StartAngleE2eTest, TheWindowOpensWithTheOutlineAtTheAngle)
{
    clickSequence(std::string(15, 'L'));
    const QImage shot = x.screenshotWhen([&](const QImage &s) { return sameOutsideButtons(viewFrom(s), view()); });
    EXPECT_EQ(differencesOutsideButtons(viewFrom(shot), view()).size(), 0u)
        << testsupport::describeDifferences(viewFrom(shot), view());

    // A render clicked next draws at 30 too.
    clickRender();
    const e2e::Raster rendered = clickAndWait(e2e::RenderButtonCentre, viewFrom(shot));
    EXPECT_EQ(differencesOutsideButtons(rendered, view()).size(), 0u)
        << testsupport::describeDifferences(rendered, view());
}

} // namespace
