// Tells a regular file from the other things a name can stand for, before the file is opened.
#pragma once

#include <string>

// Empty when `path` names a regular file once links are followed, or cannot be looked up at all (its
// open then says why). Otherwise why it is no file to read a model from, e.g. "is a named pipe, not
// a regular file": opening a named pipe blocks until something writes to it, and a device or a
// socket can be read for ever.
std::string whyNotARegularFile(const std::string& path);
