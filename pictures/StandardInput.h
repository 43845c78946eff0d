#pragma once

#include "messages/Failure.h"

#include <filesystem>
#include <optional>

namespace pictures {

// The picture name "-" stands for standard input.
bool isStandardInput(const std::filesystem::path &picture);

// Standard input's bytes, read to the end and kept in an anonymous file of
// this process, or why they could not be: a path that names that file, to
// open like any picture file. The file lives until the process ends.
struct StandardInputFile
{
    std::optional<std::filesystem::path> path;
    // Why there is none.
    messages::Failure failure;
};

// Reads standard input once; later calls give the same file. A terminal is
// refused (nothing would end the input), and so is input longer than the
// largest picture file the program takes.
StandardInputFile standardInputFile();

} // namespace pictures
