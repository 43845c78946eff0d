/*
 * Reads a "K/N" share and tells whether a name belongs to it, by the remainder of the name's hash
 * divided by N.
 */
#include "PictureShard.h"

#include <charconv>
#include <string_view>

namespace batch {

namespace {

constexpr std::int64_t MostShares = 1'000'000;

// FNV-1a over the name's bytes: the same on every machine and every run.
std::uint64_t nameHash(const QByteArray &name)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : name) {
        // Plain char is signed on some platforms; the cast keeps bytes above 127 from hashing
        // differently there.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "3x" is refused; "-1" passes here and is left to the
    // caller's range check.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<PictureShard> pictureShardNamed(const std::string &text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const std::optional<std::int64_t> share = wholeNumber(std::string_view(text).substr(0, slash));
    const std::optional<std::int64_t> shares = wholeNumber(std::string_view(text).substr(slash + 1));
    if (!share || !shares || *shares < 1 || *shares > MostShares || *share < 1 || *share > *shares)
        return std::nullopt;
    return PictureShard{*share, *shares};
}

bool isInShard(const QByteArray &name, PictureShard shard)
{
    // Remainders run from 0 and shares from 1: with N = 4, remainder 2 is share 3. N must not be
    // zero.
    return std::int64_t(nameHash(name) % std::uint64_t(shard.shares)) == shard.share - 1;
}

} // namespace batch
