/*
 * Compiles the header FIXTURE_HEADER names, after the string header, and uses its Name.
 */
#include <string>

#include FIXTURE_HEADER

int folderLength()
{
    return int(Name().text.size());
}
