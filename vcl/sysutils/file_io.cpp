/*
 * Moves whole files between disk and memory, with one reader template and one writer behind the
 * byte and text functions. Binary mode keeps line ends and zero bytes unchanged both ways.
 */
#include "vcl/sysutils/file_io.h"

#include <fstream>
#include <iterator>

#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

template <typename TContainer>
TContainer ReadWhole(const std::string& Path)
{
    std::ifstream file(Path, std::ios::binary);
    if (!file)
        throw EReadError("cannot open the file " + Path);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    TContainer data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw EReadError("cannot read the file " + Path);
    return data;
}

void WriteWhole(const std::string& Path, const char* Data, size_t Size)
{
    // Opening already empties an existing file, so a write that fails later does not leave the old
    // contents.
    std::ofstream file(Path, std::ios::binary | std::ios::trunc);
    file.write(Data, static_cast<std::streamsize>(Size));
    // Closing flushes the buffer, so the single test below catches a failed open, write or flush.
    file.close();
    if (!file)
        throw EOutOfResources("cannot write the file " + Path);
}

}   // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& Path)
{
    return ReadWhole<std::vector<uint8_t>>(Path);
}

std::string ReadFileText(const std::string& Path)
{
    return ReadWhole<std::string>(Path);
}

void WriteFileBytes(const std::string& Path, std::span<const uint8_t> Data)
{
    WriteWhole(Path, reinterpret_cast<const char*>(Data.data()), Data.size());
}

void WriteFileText(const std::string& Path, const std::string& Text)
{
    WriteWhole(Path, Text.data(), Text.size());
}

}   // namespace vcl
