/*
 * Takes the first picture from one of three sources: the built-in one, standard input or a named
 * file. Standard input is first turned into a path, so both it and a file go through the same
 * decoding, and each failure ends in refused().
 */
#include "StartingPicture.h"

#include "BuiltInPicture.h"
#include "formats/DecodedPicture.h"
#include "decoder/DecoderProcess.h"
#include "messages/Messages.h"
#include "pictures/PathNames.h"
#include "pictures/StandardInput.h"

namespace window {

namespace {

StartingPicture refused(const std::filesystem::path &file, const messages::Failure &failure)
{
    return StartingPicture{std::nullopt, SourceBox::FitsPicture,
                           messages::cannotOpenPictureMessage(pictures::pictureName(file), failure), failure};
}

} // namespace

StartingPicture openStartingPicture(const std::optional<std::filesystem::path> &file)
{
    if (!file)
        return StartingPicture{builtInPicture(), SourceBox::AsDefined, {}, {}};
    std::filesystem::path path = *file;
    if (pictures::isStandardInput(*file)) {
        const pictures::StandardInputFile input = pictures::standardInputFile();
        // The message names the input as the user gave it, not the path that stands for it.
        if (!input.path)
            return refused(*file, input.failure);
        path = *input.path;
    }
    formats::DecodedPicture loaded = decoder::decodeInChild(path);
    if (!loaded.picture)
        return refused(*file, loaded.failure);
    return StartingPicture{std::move(loaded.picture), SourceBox::FitsPicture, {}, {}};
}

} // namespace window
