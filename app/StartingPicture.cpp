/*
 * Settles which picture the program begins with, and hands a failed load back as an empty picture
 * with its message, so that the caller does the reporting.
 */
#include "StartingPicture.h"

#include "BuiltInPicture.h"
#include "Messages.h"
#include "PictureFile.h"

namespace app {

StartingPicture openStartingPicture(const std::optional<std::filesystem::path> &file)
{
    if (!file)
        return StartingPicture{builtInPicture(), SourceBox::AsDefined, {}};
    LoadedPicture loaded = loadPictureFile(*file);
    if (!loaded.picture)
        return StartingPicture{std::nullopt, SourceBox::FitsPicture,
                               cannotOpenPictureMessage(pictureName(*file), loaded.reason)};
    return StartingPicture{std::move(loaded.picture), SourceBox::FitsPicture, {}};
}

} // namespace app
