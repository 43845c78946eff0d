#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace app {

// A render without a window: the window built as at start-up (not shown),
// the angle set, "Ren" clicked, and the view's pixels (the whole square,
// without the buttons) written to a file.
struct BatchRender
{
    std::int64_t angle = 0;
    QString output;
    // None for the built-in picture.
    std::optional<std::filesystem::path> picture;
};

// Runs it; returns the exit status: 0, or 2 after one line on stderr, with
// nothing written.
int runBatchRender(const BatchRender &batch);

} // namespace app
