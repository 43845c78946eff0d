#pragma once

#include "messages/Failure.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <optional>

namespace decoder {

// A refusal as the decoder process writes it into its answer
// (DecoderAnswer.h): the failure's kind and the fields a decoder fills, as
// numbers, little-endian, and its detail as text.
//
//   bytes 0-3    the kind, FailureKind's value (the program and its decoder
//                are one executable, and number the kinds alike)
//   bytes 4-7    the size limit passed, SizeLimit's value
//   bytes 8-11   errno
//   bytes 12-19  width
//   bytes 20-27  height
//   bytes 28-35  the limit's value
//   then         the detail in UTF-8, to the end
//
// The fields no decoder fills (the call, the access, the status, the
// formats) are not written and read back as their defaults.
inline constexpr std::size_t RefusalFieldsSize = 36;
// The longest detail written, in bytes; a longer one is cut there.
inline constexpr std::size_t LongestRefusalDetail = 1024;

QByteArray refusalRecord(const messages::Failure &failure);

// The failure `record` holds, its detail's control characters escaped
// (EscapedText.h); nothing when it is malformed: shorter than its fields,
// a detail too long, a kind no decoder reports, a size limit of no known
// value, a negative number, or a failure in its own words (Other) without
// any.
std::optional<messages::Failure> readRefusalRecord(QByteArrayView record);

} // namespace decoder
