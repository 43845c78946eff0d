/*
 * Defines a struct and includes all it needs to compile alone.
 */
#pragma once

#include <string>

struct Name
{
    std::string text;
};
