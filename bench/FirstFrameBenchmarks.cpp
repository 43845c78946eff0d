// From the start of the process to the first frame presented with the
// picture, as a person who starts the program waits for it: for the
// built-in picture and for 12 and 48 MP JPEGs, against an empty Qt Widgets
// window (empty-qt-window) started the same way and a plain QImageReader
// decode of the same file, interleaved in one run; for the built-in
// picture also against the empty window showing one line of text. Both programs write the
// times of their steps to the descriptor named by KELVANE_FIRST_FRAME_FD
// (platform/FirstFrameReport.h), from which the breakdown of the first frame is
// taken: spawn, Qt's start, the decoder process (its start, the decode and
// the hand-over of the pixels), building the window, and the paint with its
// zoom and presenting.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The descriptor the started program writes its steps to.
constexpr int ReportDescriptor = 100;

std::chrono::nanoseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

// Each step a started program reported, in milliseconds since it was
// spawned; empty if it reported no "presented" within 30 s.
using StepTimes = std::map<std::string, double>;

StepTimes startAndTime(const std::string &program, const std::vector<std::string> &arguments)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], ReportDescriptor);
    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable)
        if (std::string(*variable).rfind("KELVANE_FIRST_FRAME_FD=", 0) != 0)
            environment.emplace_back(*variable);
    environment.push_back("KELVANE_FIRST_FRAME_FD=" + std::to_string(ReportDescriptor));
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> argumentCopies{program};
    argumentCopies.insert(argumentCopies.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &argument : argumentCopies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const std::chrono::nanoseconds spawned = steadyNow();
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    StepTimes steps;
    if (failed == 0) {
        std::string text;
        const auto deadline = steadyNow() + std::chrono::seconds(30);
        while (text.find("presented ") == std::string::npos && steadyNow() < deadline) {
            pollfd readable{report[0], POLLIN, 0};
            if (poll(&readable, 1, 1000) <= 0)
                continue;
            char buffer[512];
            const ssize_t got = read(report[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, std::size_t(got));
        }
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            const std::size_t space = line.rfind(' ');
            if (space == std::string::npos)
                continue;
            const double at = double(std::stoll(line.substr(space + 1)) - spawned.count()) / 1e6;
            steps[line.substr(0, space)] = at;
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(report[0]);
    if (!steps.count("presented"))
        return {};
    return steps;
}

// A photograph-like picture: smooth shading with fine grain, so that its
// JPEG is of a usual size.
QImage photographLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int((unsigned(x * 2654435761u) ^ unsigned(y * 40503u)) >> 28);
            line[x] = qRgb((x * 255 / width + grain) % 256, (y * 255 / height + grain) % 256,
                           int(128 + 100 * std::sin((x + y) / 500.0)) + grain);
        }
    }
    return image;
}

// The JPEG of `megapixels` MP (4:3) in a folder that lasts the run.
std::string jpegOf(int megapixels)
{
    static QTemporaryDir folder;
    static std::map<int, std::string> made;
    if (const auto found = made.find(megapixels); found != made.end())
        return found->second;
    const int height = int(std::lround(std::sqrt(megapixels * 1e6 * 3 / 4)));
    const int width = height * 4 / 3;
    const QString path = folder.filePath(QStringLiteral("photo-%1mp.jpg").arg(megapixels));
    photographLike(width, height).save(path, "JPEG", 90);
    return made[megapixels] = path.toStdString();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The differences between two steps a program reported.
double between(const StepTimes &steps, const char *from, const char *to)
{
    const auto first = steps.find(from);
    const auto last = steps.find(to);
    return first != steps.end() && last != steps.end() ? last->second - first->second : 0;
}

// megapixels 0 is the built-in picture. Each iteration starts the empty
// window, decodes the file with QImageReader and starts the program, one
// after the other; the time is the program's first frame.
void BM_FirstFrame(benchmark::State &state)
{
    const int megapixels = int(state.range(0));
    const std::string file = megapixels > 0 ? jpegOf(megapixels) : std::string();
    std::vector<std::string> arguments;
    if (!file.empty())
        arguments.push_back(file);
    // As the decoder process allows the largest pictures, not Qt's 256 MB.
    QImageReader::setAllocationLimit(0);
    std::vector<double> program, empty, emptySpawn, decode, textWindow;
    std::vector<double> spawn, qtStart, waiting, decoderProcess, build, show, zoom, present;
    for (auto _ : state) {
        const StepTimes emptyWindow = startAndTime(KELVANE_EMPTY_QT_WINDOW, {});
        // For the built-in picture, the empty window with one line of text
        // too: what Qt's font database adds to any window that shows text.
        if (file.empty()) {
            const StepTimes withText = startAndTime(KELVANE_EMPTY_QT_WINDOW, {"--with-text"});
            if (withText.empty()) {
                state.SkipWithError("the empty window with text presented no first frame within 30 s");
                return;
            }
            textWindow.push_back(withText.at("presented"));
        }
        double decoded = 0;
        if (!file.empty()) {
            QElapsedTimer timer;
            timer.start();
            QImageReader reader(QString::fromStdString(file));
            const QImage image = reader.read();
            decoded = double(timer.nsecsElapsed()) / 1e6;
            if (image.isNull()) {
                const QString why = "QImageReader could not decode the JPEG: " + reader.errorString();
                state.SkipWithError(why.toUtf8().constData());
                return;
            }
        }
        const StepTimes steps = startAndTime(KELVANE_PROGRAM, arguments);
        if (steps.empty() || emptyWindow.empty()) {
            state.SkipWithError("a program presented no first frame within 30 s");
            return;
        }
        state.SetIterationTime(steps.at("presented") / 1e3);
        program.push_back(steps.at("presented"));
        empty.push_back(emptyWindow.at("presented"));
        emptySpawn.push_back(emptyWindow.at("main"));
        decode.push_back(decoded);
        spawn.push_back(steps.at("main"));
        qtStart.push_back(between(steps, "main", "application made"));
        decoderProcess.push_back(between(steps, "opening picture", "picture in hand"));
        waiting.push_back(between(steps, "application made", "opening picture"));
        // The built-in picture is in hand as soon as Qt has started.
        build.push_back(between(steps, steps.count("picture in hand") ? "picture in hand" : "application made",
                                "window built"));
        show.push_back(between(steps, "window built", "view painting"));
        zoom.push_back(between(steps, "view painting", "view painted"));
        present.push_back(between(steps, "view painted", "presented"));
    }
    const double bound = file.empty() ? 1.3 * median(empty) : 1.5 * (median(decode) + median(empty));
    state.counters["first_frame_ms"] = median(program);
    state.counters["empty_window_ms"] = median(empty);
    state.counters["qimagereader_ms"] = median(decode);
    if (file.empty()) {
        state.counters["text_window_ms"] = median(textWindow);
        state.counters["x_text_window"] = median(program) / median(textWindow);
    }
    state.counters["target_ms"] = bound;
    state.counters["x_target"] = median(program) / bound;
    state.counters["spawn_ms"] = median(spawn);
    state.counters["empty_spawn_ms"] = median(emptySpawn);
    state.counters["qt_start_ms"] = median(qtStart);
    state.counters["before_open_ms"] = median(waiting);
    state.counters["decoder_ms"] = median(decoderProcess);
    state.counters["build_ms"] = median(build);
    state.counters["show_ms"] = median(show);
    state.counters["paint_zoom_ms"] = median(zoom);
    state.counters["present_ms"] = median(present);
}
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(12)->Arg(48)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
