/*
 * Sorts a path by the file type from one stat call, which follows links, and words the refusal.
 */
#include "platform/file_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string whyNotARegularFile(const std::string& path)
{
    struct stat status;
    // The order matters: a failed stat leaves `status` unset, so its mode is not read.
    if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode))
        return "";
    if (S_ISDIR(status.st_mode))
        return std::strerror(EISDIR);
    const char* kind = S_ISFIFO(status.st_mode)   ? "a named pipe"
                       : S_ISCHR(status.st_mode)  ? "a character device"
                       : S_ISBLK(status.st_mode)  ? "a block device"
                       : S_ISSOCK(status.st_mode) ? "a socket"
                                                  : nullptr;
    // `kind` is null for a type not listed above, and must not be appended to a string.
    return kind ? std::string("is ") + kind + ", not a regular file" : "is not a regular file";
}
