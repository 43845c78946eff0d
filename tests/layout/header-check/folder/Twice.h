// Stands alone, but defines its struct again when included twice.
#include <string>

struct Name
{
    std::string text;
};
