#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

class Form;

// Asks the user for a whole number from `lowest` to `highest`, offering
// `suggestion`, in a dialog over the window; none if they cancel. The bounds
// lie within ±2^53, where every whole number has an exact double.
std::optional<std::int64_t> askForWholeNumber(const Form &form, const QString &title, const QString &label,
                                              std::int64_t suggestion, std::int64_t lowest, std::int64_t highest);

} // namespace platform
