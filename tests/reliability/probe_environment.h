// The frame probe's settings for a viewer started from a reliability test. Whatever the test itself
// runs with in LD_PRELOAD (the sanitizer build's runtime and the Mesa libraries it keeps loaded) is
// kept in front of the probe, so the viewer runs under the same conditions as the test.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "viewer_session.h"

inline std::vector<std::string> probeEnvironment(const std::string& dir)
{
    std::vector<std::string> settings = frameProbe(dir);
    const char* inherited = std::getenv("LD_PRELOAD");
    const std::string key = "LD_PRELOAD=";
    if (inherited && *inherited)
        for (std::string& setting : settings)
            if (setting.compare(0, key.size(), key) == 0)
                setting = key + inherited + " " + setting.substr(key.size());
    return settings;
}
