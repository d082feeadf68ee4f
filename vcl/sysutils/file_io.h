#pragma once
// Whole files in and out, for the readers and writers of form and image
// files. A file that cannot be opened or read raises EReadError naming it;
// one that cannot be written raises EOutOfResources naming it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vcl {

std::vector<uint8_t> ReadFileBytes(const std::string& Path);
std::string ReadFileText(const std::string& Path);
// Replaces the file's contents with Data.
void WriteFileBytes(const std::string& Path, std::span<const uint8_t> Data);
void WriteFileText(const std::string& Path, const std::string& Text);

}   // namespace vcl
