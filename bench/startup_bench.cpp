// Times the viewer's start-up: reading the fourteen parts, then the scene set-up (materials, lights,
// textures, texture coordinates and, last, the shadow meshes), on the sample model and on models made
// here. Prints the figures; it judges nothing.
//
//   startup_bench [sample-model-folder] [--all-largest]     (needs an X display, e.g. under xvfb-run)
#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "mesh/mesh_loader.h"
#include "mesh/mesh_store.h"
#include "picture.h"
#include "scene/scene_setup.h"
#include "shadow/shadow_mesh.h"

namespace fs = std::filesystem;

namespace {

// An odd number of runs lets median() return a figure that was really measured.
constexpr int runs = 3;

// Runs the work once on the calling thread; the steady clock cannot jump when the system time is
// set.
double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A closed torus of 2 x around x along triangles, written as a ".shad" file with one normal a vertex.
void writeTorus(const fs::path& path, int around, int along, float z)
{
    const double bigRadius = 30, smallRadius = 8, pi = 3.14159265358979;
    std::string text;
    const int vertices = around * along;
    // The mesh reader takes this header as three label-and-count pairs. At 100 x 100 it announces
    // 10,000 vertices, 10,000 normals and 20,000 faces, the last exactly MaxMeshElements.
    text += "vertices " + std::to_string(vertices) + " normals " + std::to_string(vertices) + " faces " +
            std::to_string(2 * vertices) + "\n";
    char line[96];
    // The reader expects every vertex before the first normal, so the grid is walked twice in the
    // same order; vertex n and normal n then belong to the same point.
    for (int normals = 0; normals < 2; ++normals)
        for (int i = 0; i < around; ++i)
            for (int j = 0; j < along; ++j) {
                const double u = 2 * pi * i / around, v = 2 * pi * j / along;
                const double nx = std::cos(v) * std::cos(u), ny = std::cos(v) * std::sin(u), nz = std::sin(v);
                if (normals)
                    std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", nx, ny, nz);
                else
                    std::snprintf(line, sizeof line, "%.5f %.5f %.5f\n", (bigRadius + smallRadius * std::cos(v)) * std::cos(u),
                                  (bigRadius + smallRadius * std::cos(v)) * std::sin(u), z + smallRadius * nz);
                text += line;
            }
    // The remainders join the last ring to the first, which closes the surface, and the 1 is added
    // because the file counts from 1. For 40 x 30, index(39, 29) is 1200 and index(40, 30) is 1
    // again.
    auto index = [&](int i, int j) { return (i % around) * along + (j % along) + 1; };
    // A corner is three numbers: vertex, a second one that is only stored, and normal.
    auto corner = [&](int n) { return std::to_string(n) + " " + std::to_string(n) + " " + std::to_string(n) + " "; };
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < along; ++j) {
            // Each grid square is cut along a-c. Both triangles run counter-clockwise seen from
            // outside, so neighbours cross a shared edge in opposite directions.
            const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            text += corner(a) + corner(b) + corner(c) + "\n" + corner(a) + corner(c) + corner(d) + "\n";
        }
    // The temporary stream is flushed and closed at the end of this statement, before anything
    // reads the file back.
    std::ofstream(path, std::ios::binary) << text;
}

void writeTextures(const fs::path& folder)
{
    Picture picture{256, 256, std::vector<unsigned char>(256 * 256 * 3)};
    // The remainder keeps each value in 0..250, so the cast to a byte loses nothing.
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] = static_cast<unsigned char>(i * 7 % 251);
    for (const std::string& name : textureFileNames)
        writeBitmap((folder / name).string(), picture);
}

// `torusSize(part)` gives (around, along) of each part's torus.
void writeModel(const fs::path& folder, const std::function<std::pair<int, int>(int)>& torusSize)
{
    fs::create_directories(folder);
    for (int part = 0; part < partCount; ++part) {
        const auto [around, along] = torusSize(part);
        writeTorus(folder / meshFileNames[part], around, along, static_cast<float>(part));
    }
    writeTextures(folder);
}

// Looks only for the names; a file that is there but unusable shows up later, when bench() loads
// it.
bool holdsWholeModel(const fs::path& folder)
{
    for (const std::string& name : meshFileNames)
        if (!fs::exists(folder / name))
            return false;
    for (const std::string& name : textureFileNames)
        if (!fs::exists(folder / name))
            return false;
    return true;
}

// The entry point's own load; a model that does not load is said and not timed.
bool loadModel()
{
    const MeshLoad load = loadAllParts();
    if (load.outcome != MeshLoad::loaded)
        std::fprintf(stderr, "%s: %s\n", currentMeshFileName.c_str(), load.reason.c_str());
    return load.outcome == MeshLoad::loaded;
}

// The tables start zero in a real run, and the neighbour search relies on it.
void clearTables()
{
    std::memset(static_cast<void*>(meshModels), 0, sizeof meshModels);
    std::memset(static_cast<void*>(shadowMeshes), 0, sizeof shadowMeshes);
}

// Takes its own copy to sort, and needs at least one value. With 0.5, 0.2 and 0.3 it returns
// element 1 of the sorted list, 0.3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void bench(const char* label, const fs::path& folder)
{
    // Mesh names are opened relative to the working directory, so it moves to the model. Both
    // exits put it back, or a later relative folder would be resolved from the wrong place.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    std::vector<double> load, setup, shadows;
    long faces = 0, biggest = 0;
    for (int run = 0; run < runs; ++run) {
        clearTables();
        bool loaded = true;
        // secondsOf() drops results, so the outcome comes out through the captured flag.
        load.push_back(secondsOf([&] { loaded = loadModel(); }));
        if (!loaded) {
            std::printf("%-34s cannot be loaded\n", label);
            fs::current_path(previous);
            return;
        }
        setup.push_back(secondsOf(initScene));
        // Waits for GL work still queued, after the set-up's clock has stopped, so that it cannot
        // run into the shadow timing.
        glFinish();
        // The shadow meshes alone, built again from zero as the set-up's last step builds them.
        std::memset(static_cast<void*>(shadowMeshes), 0, sizeof shadowMeshes);
        shadows.push_back(secondsOf(buildShadowMeshes));
    }
    for (int part = 0; part < partCount; ++part) {
        faces += meshModels[part].faceCount;
        biggest = std::max<long>(biggest, meshModels[part].faceCount);
    }
    // Start-up is the sum of two medians, which may come from different runs; the shadows are not
    // added, being part of the set-up already.
    std::printf("%-34s %7ld %7ld %10.4f %10.4f %10.4f %10.4f\n", label, faces, biggest, median(load), median(setup),
                median(shadows), median(load) + median(setup));
    fs::current_path(previous);
}

// freeglut ends the program if a window is to be drawn without a display callback.
void ignoreDisplay() {}

}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("boatview start-up bench");
    glutDisplayFunc(ignoreDisplay);
    // Handles the window's pending events once and returns, unlike glutMainLoop().
    glutMainLoopEvent();

    std::string pattern = (fs::temp_directory_path() / "boatview-bench-XXXXXX").string();
    // mkdtemp() overwrites the six X's in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) {
        std::perror("temporary folder");
        return 1;
    }
    const fs::path scratch = pattern;
    fs::path sample = BOATVIEW_SAMPLE_MODEL_DIR;
    bool allLargest = false;
    // glutInit() has already removed the options it knows; of several folders the last one counts.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--all-largest")
            allLargest = true;
        else
            sample = argv[i];
    }

    std::printf("median of %d runs, seconds; start-up = load + set-up, which includes the shadow meshes\n", runs);
    std::printf("%-34s %7s %7s %10s %10s %10s %10s\n", "model", "faces", "largest", "load", "set-up", "shadows",
                "start-up");
    if (holdsWholeModel(sample))
        bench("sample model", sample);
    else
        std::printf("%-34s not found in %s\n", "sample model", sample.string().c_str());

    writeModel(scratch / "modest", [](int) { return std::make_pair(40, 30); });
    bench("14 tori of 2,400 triangles", scratch / "modest");

    // The largest part a mesh file may hold, among small ones.
    writeModel(scratch / "one-largest", [](int part) { return part == parts::ribs ? std::make_pair(100, 100) : std::make_pair(10, 10); });
    // The ribs have 2 x 100 x 100 = 20,000 triangles and the other thirteen parts 200 each, 22,600
    // in all.
    bench("the ribs at 20,000 triangles", scratch / "one-largest");

    if (allLargest) {
        writeModel(scratch / "all-largest", [](int) { return std::make_pair(100, 100); });
        bench("every part at 20,000 triangles", scratch / "all-largest");
    }

    fs::remove_all(scratch);
    return 0;
}
