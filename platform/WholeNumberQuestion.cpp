#include "WholeNumberQuestion.h"

#include "DialogFlags.h"
#include "Form.h"

#include <QInputDialog>

#include <algorithm>
#include <cmath>

namespace platform {

std::optional<std::int64_t> askForWholeNumber(const Form &form, const QString &title, const QString &label,
                                              std::int64_t suggestion, std::int64_t lowest, std::int64_t highest)
{
    // Qt's integer box holds 32 bits; its box of doubles, with no decimals,
    // holds every whole number up to 2^53 exactly.
    bool answered = false;
    const double number =
        QInputDialog::getDouble(form.widget(), title, label, double(std::clamp(suggestion, lowest, highest)),
                                double(lowest), double(highest), 0, &answered, smallDialogFlags());
    if (!answered)
        return std::nullopt;
    return std::clamp(std::int64_t(std::llround(number)), lowest, highest);
}

} // namespace platform
