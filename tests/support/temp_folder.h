#pragma once
// A new, empty folder for a test's files under the system's temporary
// folder, named Prefix followed by six random characters.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

inline std::string MakeTempFolder(const std::string& Prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}
