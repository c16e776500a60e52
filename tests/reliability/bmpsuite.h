// The public BMP Suite corpus beside the repository: its files, by folder (g good, q questionable,
// b bad, x related formats), and the good variants that boatview refuses.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The corpus is looked for where the build was told it is; its tests are skipped without it.
inline bool bmpSuitePresent()
{
    return std::filesystem::is_directory(std::filesystem::path(BMPSUITE_DIR) / "g");
}

struct SuiteFile {
    std::string folder;  // "g", "q", "b" or "x"
    std::string path;
    std::string name;  // folder/file, for messages
};

inline std::vector<SuiteFile> bmpSuiteFiles()
{
    std::vector<SuiteFile> files;
    for (const char* folder : {"g", "q", "b", "x"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BMPSUITE_DIR) / folder))
            if (entry.is_regular_file())
                files.push_back({folder, entry.path().string(), std::string(folder) + "/" + entry.path().filename().string()});
    std::sort(files.begin(), files.end(), [](const SuiteFile& a, const SuiteFile& b) { return a.name < b.name; });
    return files;
}

// Good files whose variant boatview refuses, with the reason where the refusal is boatview's own and
// null where it passes on the decoder's: run-length encoding (4 and 8 bits), and 16- and 24-bit files
// that carry a colour table they do not need. The README lists the same variants.
struct RefusedVariant {
    const char* name;
    const char* problem;
};

inline const RefusedVariant* refusedGoodVariant(const std::string& name)
{
    static const RefusedVariant refused[] = {
        {"g/pal4rle.bmp", nullptr},
        {"g/pal8rle.bmp", nullptr},
        {"g/rgb16-565pal.bmp", "has 1024 unused bytes between its headers and its pixels"},
        {"g/rgb24pal.bmp", "has 1024 unused bytes between its headers and its pixels"},
    };
    for (const RefusedVariant& variant : refused)
        if (name == variant.name)
            return &variant;
    return nullptr;
}

// A reader's reason goes on standard error after the file's name: one short line of printable text.
inline testing::AssertionResult isShortPrintableLine(const std::string& problem)
{
    if (problem.empty() || problem.size() > 120)
        return testing::AssertionFailure() << problem.size() << " characters: " << problem;
    for (char c : problem)
        if (c < ' ' || c > '~')
            return testing::AssertionFailure() << "character " << static_cast<int>(c) << " in: " << problem;
    return testing::AssertionSuccess();
}

// The decoder's reasons are its own and change with its version; boatview only frames them.
inline bool isDecoderReason(const std::string& problem)
{
    const std::string opening = "cannot be read as a bitmap (";
    return problem.size() > opening.size() + 1 && problem.compare(0, opening.size(), opening) == 0 &&
           problem.back() == ')';
}
