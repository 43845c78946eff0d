// Every kind of failure in the terminal's words and in a dialog's, both
// made from the kind and its fields: the line the terminal shows, and the
// plain words the dialog gives for opening (or pasting) and for saving.
#include "FailurePrinting.h"

#include "messages/Failure.h"
#include "messages/FailureReason.h"
#include "messages/Messages.h"
#include "window/FailureText.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ostream>
#include <string>

namespace {

using messages::Access;
using messages::Failure;
using messages::FailureKind;
using messages::SizeLimit;

// Opening a picture, or saving one.
enum class Doing { Opening, Saving };

// One row of the table: a made-up failure and the two texts expected of it. Rows are filled by
// position, so the order of these fields is the order in the lists below.
struct WordsCase
{
    // Also becomes the end of the test's name, so it must be unique within its instantiation and
    // hold letters, digits and underscores alone. "PermissionDenied" can stand in both lists
    // because the prefixes Opening and Saving keep them apart.
    const char *name;
    // Chooses which pair of functions the row goes through. The same failure can be worded
    // differently for each, as the rows at the end of the Saving list show.
    Doing doing;
    // The row's whole input: no file is opened or written, so a failure that is hard to bring
    // about, such as a crashed decoder, costs no more to test than a missing file.
    Failure failure;
    // The terminal's line, and the dialog's informative text.
    QString line;
    // Holds the explanation without the heading, which depends on the action alone and is checked
    // in the test body. In an opening row the same words are expected for pasting.
    QString dialog;

    // googletest finds this through the argument's type and prints the row's name in its reports.
    // Without it the row would be shown as a dump of its bytes.
    friend void PrintTo(const WordsCase &value, std::ostream *out) { *out << value.name; }
};

// Both instantiations below run the one test body of this fixture, so a new kind of failure needs
// a new row and no new test.
class FailureWordsTest : public ::testing::TestWithParam<WordsCase>
{
protected:
    // The terminal lines expected below start with this name, so it has to be set before the first
    // row runs. googletest calls this once for each instantiation, and the setter is static, so no
    // application object is needed.
    static void SetUpTestSuite() { QCoreApplication::setApplicationName(QStringLiteral("kelvane-bitmap")); }
};

// Sends one failure through the terminal's wording and the dialog's and compares both with the
// row. The checks are EXPECTs, so a wrong terminal line does not hide a wrong dialog.
TEST_P(FailureWordsTest, OnTheTerminalAndInTheDialog)
{
    const WordsCase &c = GetParam();
    const bool opening = c.doing == Doing::Opening;
    // The file names here are the ones written into Open and Write below; changing one without the
    // other breaks the rows of that action.
    const QString line = opening ? messages::cannotOpenPictureMessage(QStringLiteral("cat.png"), c.failure)
                                 : messages::cannotWriteMessage(QStringLiteral("out.png"), c.failure);
    // Compared as std::string, so that a mismatch is printed as readable text.
    EXPECT_EQ(line.toStdString(), c.line.toStdString());
    // The dialog functions are given a whole path, unlike the terminal's, so that the next check
    // shows the folder being left out: "/pictures/cat.png" must appear as “cat.png”.
    const window::FailureText dialog = opening ? window::cannotOpenText(QStringLiteral("/pictures/cat.png"), c.failure)
                                               : window::cannotSaveText(QStringLiteral("/pictures/out.png"), c.failure);
    EXPECT_EQ(dialog.text.toStdString(), opening ? "Cannot open “cat.png”." : "Cannot save “out.png”.");
    EXPECT_EQ(dialog.informativeText.toStdString(), c.dialog.toStdString());
    // Pasting has no row of its own: it must give the same explanation as opening. Its heading is
    // not compared here, since there is no file name to put in it.
    if (opening) {
        EXPECT_EQ(window::cannotPasteText(c.failure).informativeText.toStdString(), c.dialog.toStdString());
    }
}

// For failures whose words need no field besides the kind, such as an empty file.
Failure kind(FailureKind kind)
{
    return Failure::of(kind);
}

// What the detail becomes depends on the kind. Damaged puts it in brackets on the terminal and
// leaves it out of the dialog, while Other uses it as the whole reason in both.
Failure detailed(FailureKind kind, const char *detail)
{
    return Failure::withDetail(kind, QString::fromUtf8(detail));
}

// Here the kind says what went wrong and the error number adds the cause: Unreadable with EIO
// gives "it cannot be read (input/output error)". In reading() and writing() the number itself
// picks the words.
Failure withError(FailureKind kind, int error)
{
    return Failure::withError(kind, error);
}

// The access matters as much as the number: ENOENT is "no such file" when reading, but "its folder
// does not exist" when writing.
Failure reading(int error)
{
    return Failure::systemError(error, Access::Reading);
}

// Differs from reading() in the access alone. EACCES gives the same terminal line for both, yet
// the dialog says "write there" in place of "read the file".
Failure writing(int error)
{
    return Failure::systemError(error, Access::Writing);
}

// The limit carries no unit; the kind supplies it. 512 with StandardInputTooLong reads "512 MB",
// and 5 with OutOfTime reads "5 s".
Failure limited(FailureKind kind, long long limit)
{
    Failure failure = Failure::of(kind);
    failure.limit = limit;
    return failure;
}

// Sets the size and no limit, which is enough for NotAnIcnsSquare. tooLarge() and iconTooLarge()
// start from it and add their limits.
Failure sized(FailureKind kind, long long width, long long height)
{
    Failure failure = Failure::of(kind);
    failure.width = width;
    failure.height = height;
    return failure;
}

// The size and the limit passed are set independently, and nothing here checks that they agree, so
// a row must choose them to match. In TooManyPixels, 10001 x 10000 is 100,010,000 pixels, over the
// area limit of 100,000,000 while both sides stay under 16384.
Failure tooLarge(long long width, long long height, SizeLimit passed, long long limit)
{
    Failure failure = sized(FailureKind::TooLarge, width, height);
    // Selects the clause that follows the size: Width gives "its width is larger than",
    // WidthAndHeight gives "its width and height are larger than", and Area counts pixels in
    // millions.
    failure.sizeLimit = passed;
    failure.limit = limit;
    return failure;
}

// The status is read by kind: for DecoderCrashed it is a signal number, so SIGSEGV becomes
// "segmentation fault"; for DecoderFailed it is an exit status, so 3 is shown as 3.
Failure ended(FailureKind kind, int status)
{
    Failure failure = Failure::of(kind);
    failure.status = status;
    return failure;
}

// The call's name and the error share the brackets on the terminal, as in "posix_spawn: resource
// temporarily unavailable". The dialog mentions neither.
Failure notStarted(const char *call, int error)
{
    Failure failure = Failure::withError(FailureKind::DecoderNotStarted, error);
    failure.call = QString::fromLatin1(call);
    return failure;
}

// The refused format travels in the detail. It is given in lower case, "gif", and expected as
// "GIF", so the row also covers the change of case.
Failure unwritable(const char *format)
{
    Failure failure = detailed(FailureKind::UnwritableFormat, format);
    // The list is expected in this order, joined by a comma and a space.
    failure.formats = QStringList{QStringLiteral("BMP"), QStringLiteral("PNG")};
    return failure;
}

// The format is again given in lower case and expected in capitals. The 300 x 20 row passes the
// limit on one side alone, which is enough for this failure.
Failure iconTooLarge(const char *format, long long width, long long height)
{
    Failure failure = sized(FailureKind::IconTooLarge, width, height);
    failure.detail = QString::fromLatin1(format);
    // One number serves for both sides and is shown as "256 x 256".
    failure.limit = 256;
    return failure;
}

// The terminal line up to the reason. The program's name must match the one set in SetUpTestSuite,
// and the file name the one used in the test body.
const QString Open = QStringLiteral("kelvane-bitmap: cannot open picture 'cat.png': ");
const QString Write = QStringLiteral("kelvane-bitmap: cannot write 'out.png': ");
// Shared by the kinds that blame the file's contents, from EndsEarly to MalformedAnswer. The
// terminal tells them apart; the dialog does not.
const QString DamagedWords = QStringLiteral("The file is damaged or incomplete.");
// A row fills in the width, then the height: arg(20000).arg(100) gives "20000 × 100". The sentence
// names both limits whichever was passed, so all TooLarge rows share it.
const QString TooLargeWords =
    QStringLiteral("The picture is %1 × %2 pixels; the largest that can be opened is 16384 on a side and 100 million pixels.");
// For a decoder that could not be started or shut in, where the file itself is not to blame.
const QString UnsafeWords = QStringLiteral("The picture could not be read safely on this computer.");
const QString TooMuchMemoryWords = QStringLiteral("The picture is too large to be opened.");
// Lacks the first letter of "An", because the terminal line needs a small "a" and the dialog a
// capital. The Saving row puts the letter in front and, for the dialog, a full stop behind.
const QString IcnsSquare =
    QStringLiteral("n ICNS picture is a square of 16, 32, 64, 128, 256, 512 or 1024 pixels a side, and this one is 100 x 50");

// Where a kind has no plainer words for the dialog, the terminal's reason is expected with a
// capital first letter and a full stop: "standard input is closed" becomes "Standard input is
// closed." The last row gives a reason with a line break, which the terminal's message keeps and
// the dialog must show as a backslash and an n.
INSTANTIATE_TEST_SUITE_P(
    Opening, FailureWordsTest,
    ::testing::Values(
        WordsCase{"NoSuchFile", Doing::Opening, reading(ENOENT), Open + "no such file", "There is no such file."},
        WordsCase{"PermissionDenied", Doing::Opening, reading(EACCES), Open + "permission denied",
                  "You are not allowed to read the file."},
        WordsCase{"OperationNotPermitted", Doing::Opening, reading(EPERM), Open + "permission denied",
                  "You are not allowed to read the file."},
        WordsCase{"PathThroughAFile", Doing::Opening, reading(ENOTDIR), Open + "a part of its path is not a folder",
                  "A part of its path is not a folder."},
        WordsCase{"TooManyLinks", Doing::Opening, reading(ELOOP), Open + "too many symbolic links",
                  "Too many symbolic links."},
        WordsCase{"ReadOnlyFileSystem", Doing::Opening, reading(EROFS), Open + "the file system is read-only",
                  "The file system is read-only."},
        WordsCase{"ASystemErrorInItsOwnWords", Doing::Opening, reading(EIO),
                  Open + "it cannot be read (input/output error)", "It cannot be read (input/output error)."},
        WordsCase{"Folder", Doing::Opening, kind(FailureKind::Folder), Open + "it is a folder", "It is a folder, not a file."},
        WordsCase{"Fifo", Doing::Opening, detailed(FailureKind::NotRegularFile, "a FIFO"),
                  Open + "not a regular file (a FIFO)", "It is not an ordinary file."},
        WordsCase{"NotRegularOfNoKnownKind", Doing::Opening, kind(FailureKind::NotRegularFile),
                  Open + "not a regular file", "It is not an ordinary file."},
        WordsCase{"EmptyFile", Doing::Opening, kind(FailureKind::EmptyFile), Open + "the file is empty",
                  "The file is empty."},
        WordsCase{"FileTooLarge", Doing::Opening, kind(FailureKind::FileTooLarge),
                  Open + "the file is larger than any picture the program opens",
                  "The file is too large to be a picture that can be opened."},
        WordsCase{"Unreadable", Doing::Opening, withError(FailureKind::Unreadable, EIO),
                  Open + "it cannot be read (input/output error)", "It cannot be read (input/output error)."},
        WordsCase{"NotHeld", Doing::Opening, withError(FailureKind::NotHeld, ENOMEM),
                  Open + "it cannot be held (cannot allocate memory)", "It cannot be held (cannot allocate memory)."},
        WordsCase{"StandardInputClosed", Doing::Opening, kind(FailureKind::StandardInputClosed),
                  Open + "standard input is closed", "Standard input is closed."},
        WordsCase{"StandardInputIsTerminal", Doing::Opening, kind(FailureKind::StandardInputIsTerminal),
                  Open + "standard input is a terminal, not a picture", "Standard input is a terminal, not a picture."},
        WordsCase{"StandardInputNotRead", Doing::Opening, withError(FailureKind::StandardInputNotRead, EIO),
                  Open + "standard input cannot be read (input/output error)",
                  "Standard input cannot be read (input/output error)."},
        WordsCase{"StandardInputNotKept", Doing::Opening, withError(FailureKind::StandardInputNotKept, ENOSPC),
                  Open + "standard input cannot be kept (no space left on device)",
                  "Standard input cannot be kept (no space left on device)."},
        WordsCase{"StandardInputTooLong", Doing::Opening, limited(FailureKind::StandardInputTooLong, 512),
                  Open + "standard input holds more than 512 MB", "Standard input holds more than 512 MB."},
        WordsCase{"ClipboardEmpty", Doing::Opening, kind(FailureKind::ClipboardEmpty),
                  Open + "the clipboard holds no picture", "The clipboard holds no picture."},
        WordsCase{"NotAPicture", Doing::Opening, kind(FailureKind::NotAPicture), Open + "not a picture Qt can read",
                  "The file is not a picture."},
        WordsCase{"EndsEarly", Doing::Opening, kind(FailureKind::EndsEarly),
                  Open + "the file ends before the picture does", DamagedWords},
        WordsCase{"NoImage", Doing::Opening, kind(FailureKind::NoImage), Open + "the picture holds no image", DamagedWords},
        WordsCase{"EmptyPicture", Doing::Opening, kind(FailureKind::EmptyPicture), Open + "the picture is empty",
                  DamagedWords},
        WordsCase{"Damaged", Doing::Opening, detailed(FailureKind::Damaged, "part of it is missing"),
                  Open + "the picture is damaged (part of it is missing)", DamagedWords},
        WordsCase{"TooWide", Doing::Opening, tooLarge(20000, 100, SizeLimit::Width, 16384),
                  Open + "the picture is 20000 x 100 pixels; its width is larger than 16384", TooLargeWords.arg(20000).arg(100)},
        WordsCase{"TooTall", Doing::Opening, tooLarge(100, 16385, SizeLimit::Height, 16384),
                  Open + "the picture is 100 x 16385 pixels; its height is larger than 16384", TooLargeWords.arg(100).arg(16385)},
        WordsCase{"TooWideAndTall", Doing::Opening, tooLarge(20000, 30000, SizeLimit::WidthAndHeight, 16384),
                  Open + "the picture is 20000 x 30000 pixels; its width and height are larger than 16384",
                  TooLargeWords.arg(20000).arg(30000)},
        WordsCase{"TooManyPixels", Doing::Opening, tooLarge(10001, 10000, SizeLimit::Area, 100000000),
                  Open + "the picture is 10001 x 10000 pixels; it has more than 100 million pixels",
                  TooLargeWords.arg(10001).arg(10000)},
        WordsCase{"OverMemoryBudget", Doing::Opening, kind(FailureKind::OverMemoryBudget),
                  Open + "the picture needs more memory than its size allows", TooMuchMemoryWords},
        WordsCase{"OutOfMemory", Doing::Opening, kind(FailureKind::OutOfMemory),
                  Open + "the picture needs more memory than there is", TooMuchMemoryWords},
        WordsCase{"DecoderNotStarted", Doing::Opening, notStarted("posix_spawn", EAGAIN),
                  Open + "its decoder could not be started (posix_spawn: resource temporarily unavailable)", UnsafeWords},
        WordsCase{"DecoderNotShutIn", Doing::Opening,
                  detailed(FailureKind::DecoderNotShutIn, "the capabilities: operation not permitted"),
                  Open + "its decoder could not be shut in (the capabilities: operation not permitted)", UnsafeWords},
        WordsCase{"OutOfTime", Doing::Opening, limited(FailureKind::OutOfTime, 5),
                  Open + "the picture could not be decoded within 5 s", "The picture took too long to read."},
        WordsCase{"DecoderCrashed", Doing::Opening, ended(FailureKind::DecoderCrashed, SIGSEGV),
                  Open + "the picture is damaged (its decoder crashed: segmentation fault)", DamagedWords},
        WordsCase{"DecoderFailed", Doing::Opening, ended(FailureKind::DecoderFailed, 3),
                  Open + "the picture is damaged (its decoder ended with status 3)", DamagedWords},
        WordsCase{"MalformedAnswer", Doing::Opening, kind(FailureKind::MalformedAnswer),
                  Open + "its decoder gave a malformed answer", DamagedWords},
        WordsCase{"InItsOwnWords", Doing::Opening, detailed(FailureKind::Other, "the probe looked inside"),
                  Open + "the probe looked inside", "The probe looked inside."},
        WordsCase{"InItsOwnWordsWithControlCharacters", Doing::Opening, detailed(FailureKind::Other, "a\nb"),
                  Open + "a\nb", "A\\nb."}),
    [](const ::testing::TestParamInfo<WordsCase> &info) { return std::string(info.param.name); });

// A default Failure leaves the terminal line ending after its prefix, while the dialog still says
// that the reason is not known. The closing rows pair a failure with the other action, so two of
// them are Opening rows despite the prefix. Most fall back on the terminal's words there, but
// TooLarge keeps its own dialog sentence even when saving.
INSTANTIATE_TEST_SUITE_P(
    Saving, FailureWordsTest,
    ::testing::Values(
        WordsCase{"PermissionDenied", Doing::Saving, writing(EACCES), Write + "permission denied",
                  "You are not allowed to write there."},
        WordsCase{"FolderMissing", Doing::Saving, writing(ENOENT), Write + "its folder does not exist",
                  "Its folder does not exist."},
        WordsCase{"PathThroughAFile", Doing::Saving, writing(ENOTDIR), Write + "a part of its path is not a folder",
                  "A part of its path is not a folder."},
        WordsCase{"NoSpace", Doing::Saving, writing(ENOSPC), Write + "no space left on the device",
                  "No space left on the device."},
        WordsCase{"NoReader", Doing::Saving, writing(ENXIO), Write + "no process is reading from the FIFO",
                  "No process is reading from the FIFO."},
        WordsCase{"ASystemErrorInItsOwnWords", Doing::Saving, writing(EISDIR), Write + "is a directory",
                  "Is a directory."},
        WordsCase{"Folder", Doing::Saving, kind(FailureKind::Folder), Write + "it is a folder", "It is a folder."},
        WordsCase{"Socket", Doing::Saving, detailed(FailureKind::NotRegularFile, "a socket"),
                  Write + "not a regular file (a socket)", "It is not an ordinary file."},
        WordsCase{"UnwritableFormat", Doing::Saving, unwritable("gif"),
                  Write + "GIF pictures cannot be written; these formats can: BMP, PNG",
                  "GIF pictures cannot be written; these formats can: BMP, PNG."},
        WordsCase{"IconTooLarge", Doing::Saving, iconTooLarge("ico", 300, 20),
                  Write + "an ICO picture holds at most 256 x 256 pixels, and this one is 300 x 20",
                  "An ICO picture holds at most 256 x 256 pixels, and this one is 300 x 20."},
        WordsCase{"NotAnIcnsSquare", Doing::Saving, sized(FailureKind::NotAnIcnsSquare, 100, 50), Write + "a" + IcnsSquare,
                  "A" + IcnsSquare + "."},
        WordsCase{"StandardOutputClosed", Doing::Saving, kind(FailureKind::StandardOutputClosed),
                  Write + "standard output is closed", "Standard output is closed."},
        WordsCase{"StandardOutputIsTerminal", Doing::Saving, kind(FailureKind::StandardOutputIsTerminal),
                  Write + "standard output is a terminal, not a file or a pipe",
                  "Standard output is a terminal, not a file or a pipe."},
        WordsCase{"SymbolicLink", Doing::Saving, kind(FailureKind::SymbolicLink),
                  Write + "it is a symbolic link (name the file it leads to)",
                  "It is a symbolic link (name the file it leads to)."},
        WordsCase{"FolderNotWritable", Doing::Saving, kind(FailureKind::FolderNotWritable),
                  Write + "its folder cannot be written to", "You are not allowed to write in its folder."},
        WordsCase{"ChangedWhileWritten", Doing::Saving, kind(FailureKind::ChangedWhileWritten),
                  Write + "it changed while it was written", "It changed while it was written."},
        WordsCase{"BeingRendered", Doing::Saving, kind(FailureKind::BeingRendered),
                  Write + "it is the picture being rendered, which is never replaced",
                  "It is the picture being rendered, which is never replaced."},
        WordsCase{"AlreadyThere", Doing::Saving, kind(FailureKind::AlreadyThere), Write + "it is already there",
                  "It is already there."},
        WordsCase{"InAWritersWords", Doing::Saving, detailed(FailureKind::Other, "unable to write image data"),
                  Write + "unable to write image data", "Unable to write image data."},
        WordsCase{"WithoutWords", Doing::Saving, Failure(), Write, "The reason is not known."},
        // The dialog's words are the kind's: those for opening are not
        // given for a failed save, nor those for saving for a failed open.
        WordsCase{"NoSuchFileWhenSaving", Doing::Saving, reading(ENOENT), Write + "no such file", "No such file."},
        WordsCase{"FolderMissingWhenOpening", Doing::Opening, writing(ENOENT), Open + "its folder does not exist",
                  "Its folder does not exist."},
        WordsCase{"NotAPictureWhenSaving", Doing::Saving, kind(FailureKind::NotAPicture),
                  Write + "not a picture Qt can read", "Not a picture Qt can read."},
        WordsCase{"FolderNotWritableWhenOpening", Doing::Opening, kind(FailureKind::FolderNotWritable),
                  Open + "its folder cannot be written to", "Its folder cannot be written to."},
        WordsCase{"TooLargeWhenSaving", Doing::Saving, tooLarge(20000, 100, SizeLimit::Width, 16384),
                  Write + "the picture is 20000 x 100 pixels; its width is larger than 16384",
                  TooLargeWords.arg(20000).arg(100)}),
    [](const ::testing::TestParamInfo<WordsCase> &info) { return std::string(info.param.name); });

} // namespace
