// The public BMP Suite corpus beside the repository: its files, by folder (g good, q questionable,
// b bad, x related formats), and the good variants that our decoder does not take.
#pragma once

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

// Good files whose variant the decoder refuses: run-length encoding (4 and 8 bits), and 16- and
// 24-bit files that carry a colour table they do not need. The README lists the same variants.
inline bool refusedGoodVariant(const std::string& name)
{
    for (const char* refused : {"g/pal4rle.bmp", "g/pal8rle.bmp", "g/rgb16-565pal.bmp", "g/rgb24pal.bmp"})
        if (name == refused)
            return true;
    return false;
}
