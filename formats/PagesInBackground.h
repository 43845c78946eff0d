#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace formats {

// Brings in the memory pages of [start, start + bytes), ready to be written,
// on a thread of its own while the caller goes on, so that a decoder that
// then writes them sequentially finds them there rather than stopping at
// every page. Only the pages' presence changes, never their contents: the
// caller may write them at the same time. Stops, between pieces of a few
// megabytes, when it goes: a decode that ends early, on a damaged file,
// leaves the rest of the pages out.
class PagesInBackground
{
public:
    PagesInBackground(void *start, std::size_t bytes);
    ~PagesInBackground();

    PagesInBackground(const PagesInBackground &) = delete;
    PagesInBackground &operator=(const PagesInBackground &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace formats
