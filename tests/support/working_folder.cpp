/*
 * Makes a uniquely named folder and enters it, then steps back out and deletes it on destruction
 * or, if asked, at process exit.
 */
#include "working_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

WorkingFolder::WorkingFolder()
{
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "boatview-test-XXXXXX").string();
    // Replaces the X's in place, so `pattern` then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    std::filesystem::current_path(folder_);
}

namespace {

// An atexit handler takes no arguments, so the path waits here; a later call overwrites it.
std::string folderToRemoveAtExit;

void removeFolderAtExit()
{
    std::error_code ignored;
    std::filesystem::remove_all(folderToRemoveAtExit, ignored);
}

}  // namespace

void WorkingFolder::removeAtExit() const
{
    folderToRemoveAtExit = folder_;
    std::atexit(removeFolderAtExit);
}

WorkingFolder::~WorkingFolder()
{
    std::filesystem::current_path(previous_);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
