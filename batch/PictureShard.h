#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>

namespace batch {

// The K-th of N shares of a list of pictures (--shard K/N), K from 1 to N.
struct PictureShard
{
    std::int64_t share = 1;
    std::int64_t shares = 1;
};

// Reads "K/N", K from 1 to N and N at most a million; none otherwise.
std::optional<PictureShard> pictureShardNamed(const std::string &text);

// Whether the picture written under `name` (its output's file name) falls in
// `shard`. A picture's share is told by that name alone (a hash of its
// bytes), so that N machines given the same pictures, in any order, split
// them without overlap or gaps, and pictures that would be written under one
// name fall in one share, where the first of them named keeps it.
bool isInShard(const QByteArray &name, PictureShard shard);

} // namespace batch
