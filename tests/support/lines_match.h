// Compares a program's whole output with the expected text line by line,
// with placeholders where a measured or machine-given value stands:
//
//   %int    a number without sign: all the digits that follow, at least one
//   %7int   the same right-aligned in a field of 7 (any width): spaces and
//           digits, 7 characters in all, or the digits alone when wider
//   %float  digits, then optionally "." and digits
//   %bar    a bar: all the "|" that follow, none included
//   %text   any characters up to the line end, none included
//   %%      one "%"
//
// A sign is written before the placeholder ("-%int"). Everything else, the
// line ends included, must be there as written, so a text without
// placeholders matches only itself.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Success when `actual` has the lines of `expected`; otherwise the failure
// names the first line that differs and shows it, expected and actual.
::testing::AssertionResult lines_match(const std::string& expected, const std::string& actual);
