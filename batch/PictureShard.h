#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace batch {

// The K-th of N shares of a list of pictures (--shard K/N), K from 1 to N.
struct PictureShard
{
    std::int64_t share = 1;
    std::int64_t shares = 1;
};

// Reads "K/N", K from 1 to N and N at most a million; none otherwise.
std::optional<PictureShard> pictureShardNamed(const std::string &text);

// The pictures of `pictures` that fall in `shard`, in their order. A
// picture falls in a share by its name alone (a hash of its bytes), so
// that N machines given the same names, in any order, split them without
// overlap or gaps; the same name given twice falls in one share.
std::vector<std::filesystem::path> picturesInShard(const std::vector<std::filesystem::path> &pictures,
                                                   PictureShard shard);

} // namespace batch
