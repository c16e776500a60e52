// Indexed triangle meshes as the viewer's ".shad" files hold them, and the few ways the model's parts
// are put together: grids of points (hulls, tubes, solids of revolution), flat caps and boxes.
//
// The shadow pass needs shared vertices, so that triangles on either side of an edge find each other,
// and casting solids closed and wound counter-clockwise from outside. A normal belongs to a triangle
// corner, not to a vertex, so a crease keeps its shared vertex and still shades crisply.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "geometry.h"

struct MeshCorner {
    int vertex;
    Vec3 normal;  // unit length, pointing out of the side from which the corners run counter-clockwise
};

struct MeshTriangle {
    MeshCorner corner[3];
};

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<MeshTriangle> triangles;
    // Written as normal i for vertex i, for a part whose normals are also read by vertex number.
    bool normalsByVertex = false;
};

// Rows by columns of points. Normals follow the grid's own differences, except across a crease
// row or column, where each side takes its own. A row whose points all coincide is a pole: its
// quads become triangles that share the one point.
struct Grid {
    Grid(int rows, int cols);
    Vec3& at(int r, int c) { return points[r * cols + c]; }
    Vec3 at(int r, int c) const;

    int rows, cols;
    bool wrapRows = false, wrapCols = false;
    std::vector<Vec3> points;
    std::vector<char> creaseRow, creaseCol;
};

// One piece of a part: a surface or a solid whose equal points become one shared vertex. Pieces
// never share vertices with each other, so two solids that touch stay two closed solids.
class Piece {
public:
    explicit Piece(Mesh& mesh);

    int vertex(Vec3 p);
    // Skipped when two corners are the same vertex (a grid quad next to a pole).
    void triangle(int a, int b, int c, Vec3 na, Vec3 nb, Vec3 nc);
    // Quads a b c d are wound a→b→c; `flip` reverses the winding and the normals.
    void grid(const Grid& g, bool flip = false);
    // A flat fan over a convex ring; `reversed` runs it against the ring's order.
    void cap(const std::vector<Vec3>& ring, bool reversed);
    // Rings of equal size joined side by side; closed at both ends by flat caps unless it is a loop.
    void tube(const std::vector<std::vector<Vec3>>& rings, const std::vector<char>& creaseCol, bool loop);
    // For a closed piece: reverses it if the volume it encloses comes out negative.
    void orientOutward();
    double signedVolume() const;

private:
    Mesh& mesh_;
    std::map<std::tuple<double, double, double>, int> welded_;
    size_t firstTriangle_;
};

// A closed box: centre and three half-edge vectors.
void addBox(Mesh& mesh, Vec3 centre, Vec3 halfX, Vec3 halfY, Vec3 halfZ);

// Writes the mesh in the viewer's format, every z raised by `raiseZ` on the way out.
void writeShad(const Mesh& mesh, const std::string& path, double raiseZ = 0.0);
