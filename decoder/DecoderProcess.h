#pragma once

#include "DecoderAnswer.h"
#include "DecoderChild.h"
#include "SharedPixels.h"
#include "formats/DecodedPicture.h"
#include "messages/Failure.h"
#include "pictures/PictureInput.h"

#include <filesystem>

#include <chrono>
#include <optional>
#include <sys/types.h>

namespace decoder {

// One run of the decoder process (DecoderChild.h) on one picture file: the
// file is checked and opened here (PictureInput.h), handed to a new process
// of this executable as its standard input, and the answer read back from a
// pipe and checked (DecoderAnswer.h), the pixels of a picture from the shared
// memory handed to the process with it (SharedPixels.h). A process that
// crashes, exceeds a limit or outlives its time is ended by its process id;
// each way of ending has its one failure.
//
// Driven either to completion by decodeInChild(), or piece by piece from an
// event loop (see PictureOpening.h): wait on answerDescriptor() being
// readable, call readAvailable(), and finish() once it returns true or the
// deadline has passed.
class DecoderProcess
{
public:
    // The most a decode may take, from start to answer: twice the largest
    // processor limit, room for a loaded machine. The process's processor
    // limit, its picture's own (ProcessorLimit.h), ends a slow one first.
    static constexpr std::chrono::seconds Deadline{2 * DecoderCpuSeconds};

    explicit DecoderProcess(const std::filesystem::path &path);
    // The same for a picture file's bytes held in memory.
    explicit DecoderProcess(const QByteArray &bytes);
    ~DecoderProcess();
    DecoderProcess(const DecoderProcess &) = delete;
    DecoderProcess &operator=(const DecoderProcess &) = delete;

    // Whether the process is running; if not, finish() says why.
    bool running() const { return m_pid > 0; }

    // The pipe's reading end, never blocking; -1 when not running.
    int answerDescriptor() const { return m_answer; }

    // Reads what the pipe holds; true once the answer has ended (or is
    // known to be malformed), when finish() should be called.
    bool readAvailable();

    // Ends the process if it still runs, collects it and returns the
    // picture, or why there is none. `timedOut` says the deadline passed.
    // A picture handed over in shared memory has its pixels checked on
    // `checkers` where given (DecoderAnswerReader::finish()).
    formats::DecodedPicture finish(bool timedOut = false, threads::WorkerPool *checkers = nullptr);

private:
    void start(pictures::PictureInput input);
    void endProcess();

    pid_t m_pid = -1;
    int m_answer = -1;
    messages::Failure m_failure;
    bool m_malformed = false;
    DecoderAnswerReader m_reader;
    std::optional<SharedPixels> m_shared;
};

// Decodes the picture file at `path` in a decoder process, waiting for it
// for at most DecoderProcess::Deadline.
formats::DecodedPicture decodeInChild(const std::filesystem::path &path);
formats::DecodedPicture decodeInChild(const QByteArray &bytes);

// The failure given when the decoder ran out of time without saying so
// itself (it answers its own limit; see ProcessorLimit.h): the largest
// limit.
messages::Failure outOfTime();

} // namespace decoder
