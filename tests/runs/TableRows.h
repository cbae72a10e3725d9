#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

// The rows of a table text (tab-separated values, lines ended by CR LF),
// each value read as a number; an empty line gives an empty row.
inline std::vector<std::vector<double>> TableRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::vector<double> row;
    std::size_t field = 0;
    while (field < line.size()) {
      std::size_t tab = line.find('\t', field);
      if (tab == std::string::npos) tab = line.size();
      double value = NAN;
      std::from_chars(line.data() + field, line.data() + tab, value);
      row.push_back(value);
      field = tab + 1;
    }
    rows.push_back(row);
    start = end + 2;
  }
  return rows;
}
