// A fresh folder for the files a test writes, made the working directory while it lasts.
#pragma once

#include <string>

// Under the system's temporary folder; the old working directory comes back and the folder goes
// when it ends.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    // For a process that is about to end without unwinding (a death test's child): the folder still goes.
    void removeAtExit() const;
    const std::string& path() const { return folder_; }

    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::string previous_;
    std::string folder_;
};
