#pragma once

// Key codes of the desktop's asynchronous key state: letters are their
// upper-case character, the rest the classic virtual-key numbers.
namespace Keys {
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int F10 = 0x79;
constexpr int F11 = 0x7A;
constexpr int F12 = 0x7B;

// The key that types the given letter ('a'..'z' or 'A'..'Z').
constexpr int Letter(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
}  // namespace Keys
