#include "UnknownOption.h"

#include "messages/UsageMistake.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

// The fewest letters missed, added, changed or swapped with their
// neighbour that make `a` into `b` (the optimal string alignment distance).
qsizetype slipsBetween(const QString &a, const QString &b)
{
    const qsizetype columns = b.size() + 1;
    std::vector<qsizetype> d(std::size_t((a.size() + 1) * columns));
    const auto at = [&](qsizetype i, qsizetype j) -> qsizetype & { return d[std::size_t(i * columns + j)]; };
    for (qsizetype i = 0; i <= a.size(); ++i)
        at(i, 0) = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        at(0, j) = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype changed = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

// The argument `name` came from, as typed; up to "--", after which every
// argument is a picture.
QString typedForm(const QStringList &arguments, const QString &name)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1String("--"))) {
            if (argument.mid(2).section(QLatin1Char('='), 0, 0) == name)
                return QStringLiteral("--") + name;
        } else if (argument.startsWith(QLatin1Char('-')) && name.size() == 1 && argument.mid(1).contains(name)) {
            // A group of short options, or a long one with one dash.
            return argument.section(QLatin1Char('='), 0, 0);
        }
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

QString nearestOption(const QString &word, const QStringList &longNames)
{
    if (word.size() < 3)
        return {};
    const qsizetype allowed = word.size() <= 4 ? 1 : 2;
    QString nearest;
    qsizetype fewest = allowed + 1;
    for (const QString &name : longNames) {
        const qsizetype slips = slipsBetween(word, name);
        if (slips < fewest) {
            fewest = slips;
            nearest = name;
        }
    }
    return nearest.isEmpty() ? QString() : QStringLiteral("--") + nearest;
}

QString unknownOptionLine(const QStringList &arguments, const QString &name, const QStringList &longNames)
{
    const QString typed = typedForm(arguments, name);
    QString word = typed;
    while (word.startsWith(QLatin1Char('-')))
        word.remove(0, 1);
    return messages::unknownOptionMessage(typed, nearestOption(word, longNames));
}

} // namespace app
