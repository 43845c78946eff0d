#include "ChildHandshake.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace processes {

namespace {

// The token this process was started with, taken out of the environment
// the first time it is asked for; empty when there was none.
const QByteArray &inheritedToken()
{
    static const QByteArray token = [] {
        const char *value = std::getenv(ChildTokenVariable);
        if (!value)
            return QByteArray();
        QByteArray inherited(value);
        ::unsetenv(ChildTokenVariable);
        return inherited;
    }();
    return token;
}

// 128 random bits, as 32 hexadecimal digits.
constexpr int TokenBytes = 16;

} // namespace

QByteArray childToken()
{
    static const QByteArray token = [] {
        quint32 words[TokenBytes / sizeof(quint32)];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char *>(words), TokenBytes).toHex();
    }();
    return token;
}

ChildEnvironment::ChildEnvironment()
{
    // Taken out first, should this process have been started as a child.
    inheritedToken();
    const QByteArray prefix = QByteArray(ChildTokenVariable) + '=';
    for (char **variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, prefix.constData(), std::size_t(prefix.size())) != 0)
            m_entries.emplace_back(*variable);
    m_entries.push_back(prefix + childToken());
    for (QByteArray &entry : m_entries)
        m_pointers.push_back(entry.data());
    m_pointers.push_back(nullptr);
}

bool startedAsChild(int argc, char **argv, const char *option)
{
    const QByteArray &token = inheritedToken();
    const bool wellFormed = token.size() == 2 * TokenBytes && std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    return argc >= 2 && wellFormed && std::strcmp(argv[1], option) == 0;
}

} // namespace processes
