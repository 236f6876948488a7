// Names between filterhost's UTF-8 strings and Windows' wide functions, so
// that any file name opens, whatever the system's ANSI code page holds.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// The path made absolute, with its "." and ".." resolved and a "\\?\"
// prefix, so that the file system gets the name exactly as written: a
// trailing space or dot is part of the name, not dropped.
std::wstring SystemPath(const std::string& utf8);
// The program's arguments as the user typed them, in UTF-8.
std::vector<std::string> CommandLineArguments();
// What a Windows error code means, in words.
std::string ErrorWords(DWORD code);
