#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct TextFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A list file open as text for reading; closed when the owner lets it go.
using TextFile = std::unique_ptr<std::FILE, TextFileCloser>;

// Opens path as text for reading; null when it cannot be opened.
TextFile OpenTextFile(const std::string& path);
// The number of whitespace-separated tokens from the start of the file; the
// file is rewound before and after.
int CountTokens(std::FILE* f);
