// The built program against hostile inputs and outputs, as a table of
// classes: files cut off in every format Qt reads here, headers that lie,
// a decompression bomb, a slow progressive JPEG, FIFOs, devices, sockets,
// folders that cannot be searched, outputs that are not regular files and
// formats that cannot be written. Each row states the exit status, the one
// line on stderr, and bounds on the processor time and memory the run may
// take (measured with wait4(), the decoder process included: processor
// time, not time on the clock, so that the bounds hold on a loaded
// machine; a run that hangs is ended after a minute and fails); every file
// in the row's folder is unchanged afterwards unless the row writes its
// output.
#include "HostileFiles.h"
#include "ProgramRun.h"
#include "SocketFile.h"
#include "OtherFormatFiles.h"
#include "TiffFiles.h"
#include "pictures/LibpngFiles.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/loop.h>
#include <linux/major.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and slower code.
constexpr long long MemoryScale = 3;
constexpr int TimeScale = 3;
#else
constexpr long long MemoryScale = 1;
constexpr int TimeScale = 1;
#endif

constexpr int Nobody = 65534;

// A folder for one row, and what was in it before the run.
class Folder
{
public:
    Folder() { QFile::setPermissions(m_folder.path(), QFileDevice::Permissions(0x7755)); }

    QString path(const QString &name) const { return m_folder.filePath(name); }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Name, kind and inode of everything below, and a regular file's size
    // and modification time. Writing into a FIFO or device changes only its
    // times; replacing it changes its kind or inode.
    std::map<QString, QString> snapshot() const
    {
        std::map<QString, QString> entries;
        QDirIterator it(m_folder.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next();
            struct stat status = {};
            lstat(QFile::encodeName(name).constData(), &status);
            QString entry = QStringLiteral("%1 %2").arg(status.st_mode, 0, 8).arg(status.st_ino);
            if (S_ISREG(status.st_mode))
                entry += QStringLiteral(" %1 %2.%3").arg(status.st_size).arg(status.st_mtim.tv_sec).arg(status.st_mtim.tv_nsec);
            entries[name] = entry;
        }
        return entries;
    }

private:
    QTemporaryDir m_folder;
};

// What a row runs, made in its folder.
struct RowSetup
{
    QStringList arguments;
    // The name the line reports, if any.
    QString name;
    hostile::ProgramOptions options;
    // The output the run writes, left out of the unchanged files and
    // checked by `check`.
    QString output;
    std::function<void(const hostile::ProgramRun &)> check;
    // Why the row cannot run here, if it cannot.
    QString skipped;
};

struct HostileCase
{
    std::string name;
    std::function<RowSetup(const Folder &)> make;
    int status;
    // The one line on stderr, as a regular expression; "NAME" stands for the
    // reported name with control characters escaped. Empty: nothing.
    QString line;
    // Bounds on the processor time and the peak resident size.
    std::chrono::seconds processorTime;
    long long megabytes;

    friend void PrintTo(const HostileCase &value, std::ostream *out) { *out << value.name; }
};

bool isRoot()
{
    return geteuid() == 0;
}

QString escaped(const QString &name)
{
    QString text = name;
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QChar(0x1b), QLatin1String("\\x1b"));
    return text;
}

// A render of the built-in picture to `output`.
RowSetup renderTo(const QString &output)
{
    return {{QStringLiteral("--output"), output}, output, {}, {}, {}, {}};
}

// A render of the picture at `picture` to out.png in `folder`.
RowSetup renderOf(const Folder &folder, const QString &picture)
{
    return {{QStringLiteral("--output"), folder.path("out.png"), picture}, picture, {}, {}, {}, {}};
}

// Read from its header: the test decodes no large picture of its own.
void isPng(const QByteArray &bytes, QSize size)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), size);
}

const QString CannotOpen = QStringLiteral("kelvane-bitmap: cannot open picture 'NAME': ");
const QString CannotWrite = QStringLiteral("kelvane-bitmap: cannot write 'NAME': ");
const QString Damaged = QStringLiteral("(the picture is damaged \\(.+\\)|the file ends before the picture does)");

// Files cut at several points, in every format Qt reads here.
std::vector<HostileCase> truncatedFiles()
{
    const QImage picture = hostile::noise(120, 100);
    struct Format
    {
        const char *format;
        QByteArray whole;
    };
    std::vector<Format> formats = {
        {"bmp", hostile::encoded(picture, "bmp")},
        {"png", hostile::encoded(picture, "png")},
        {"png_16_bit_rgb_with_transparent_colour", testpictures::pngOf({2, 16, true, false, 120, 100})},
        {"jpeg", hostile::encoded(picture, "jpeg")},
        {"progressive_jpeg", hostile::encoded(picture, "jpeg", true)},
        {"gif", hostile::gif(picture)},
        {"ico", hostile::encoded(picture, "ico")},
        {"cur", hostile::encoded(picture, "cur")},
        {"ppm", hostile::encoded(picture, "ppm")},
        {"pgm", hostile::encoded(picture, "pgm")},
        {"pbm", hostile::encoded(picture, "pbm")},
        {"xbm", hostile::encoded(picture, "xbm")},
        {"xpm", hostile::encoded(picture.convertToFormat(QImage::Format_Indexed8), "xpm")},
    };
    // Qt's further formats (qt6-image-formats-plugins), decoded in the same
    // sandbox, where they are installed.
    for (const char *extra : {"tiff", "webp"})
        if (QImageWriter::supportedImageFormats().contains(extra) && QImageReader::supportedImageFormats().contains(extra))
            formats.push_back({extra, hostile::encoded(picture, extra)});
    std::vector<HostileCase> cases;
    for (const auto &format : formats) {
        const QByteArray whole = format.whole;
        // The whole file opens: the cut, not the format, is refused.
        cases.push_back({std::string(format.format) + "_whole",
                         [whole](const Folder &folder) {
                             RowSetup setup = renderOf(folder, folder.write("whole", whole));
                             setup.output = folder.path("out.png");
                             return setup;
                         },
                         0, {}, 3s, 100});
        for (const int percent : {5, 50, 90, 99}) {
            const QByteArray cut = whole.left(whole.size() * percent / 100);
            cases.push_back({std::string(format.format) + "_cut_to_" + std::to_string(percent) + "_percent",
                             [cut](const Folder &folder) { return renderOf(folder, folder.write("cut", cut)); }, 2,
                             CannotOpen + Damaged, 3s, 100});
        }
    }
    return cases;
}

// Headers that claim more than they hold, bombs and slow files.
std::vector<HostileCase> lyingFiles()
{
    const auto file = [](const char *name, std::function<QByteArray()> bytes) {
        return [name, bytes](const Folder &folder) { return renderOf(folder, folder.write(name, bytes())); };
    };
    const QString tooLarge = QStringLiteral("the picture is %1 x %2 pixels; %3");
    const QString beyondBoth = QStringLiteral("its width and height are larger than 16384");
    return {
        {"gif_screen_larger_than_its_frame", file("screen.gif", [] { return hostile::gifWithScreen(20000, 20000); }), 2,
         CannotOpen + tooLarge.arg(20000).arg(20000).arg(beyondBoth), 2s, 100},
        {"ico_holding_a_huge_png",
         file("huge.ico", [] { return hostile::icoHolding(hostile::pngClaiming(16384, 16385)); }), 2,
         CannotOpen + tooLarge.arg(16384).arg(16385).arg(QStringLiteral("its height is larger than 16384")), 2s, 100},
        {"png_one_pixel_too_wide", file("wide.png", [] { return hostile::blackPng(16385, 1); }), 2,
         CannotOpen + tooLarge.arg(16385).arg(1).arg(QStringLiteral("its width is larger than 16384")), 2s, 100},
        {"png_one_pixel_too_tall", file("tall.png", [] { return hostile::blackPng(1, 16385); }), 2,
         CannotOpen + tooLarge.arg(1).arg(16385).arg(QStringLiteral("its height is larger than 16384")), 2s, 100},
        {"png_one_row_too_many_pixels", file("many.png", [] { return hostile::blackPng(10000, 10001); }), 2,
         CannotOpen + tooLarge.arg(10000).arg(10001).arg(QStringLiteral("it has more than 100 million pixels")), 2s, 100},
        {"jpeg_header_4096_square_in_14_kb",
         file("big.jpg", [] { return hostile::encoded(hostile::noise(4096, 4096), "jpeg").left(14000); }), 2,
         CannotOpen + Damaged, 5s, 200},
        {"png_bomb_20000_square", file("bomb.png", [] { return hostile::blackPng(20000, 20000); }), 2,
         CannotOpen + tooLarge.arg(20000).arg(20000).arg(beyondBoth), 2s, 100},
        // Qt's further formats (qt6-image-formats-plugins): refused by the
        // size they declare, or as no picture where they are not installed.
        {"tiff_declaring_20000_square", file("huge.tif", [] { return hostile::tiffClaiming(20000, 20000); }), 2,
         CannotOpen + (QImageReader::supportedImageFormats().contains("tiff") ? tooLarge.arg(20000).arg(20000).arg(beyondBoth)
                                                                            : QStringLiteral("not a picture Qt can read")),
         2s, 100},
        {"webp_declaring_20000_square", file("huge.webp", [] { return hostile::webpClaiming(20000, 20000); }), 2,
         CannotOpen + (QImageReader::supportedImageFormats().contains("webp") ? tooLarge.arg(20000).arg(20000).arg(beyondBoth)
                                                                            : QStringLiteral("not a picture Qt can read")),
         2s, 100},
        {"png_4096_square_16_bits_a_channel",
         [](const Folder &folder) {
             RowSetup setup = renderOf(folder, folder.write("deep.png", hostile::black16BitPng(4096)));
             setup.output = folder.path("out.png");
             return setup;
         },
         0, {}, 30s, 800},
        {"progressive_jpeg_with_its_last_scan_2000_times",
         file("slow.jpg",
              [] {
                  return hostile::withLastScanRepeated(
                      hostile::encoded(hostile::noise(512, 512).scaled(4096, 4096), "jpeg", true), 2000);
              }),
         2, CannotOpen + QStringLiteral("the picture could not be decoded within 5 s"), 12s, 250},
    };
}

// A Unix domain socket bound at `path`, and nobody listening: `path`.
QString socketAt(const QString &path)
{
    EXPECT_TRUE(hostile::makeSocketFile(path)) << path.toStdString();
    return path;
}

// A loop device attached to a file of the test's own, for as long as the
// value lives: whatever is written into the device lands in that file.
class LoopDevice
{
public:
    explicit LoopDevice(const QString &backing)
    {
        const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        const int number = control < 0 ? -1 : ioctl(control, LOOP_CTL_GET_FREE);
        if (control >= 0)
            close(control);
        const int file = open(QFile::encodeName(backing).constData(), O_RDWR | O_CLOEXEC);
        if (number >= 0 && file >= 0) {
            m_device = open(QStringLiteral("/dev/loop%1").arg(number).toLatin1().constData(), O_RDWR | O_CLOEXEC);
            if (m_device >= 0 && ioctl(m_device, LOOP_SET_FD, file) == 0)
                m_number = number;
        }
        if (m_number < 0)
            m_failure = QString::fromLocal8Bit(std::strerror(errno));
        if (file >= 0)
            close(file);
    }
    ~LoopDevice()
    {
        if (m_number >= 0)
            ioctl(m_device, LOOP_CLR_FD, 0);
        if (m_device >= 0)
            close(m_device);
    }
    LoopDevice(const LoopDevice &) = delete;
    LoopDevice &operator=(const LoopDevice &) = delete;

    // The device's number, makedev(LOOP_MAJOR, number()); -1 if none could
    // be attached, and failure() says why.
    int number() const { return m_number; }
    QString failure() const { return m_failure; }

private:
    int m_device = -1;
    int m_number = -1;
    QString m_failure;
};

// Inputs that are not regular files, or cannot be reached.
std::vector<HostileCase> specialInputs()
{
    std::vector<HostileCase> cases = {
        {"fifo",
         [](const Folder &folder) {
             const QString fifo = folder.path("fifo");
             mkfifo(QFile::encodeName(fifo).constData(), 0600);
             return renderOf(folder, fifo);
         },
         2, CannotOpen + QStringLiteral("not a regular file \\(a FIFO\\)"), 2s, 100},
        {"character_device",
         [](const Folder &folder) {
             QString device = QStringLiteral("/dev/zero");
             if (isRoot()) {
                 device = folder.path("zero");
                 mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 5));
             }
             return renderOf(folder, device);
         },
         2, CannotOpen + QStringLiteral("not a regular file \\(a character device\\)"), 2s, 100},
        {"socket", [](const Folder &folder) { return renderOf(folder, socketAt(folder.path("socket"))); }, 2,
         CannotOpen + QStringLiteral("not a regular file \\(a socket\\)"), 2s, 100},
        {"folder",
         [](const Folder &folder) {
             QDir().mkdir(folder.path("pictures"));
             return renderOf(folder, folder.path("pictures"));
         },
         2, CannotOpen + QStringLiteral("it is a folder"), 2s, 100},
        {"name_with_a_newline_and_an_escape",
         [](const Folder &folder) { return renderOf(folder, folder.path(QStringLiteral("a\nb\x1b[31m.png"))); }, 2,
         CannotOpen + QStringLiteral("no such file"), 2s, 100},
    };
    // As root every file is readable: these run as nobody.
    const auto asNobody = [](RowSetup setup) {
        if (isRoot())
            setup.options.userId = Nobody;
        return setup;
    };
    cases.push_back({"folder_that_cannot_be_searched",
                     [asNobody](const Folder &folder) {
                         QDir().mkdir(folder.path("closed"));
                         const QString picture =
                             folder.write("closed/a.bmp", hostile::encoded(hostile::noise(8, 8), "bmp"));
                         chmod(QFile::encodeName(folder.path("closed")).constData(), 0600);
                         RowSetup setup = asNobody(renderOf(folder, picture));
                         setup.arguments[1] = QStringLiteral("-");
                         return setup;
                     },
                     2, CannotOpen + QStringLiteral("permission denied"), 2s, 100});
    cases.push_back({"file_that_cannot_be_read",
                     [asNobody](const Folder &folder) {
                         const QString picture = folder.write("a.bmp", hostile::encoded(hostile::noise(8, 8), "bmp"));
                         chmod(QFile::encodeName(picture).constData(), 0);
                         RowSetup setup = asNobody(renderOf(folder, picture));
                         setup.arguments[1] = QStringLiteral("-");
                         return setup;
                     },
                     2, CannotOpen + QStringLiteral("permission denied"), 2s, 100});
    return cases;
}

// Outputs that are not regular files, and formats.
std::vector<HostileCase> outputs()
{
    return {
        {"output_fifo_without_reader",
         [](const Folder &folder) {
             const QString fifo = folder.path("fifo");
             mkfifo(QFile::encodeName(fifo).constData(), 0600);
             return renderTo(fifo);
         },
         2, CannotWrite + QStringLiteral("no process is reading from the FIFO"), 3s, 100},
        {"output_fifo_with_reader",
         [](const Folder &folder) {
             const QString fifo = folder.path("fifo");
             mkfifo(QFile::encodeName(fifo).constData(), 0600);
             // Read once the program is done: the picture fits in the pipe.
             const int reader = open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
             RowSetup setup = renderTo(fifo);
             setup.check = [reader](const hostile::ProgramRun &) {
                 QByteArray bytes(1 << 20, '\0');
                 const ssize_t count = read(reader, bytes.data(), std::size_t(bytes.size()));
                 close(reader);
                 isPng(bytes.left(count > 0 ? count : 0), QSize(173, 173));
             };
             return setup;
         },
         0, {}, 3s, 100},
        {"output_device_node",
         [](const Folder &folder) {
             QString device = QStringLiteral("/dev/null");
             if (isRoot()) {
                 device = folder.path("null");
                 mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3));
             }
             return renderTo(device);
         },
         0, {}, 3s, 100},
        {"output_socket", [](const Folder &folder) { return renderTo(socketAt(folder.path("out.png"))); }, 2,
         CannotWrite + QStringLiteral("not a regular file \\(a socket\\)"), 3s, 100},
        // A node in the folder for a loop device over a file in the folder:
        // anything written through it or in its place shows there.
        {"output_block_device",
         [](const Folder &folder) {
             RowSetup setup;
             if (!isRoot()) {
                 setup.skipped = QStringLiteral("attaching a loop device needs root");
                 return setup;
             }
             const QByteArray contents(1 << 20, 'k');
             const QString backing = folder.write("backing", contents);
             const auto loop = std::make_shared<LoopDevice>(backing);
             if (loop->number() < 0) {
                 setup.skipped = QStringLiteral("no loop device could be attached: ") + loop->failure();
                 return setup;
             }
             const QString node = folder.path("out.png");
             mknod(QFile::encodeName(node).constData(), S_IFBLK | 0600, makedev(LOOP_MAJOR, loop->number()));
             setup = renderTo(node);
             setup.check = [loop, backing, contents](const hostile::ProgramRun &) {
                 QFile file(backing);
                 ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                 EXPECT_TRUE(file.readAll() == contents) << "written into the device";
             };
             return setup;
         },
         2, CannotWrite + QStringLiteral("not a regular file \\(a block device\\)"), 3s, 100},
        {"output_folder",
         [](const Folder &folder) {
             QDir().mkdir(folder.path("out.png"));
             return renderTo(folder.path("out.png"));
         },
         2, CannotWrite + QStringLiteral("it is a folder"), 3s, 100},
        {"output_in_a_format_qt_cannot_write", [](const Folder &folder) { return renderTo(folder.path("out.gif")); },
         2, CannotWrite + QStringLiteral("GIF pictures cannot be written; these formats can: .*PNG.*"), 3s, 100},
        {"output_icon_larger_than_an_icon_holds",
         [](const Folder &folder) {
             RowSetup setup = renderOf(folder, folder.write("a.png", hostile::encoded(hostile::noise(300, 300), "png")));
             setup.arguments[1] = folder.path("out.ico");
             setup.name = folder.path("out.ico");
             return setup;
         },
         2, CannotWrite + QStringLiteral("an ICO picture holds at most 256 x 256 pixels, and this one is 430 x 430"), 3s,
         100},
        {"output_to_standard_output",
         [](const Folder &) {
             RowSetup setup = renderTo(QStringLiteral("-"));
             setup.check = [](const hostile::ProgramRun &run) { isPng(run.standardOutput, QSize(173, 173)); };
             return setup;
         },
         0, {}, 3s, 100},
        {"output_without_extension",
         [](const Folder &folder) {
             RowSetup setup = renderTo(folder.path("turned"));
             setup.output = folder.path("turned");
             return setup;
         },
         0, {}, 3s, 100},
    };
}

// A render of the picture at `picture` cut to the picture (at angle 0, its
// own size upright), written to out.png in `folder`, which `check` reads.
RowSetup pictureCutOf(const Folder &folder, const QString &picture, QSize upright)
{
    RowSetup setup = renderOf(folder, picture);
    setup.arguments << QStringLiteral("--crop") << QStringLiteral("picture");
    setup.output = folder.path("out.png");
    setup.check = [output = setup.output, upright](const hostile::ProgramRun &) {
        EXPECT_EQ(QImageReader(output).size(), upright);
    };
    return setup;
}

bool reads(const char *format)
{
    return QImageReader::supportedImageFormats().contains(format);
}

// What Qt's image plugins let through or refuse wrongly: damage libtiff
// only warns about, TGA's structure and its likeness to a CUR, TIFF layouts
// Qt's reader cannot read, and EXIF orientation in PNG and WebP. Where a
// plugin is not installed, its rows check that its files are refused.
std::vector<HostileCase> pluginHoles()
{
    const auto file = [](const char *name, std::function<QByteArray()> bytes) {
        return [name, bytes](const Folder &folder) { return renderOf(folder, folder.write(name, bytes())); };
    };
    const auto opens = [](const char *name, std::function<QByteArray()> bytes, QSize upright) {
        return [name, bytes, upright](const Folder &folder) {
            return pictureCutOf(folder, folder.write(name, bytes()), upright);
        };
    };
    const QString notAPicture = QStringLiteral("not a picture Qt can read");
    const bool tiff = reads("tiff");
    const int tiffOpens = tiff ? 0 : 2;
    const QString tiffOpensLine = tiff ? QString() : CannotOpen + notAPicture;
    const auto tiffDamaged = [&](const QString &detail) {
        return CannotOpen + (tiff ? QStringLiteral("the picture is damaged \\(%1\\)").arg(detail) : notAPicture);
    };
    const QImage picture = hostile::noise(64, 48);
    const auto tiffOf = [picture](hostile::TiffLayout layout) {
        return [picture, layout] { return hostile::libtiffWritten(picture, layout); };
    };
    hostile::TiffLayout tiled;
    tiled.tileSide = 16;
    hostile::TiffLayout pyramid = tiled;
    pyramid.furtherLevels = 2;
    hostile::TiffLayout doubles;
    doubles.bitsPerSample = 64;
    doubles.floatingPoint = true;
    const QImage flat = hostile::noise(8, 16);
    std::vector<HostileCase> cases = {
        {"tiff_with_fewer_strip_offsets_than_strips",
         file("few.tif", [] { return hostile::damagedStripsTiff(hostile::StripDamage::TooFewOffsets); }), 2,
         tiffDamaged(QStringLiteral(".*StripOffsets.*")), 2s, 100},
        {"tiff_whose_last_strip_runs_past_the_end",
         file("past.tif", [] { return hostile::damagedStripsTiff(hostile::StripDamage::PastTheEnd); }), 2,
         tiffDamaged(QStringLiteral("a strip lies outside the file")), 2s, 100},
        {"tiff_without_strip_byte_counts",
         file("nocounts.tif", [] { return hostile::damagedStripsTiff(hostile::StripDamage::NoByteCounts); }), 2,
         tiffDamaged(QStringLiteral(".*StripByteCounts.*")), 2s, 100},
        {"tiff_in_16_pixel_tiles_uncompressed", opens("tiled.tif", tiffOf(tiled), QSize(64, 48)), tiffOpens,
         tiffOpensLine, 2s, 100},
        {"tiff_pyramid_of_three_levels", opens("pyramid.tif", tiffOf(pyramid), QSize(64, 48)), tiffOpens, tiffOpensLine,
         2s, 100},
        {"tiff_of_64_bit_floating_point_samples", file("doubles.tif", tiffOf(doubles)), 2,
         CannotOpen + (tiff ? QStringLiteral("TIFF pictures of 64-bit floating-point samples are not supported") : notAPicture),
         2s, 100},
        {"tga_2_with_an_image_id_and_a_footer_holding_20_of_128_pixels",
         file("short.tga", [flat] { return hostile::trueColourTga(flat, 1, 20, true); }), 2,
         CannotOpen + (reads("tga") ? QStringLiteral("the picture is damaged \\(part of it is missing\\)") : notAPicture),
         2s, 100},
        {"tga_2_true_colour_without_an_image_id",
         opens("whole.tga", [flat] { return hostile::trueColourTga(flat, 0, 128, true); }, QSize(8, 16)),
         reads("tga") ? 0 : 2, reads("tga") ? QString() : CannotOpen + notAPicture, 2s, 100},
        // Cut short, a TGA without an image ID still begins as an empty CUR
        // directory does: refused in the TGA's words, with or without its
        // footer.
        {"tga_2_true_colour_without_an_image_id_holding_20_of_128_pixels",
         file("cut.tga", [flat] { return hostile::trueColourTga(flat, 0, 20, true); }), 2,
         CannotOpen + (reads("tga") ? QStringLiteral("the picture is damaged \\(part of it is missing\\)") : notAPicture),
         2s, 100},
        {"tga_original_true_colour_without_an_image_id_cut_short",
         file("cut-original.tga", [flat] { return hostile::trueColourTga(flat, 0, 20, false); }), 2,
         CannotOpen + (reads("tga") ? QStringLiteral("the picture is damaged \\(part of it is missing\\)") : notAPicture),
         2s, 100},
        {"tga_original_true_colour_without_an_image_id_or_footer",
         opens("original.tga", [flat] { return hostile::trueColourTga(flat, 0, 128, false); }, QSize(8, 16)),
         reads("tga") ? 0 : 2, reads("tga") ? QString() : CannotOpen + notAPicture, 2s, 100},
        // Stored 16 x 24, shown a quarter turned: 24 x 16.
        {"png_exif_orientation_right_top",
         opens("turned.png",
               [] { return hostile::withPngExifOrientation(hostile::encoded(hostile::noise(16, 24), "png"), 6); },
               QSize(24, 16)),
         0, {}, 2s, 100},
    };
    if (reads("webp"))
        cases.push_back({"webp_exif_orientation_right_top",
                         opens("turned.webp",
                               [] {
                                   return hostile::withWebpExifOrientation(
                                       hostile::encoded(hostile::noise(16, 24), "webp"), 6);
                               },
                               QSize(24, 16)),
                         0, {}, 2s, 100});
    return cases;
}

// Valid pictures at the size limits whose decode takes long: each opens
// every time, within its own processor limit (a few gigabytes each; the
// quick set leaves them out).
std::vector<HostileCase> largePictures()
{
    if (!reads("tiff"))
        return {};
    std::vector<HostileCase> cases;
    for (const int orientation : {1, 6}) {
        const std::string name = "tiff_100_million_pixels_of_32_bit_floating_point_samples" +
                                 std::string(orientation == 6 ? "_turned_right_top" : "");
        cases.push_back({name,
                         [orientation](const Folder &folder) {
                             hostile::TiffLayout layout;
                             layout.width = 10000;
                             layout.height = 10000;
                             layout.bitsPerSample = 32;
                             layout.floatingPoint = true;
                             layout.compression = 8; // deflate: a flat picture in little room
                             layout.rowsPerStrip = 64;
                             layout.orientation = orientation;
                             QImage flat(1, 1, QImage::Format_RGB32);
                             flat.fill(qRgb(40, 120, 200));
                             RowSetup setup =
                                 renderOf(folder, folder.write("large.tif", hostile::libtiffWritten(flat, layout)));
                             setup.output = folder.path("out.png");
                             return setup;
                         },
                         0, {}, 30s, 4500});
    }
    return cases;
}

// The window without a display.
std::vector<HostileCase> windowWithoutDisplay()
{
    return {
        {"window_without_display", [](const Folder &) { return RowSetup{}; }, 2,
         QStringLiteral("kelvane-bitmap: cannot open the window: no display: .*"), 2s, 100},
        {"window_with_display_that_is_not_there",
         [](const Folder &) {
             RowSetup setup;
             setup.options.environment = QStringList{QStringLiteral("DISPLAY=:9731")};
             return setup;
         },
         2, QStringLiteral("kelvane-bitmap: cannot open the window: could not connect to display :9731"), 2s, 100},
    };
}

// The program's own processes where the system holds back: no /proc.
std::vector<HostileCase> processesWithoutProc()
{
    const auto withoutProc = [](RowSetup setup) {
        if (!isRoot())
            setup.skipped = QStringLiteral("mounting an empty /proc needs root");
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reads /proc/self/maps before the program starts.
        setup.skipped = QStringLiteral("AddressSanitizer needs /proc");
#endif
        setup.options.withoutProc = true;
        return setup;
    };
    return {
        // The decoder is started by the path the program was started by.
        {"picture_without_proc",
         [withoutProc](const Folder &folder) {
             RowSetup setup = withoutProc(renderOf(folder, folder.write("a.bmp", hostile::encoded(hostile::noise(64, 48), "bmp"))));
             setup.output = folder.path("out.png");
             return setup;
         },
         0, {}, 3s, 100},
        // The lanes too, and the descriptors are counted without /proc/self/fd.
        {"folder_of_pictures_without_proc",
         [withoutProc](const Folder &folder) {
             // Written outside the row's folder, which stays as it was.
             const auto out = std::make_shared<QTemporaryDir>();
             QStringList arguments{QStringLiteral("--angle=30"), QStringLiteral("--output-dir"), out->path()};
             for (int i = 0; i < 8; ++i)
                 arguments << folder.write(QStringLiteral("p%1.bmp").arg(i), hostile::encoded(hostile::noise(64, 48), "bmp"));
             RowSetup setup = withoutProc({arguments, {}, {}, {}, {}, {}});
             setup.check = [out](const hostile::ProgramRun &) {
                 const QStringList written = QDir(out->path()).entryList(QDir::Files | QDir::Hidden);
                 EXPECT_EQ(written.size(), 8) << written.join(' ').toStdString();
                 for (const QString &name : written)
                     EXPECT_EQ(QImageReader(QDir(out->path()).filePath(name)).format(), "png") << name.toStdString();
             };
             return setup;
         },
         0, QStringLiteral("kelvane-bitmap: 8 rendered, 0 failed"), 10s, 400},
    };
}

std::vector<HostileCase> allCases()
{
    std::vector<HostileCase> cases;
    for (auto part : {truncatedFiles(), lyingFiles(), specialInputs(), outputs(), windowWithoutDisplay(),
                      processesWithoutProc(), pluginHoles()})
        cases.insert(cases.end(), part.begin(), part.end());
    return cases;
}

class HostileInputTest : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileInputTest, RefusedOrHandledWithinBounds)
{
    const HostileCase &c = GetParam();
    const Folder folder;
    const RowSetup setup = c.make(folder);
    if (!setup.skipped.isEmpty())
        GTEST_SKIP() << setup.skipped.toStdString();
    std::map<QString, QString> before = folder.snapshot();

    const hostile::ProgramRun run = hostile::runProgram(setup.arguments, setup.options);

    EXPECT_EQ(run.status, c.status) << run.standardError.toStdString();
    const QString error = QString::fromLocal8Bit(run.standardError);
    if (c.line.isEmpty()) {
        EXPECT_EQ(error.toStdString(), "");
    } else {
        QString pattern = c.line;
        pattern.replace(QLatin1String("NAME"), QRegularExpression::escape(escaped(setup.name)));
        const QRegularExpression line(QLatin1Char('^') + pattern + QStringLiteral("\n$"));
        EXPECT_TRUE(line.match(error).hasMatch()) << "stderr: " << error.toStdString();
    }
    EXPECT_LE(run.processorTime, std::chrono::milliseconds(c.processorTime) * TimeScale)
        << "on the clock: " << run.wallTime.count() << " ms";
    EXPECT_LE(run.peakKilobytes, c.megabytes * 1024 * MemoryScale);
    RecordProperty("milliseconds", int(run.wallTime.count()));
    RecordProperty("processor_milliseconds", int(run.processorTime.count()));
    RecordProperty("peak_kilobytes", int(run.peakKilobytes));

    std::map<QString, QString> after = folder.snapshot();
    if (!setup.output.isEmpty()) {
        EXPECT_EQ(before.count(setup.output), 0u);
        EXPECT_EQ(after.count(setup.output), 1u) << "no output written";
        EXPECT_EQ(QImageReader(setup.output).format(), "png");
        after.erase(setup.output);
    }
    EXPECT_EQ(after, before) << "a file was written or replaced";
    if (setup.check)
        setup.check(run);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInputTest, ::testing::ValuesIn(allCases()),
                         [](const auto &info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Large, HostileInputTest, ::testing::ValuesIn(largePictures()),
                         [](const auto &info) { return info.param.name; });

} // namespace

namespace {

// The ids of the children of process `pid`, from /proc.
QList<pid_t> childrenOf(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<pid_t> children;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &id : file.readAll().split(' '))
            if (!id.trimmed().isEmpty())
                children << pid_t(id.trimmed().toInt());
    return children;
}

// Whether process `pid` is still there and not a zombie waiting to be reaped.
bool running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.mid(afterName + 2, 1) != "Z";
}

} // namespace

// The program killed while its decoder works: the decoder does not outlive it.
TEST(DecoderProcessTest, EndsWithTheProgramThatStartedIt)
{
    QTemporaryDir folder;
    const QString slow = folder.filePath(QStringLiteral("slow.jpg"));
    QFile file(slow);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(hostile::withLastScanRepeated(
        hostile::encoded(hostile::noise(512, 512).scaled(4096, 4096), "jpeg", true), 2000));
    file.close();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE),
                  {QStringLiteral("--output"), folder.filePath(QStringLiteral("out.png")), slow});
    ASSERT_TRUE(program.waitForStarted());
    const auto parent = pid_t(program.processId());
    QList<pid_t> decoders;
    QElapsedTimer waited;
    waited.start();
    while ((decoders = childrenOf(parent)).isEmpty() && waited.elapsed() < 10000)
        QThread::msleep(5);
    ASSERT_FALSE(decoders.isEmpty()) << "no decoder started";
    program.kill();
    ASSERT_TRUE(program.waitForFinished(5000));
    waited.restart();
    while (running(decoders.front()) && waited.elapsed() < 3000)
        QThread::msleep(10);
    EXPECT_FALSE(running(decoders.front())) << "the decoder outlived the program";
}

namespace {

// The NUL-separated file of process `pid` named `name` under /proc.
QByteArrayList procList(pid_t pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList entries = file.readAll().split('\0');
    if (!entries.isEmpty() && entries.back().isEmpty())
        entries.removeLast();
    return entries;
}

// The children of process `pid`, whichever of its threads started them.
QList<pid_t> childrenOfAnyThread(pid_t pid)
{
    QList<pid_t> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray &id : file.readAll().split(' '))
                if (!id.trimmed().isEmpty())
                    children << pid_t(id.trimmed().toInt());
    }
    return children;
}

} // namespace

// The children the program starts of itself, its decoders and its lanes and
// theirs, carry their token in their environment, which only their user can
// read, and never on their command line, which every user can.
TEST(ChildTokenTest, NoChildHasTheTokenOnItsCommandLine)
{
    QTemporaryDir folder;
    const QByteArray slow = hostile::withLastScanRepeated(
        hostile::encoded(hostile::noise(512, 512).scaled(4096, 4096), "jpeg", true), 2000);
    QStringList arguments{QStringLiteral("--angle=30"), QStringLiteral("--output-dir"), folder.filePath(QStringLiteral("out"))};
    // Enough for lanes where there are cores for them.
    for (int i = 0; i < std::max(2, QThread::idealThreadCount()); ++i) {
        QFile file(folder.filePath(QStringLiteral("slow%1.jpg").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(slow);
        arguments << file.fileName();
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVANE_BITMAP_EXECUTABLE), arguments);
    ASSERT_TRUE(program.waitForStarted());
    const auto parent = pid_t(program.processId());
    // The program's descendants, until a decoder is among them.
    QList<pid_t> seen;
    const auto decoderSeen = [&seen] {
        return std::any_of(seen.begin(), seen.end(), [](pid_t pid) {
            return procList(pid, "cmdline").contains("--decode-picture-from-stdin");
        });
    };
    QElapsedTimer waited;
    waited.start();
    while (!decoderSeen() && waited.elapsed() < 10000) {
        QList<pid_t> pending{parent};
        seen.clear();
        while (!pending.isEmpty())
            for (const pid_t child : childrenOfAnyThread(pending.takeFirst())) {
                seen << child;
                pending << child;
            }
        if (!decoderSeen())
            QThread::msleep(5);
    }
    const QByteArray variable = "KELVANE_BITMAP_CHILD_TOKEN=";
    int checked = 0;
    for (const pid_t child : seen) {
        const QByteArrayList commandLine = procList(child, "cmdline");
        const QByteArrayList environ = procList(child, "environ");
        const auto entry = std::find_if(environ.begin(), environ.end(),
                                        [&variable](const QByteArray &each) { return each.startsWith(variable); });
        if (commandLine.isEmpty() || entry == environ.end())
            continue; // gone meanwhile
        const QByteArray token = entry->mid(variable.size());
        ASSERT_EQ(token.size(), 32) << entry->toStdString();
        const QByteArray joined = commandLine.join(' ');
        EXPECT_FALSE(joined.contains(token)) << joined.toStdString();
        ++checked;
    }
    ::kill(parent, SIGKILL);
    for (const pid_t child : seen)
        ::kill(child, SIGKILL);
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_GE(checked, 1) << "no child of the program was seen";
}
