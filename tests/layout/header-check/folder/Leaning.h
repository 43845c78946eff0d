#pragma once

// Uses std::string from an include of the file before it.
struct Name
{
    std::string text;
};
