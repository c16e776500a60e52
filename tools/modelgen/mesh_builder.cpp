/*
 * Turns grids of points, tubes, caps and boxes into indexed triangles with a normal at each
 * corner, and writes the finished mesh as text. A Piece adds to a shared Mesh, welding equal
 * points to one vertex while normals stay with the corners, so a crease can shade two ways at a
 * single vertex. Grids get their normals from neighbouring points, caps and boxes get flat ones.
 * Once a closed piece is complete, orientOutward can turn it by the sign of its volume, and this
 * has to happen before another piece adds triangles to the same mesh.
 */
#include "mesh_builder.h"

#include <cstdio>
#include <cstdlib>

Grid::Grid(int rows, int cols)
    : rows(rows), cols(cols), points(static_cast<size_t>(rows) * cols), creaseRow(rows, 0), creaseCol(cols, 0)
{
}

// On a wrapped axis an index one step outside folds back: with 8 rows, -1 reads row 7 and 8 reads
// row 0. On an unwrapped axis the caller must stay in range.
Vec3 Grid::at(int r, int c) const
{
    if (wrapRows)
        r = (r + rows) % rows;
    if (wrapCols)
        c = (c + cols) % cols;
    return points[r * cols + c];
}

namespace {

// A pole is a row whose points are all the same. The comparison is exact, so a row meant as a pole
// must be filled with one identical value.
bool isPole(const Grid& g, int r)
{
    for (int c = 1; c < g.cols; ++c) {
        const Vec3 a = g.at(r, 0), b = g.at(r, c);
        if (a.x != b.x || a.y != b.y || a.z != b.z)
            return false;
    }
    return true;
}

// Counts bands of quads, not rows of points: 5 rows make 4 bands, or 5 when the last joins the
// first.
int rowCount(const Grid& g) { return g.wrapRows ? g.rows : g.rows - 1; }
int colCount(const Grid& g) { return g.wrapCols ? g.cols : g.cols - 1; }

// The normal of the one triangle that a quad next to a pole leaves.
Vec3 poleBandNormal(const Grid& g, int r0, int c)
{
    const Vec3 a = g.at(r0, c), b = g.at(r0, c + 1), cc = g.at(r0 + 1, c + 1), d = g.at(r0 + 1, c);
    return isPole(g, r0) ? cross(cc - a, d - a) : cross(b - a, cc - a);
}

// Normal at corner (r, c) of the quad whose first corner is (r0, c0).
Vec3 cornerNormal(const Grid& g, int r0, int c0, int r, int c)
{
    // All triangles round the pole contribute, weighted by area because the cross products are not
    // normalized first. Each corner at the pole thus gets the same normal and the tip shades
    // smoothly.
    if (isPole(g, r)) {
        Vec3 sum;
        for (int k = 0; k < colCount(g); ++k)
            sum = sum + poleBandNormal(g, r0, k);
        return normalize(sum);
    }
    // Inside a smooth stretch the difference spans both neighbours, so adjoining quads agree on
    // the normal. At a crease or open edge it stays within this quad, so the quads on either side
    // of a crease may differ. The modulo is for wrapped grids, where r or c can equal the row or
    // column count.
    const bool rowInside = (g.wrapRows || (r > 0 && r < g.rows - 1)) && !g.creaseRow[(r + g.rows) % g.rows];
    const bool colInside = (g.wrapCols || (c > 0 && c < g.cols - 1)) && !g.creaseCol[(c + g.cols) % g.cols];
    const Vec3 alongRows = rowInside ? g.at(r + 1, c) - g.at(r - 1, c) : g.at(r0 + 1, c) - g.at(r0, c);
    const Vec3 alongCols = colInside ? g.at(r, c + 1) - g.at(r, c - 1) : g.at(r, c0 + 1) - g.at(r, c0);
    // This order of the cross product matches the winding in Piece::grid: along the columns first,
    // then the rows.
    const Vec3 n = cross(alongCols, alongRows);
    if (length(n) > 1e-12)
        return normalize(n);
    // Two welded points leave no difference to go by; the quad's own diagonals still have one.
    return normalize(cross(g.at(r0 + 1, c0 + 1) - g.at(r0, c0), g.at(r0 + 1, c0) - g.at(r0, c0 + 1)));
}

}  // namespace

// Remembering where this piece's triangles begin lets signedVolume and orientOutward leave earlier
// pieces alone.
Piece::Piece(Mesh& mesh) : mesh_(mesh), firstTriangle_(mesh.triangles.size()) {}

// Points weld only when all three coordinates are exactly equal, so a shared point should be
// computed once or by the same arithmetic.
int Piece::vertex(Vec3 p)
{
    const auto key = std::make_tuple(p.x, p.y, p.z);
    const auto found = welded_.find(key);
    if (found != welded_.end())
        return found->second;
    mesh_.vertices.push_back(p);
    const int index = static_cast<int>(mesh_.vertices.size()) - 1;
    welded_.emplace(key, index);
    return index;
}

void Piece::triangle(int a, int b, int c, Vec3 na, Vec3 nb, Vec3 nc)
{
    // Beside a pole two corners of a quad weld together, and this drops the triangle that
    // collapses. With the pole in the first row, v[0] equals v[1], so only the second triangle
    // remains.
    if (a == b || b == c || c == a)
        return;
    mesh_.triangles.push_back({{{a, na}, {b, nb}, {c, nc}}});
}

void Piece::grid(const Grid& g, bool flip)
{
    const double sign = flip ? -1.0 : 1.0;
    for (int r = 0; r < rowCount(g); ++r) {
        for (int c = 0; c < colCount(g); ++c) {
            const int rs[4] = {r, r, r + 1, r + 1}, cs[4] = {c, c + 1, c + 1, c};
            int v[4];
            Vec3 n[4];
            for (int k = 0; k < 4; ++k) {
                v[k] = vertex(g.at(rs[k], cs[k]));
                n[k] = sign * cornerNormal(g, r, c, rs[k], cs[k]);
            }
            // Winding and normals must turn over together, or the lit side and the front side
            // would disagree.
            if (flip) {
                triangle(v[0], v[2], v[1], n[0], n[2], n[1]);
                triangle(v[0], v[3], v[2], n[0], n[3], n[2]);
            } else {
                triangle(v[0], v[1], v[2], n[0], n[1], n[2]);
                triangle(v[0], v[2], v[3], n[0], n[2], n[3]);
            }
        }
    }
}

// A fan from ring[0] with one flat normal, so the ring should be flat and convex with at least
// three points. Summing the cross products weights the normal by area, which keeps one thin
// triangle from spoiling it.
void Piece::cap(const std::vector<Vec3>& ring, bool reversed)
{
    const int n = static_cast<int>(ring.size());
    Vec3 sum;
    for (int k = 1; k + 1 < n; ++k)
        sum = sum + cross(ring[k] - ring[0], ring[k + 1] - ring[0]);
    const Vec3 normal = reversed ? -normalize(sum) : normalize(sum);
    for (int k = 1; k + 1 < n; ++k) {
        const int a = vertex(ring[0]), b = vertex(ring[k]), c = vertex(ring[k + 1]);
        if (reversed)
            triangle(a, c, b, normal, normal, normal);
        else
            triangle(a, b, c, normal, normal, normal);
    }
}

// Each ring must have as many points as the first, and creaseCol one entry per ring point.
void Piece::tube(const std::vector<std::vector<Vec3>>& rings, const std::vector<char>& creaseCol, bool loop)
{
    Grid g(static_cast<int>(rings.size()), static_cast<int>(rings[0].size()));
    g.wrapCols = true;
    g.wrapRows = loop;
    g.creaseCol = creaseCol;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c)
            g.at(r, c) = rings[r][c];
    if (!loop)
        g.creaseRow.front() = g.creaseRow.back() = 1;
    grid(g);
    if (!loop) {
        // The sides run each end ring's edges one way; its cap must run them the other.
        cap(rings.front(), true);
        cap(rings.back(), false);
    }
}

// Adds up signed tetrahedra from the origin to each triangle. For a closed surface the sum is the
// enclosed volume wherever the piece lies, positive when the triangles run counterclockwise seen
// from outside.
double Piece::signedVolume() const
{
    double volume = 0;
    for (size_t t = firstTriangle_; t < mesh_.triangles.size(); ++t) {
        const MeshTriangle& tri = mesh_.triangles[t];
        const Vec3 a = mesh_.vertices[tri.corner[0].vertex], b = mesh_.vertices[tri.corner[1].vertex],
                   c = mesh_.vertices[tri.corner[2].vertex];
        volume += dot(a, cross(b, c)) / 6.0;
    }
    return volume;
}

void Piece::orientOutward()
{
    if (signedVolume() >= 0)
        return;
    // The whole piece turns over at once, so its triangles must already be wound consistently.
    // Swapping entire corners keeps each normal with its vertex.
    for (size_t t = firstTriangle_; t < mesh_.triangles.size(); ++t) {
        MeshTriangle& tri = mesh_.triangles[t];
        std::swap(tri.corner[1], tri.corner[2]);
        for (MeshCorner& corner : tri.corner)
            corner.normal = -corner.normal;
    }
}

// The three half vectors run from the centre to the face centres. They should be perpendicular, as
// each also serves as the normal of its two faces.
void addBox(Mesh& mesh, Vec3 centre, Vec3 halfX, Vec3 halfY, Vec3 halfZ)
{
    // Corner k lies on the + side of axis a when bit a of k is set; each corner is computed once, so
    // the faces that meet there share it exactly.
    Piece box(mesh);
    const Vec3 axes[3] = {halfX, halfY, halfZ};
    Vec3 corner[8];
    int index[8];
    for (int k = 0; k < 8; ++k) {
        corner[k] = centre;
        for (int a = 0; a < 3; ++a)
            corner[k] = corner[k] + ((k >> a) & 1 ? 1.0 : -1.0) * axes[a];
        index[k] = box.vertex(corner[k]);
    }
    for (int a = 0; a < 3; ++a) {
        // b and c are the bits of the other two axes, and the quad walks round the face by
        // changing one bit at a time. For a = 0 and side 1 the corners are 1, 3, 7, 5.
        const int b = 1 << ((a + 1) % 3), c = 1 << ((a + 2) % 3);
        for (int side : {0, 1}) {
            const int base = side << a;
            const int quad[4] = {base, base | b, base | b | c, base | c};
            const Vec3 outward = normalize((side ? 1.0 : -1.0) * axes[a]);
            // The walk faces outward on only one of two opposite sides, and a mirrored set of axes
            // swaps which; the test reverses it where needed.
            const bool along = dot(cross(corner[quad[1]] - corner[quad[0]], corner[quad[2]] - corner[quad[0]]), outward) > 0;
            const int order[4] = {quad[0], along ? quad[1] : quad[3], quad[2], along ? quad[3] : quad[1]};
            box.triangle(index[order[0]], index[order[1]], index[order[2]], outward, outward, outward);
            box.triangle(index[order[0]], index[order[2]], index[order[3]], outward, outward, outward);
        }
    }
}

namespace {

// Six decimals keep a hundredth of a thousandth of a unit; a rounded -0 is written as 0.
void formatNumber(char* out, size_t size, double value)
{
    std::snprintf(out, size, "%.6f", value);
    // writeShad compares normals by their text, so "-0.000000" and "0.000000" would otherwise
    // count as different.
    if (std::atof(out) == 0.0)
        std::snprintf(out, size, "0.000000");
}

std::string formatVector(Vec3 v)
{
    char x[32], y[32], z[32];
    formatNumber(x, sizeof x, v.x);
    formatNumber(y, sizeof y, v.y);
    formatNumber(z, sizeof z, v.z);
    return std::string(x) + " " + y + " " + z;
}

}  // namespace

void writeShad(const Mesh& mesh, const std::string& path, double raiseZ)
{
    // Equal normals are written once, unless each vertex must have its own.
    std::vector<std::string> normals;
    std::map<std::string, int> normalIndex;
    std::vector<int> cornerNormal;
    // One slot per vertex, and the last corner to use a vertex sets its normal, so corners sharing
    // a vertex should agree.
    if (mesh.normalsByVertex)
        normals.resize(mesh.vertices.size());
    for (const MeshTriangle& tri : mesh.triangles) {
        for (const MeshCorner& corner : tri.corner) {
            const std::string text = formatVector(normalize(corner.normal));
            if (mesh.normalsByVertex) {
                normals[corner.vertex] = text;
                cornerNormal.push_back(corner.vertex);
                continue;
            }
            // If the text is already known, emplace leaves the map alone and returns the existing
            // entry, whose index the corner reuses.
            auto inserted = normalIndex.emplace(text, static_cast<int>(normals.size()));
            if (inserted.second)
                normals.push_back(text);
            cornerNormal.push_back(inserted.first->second);
        }
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fprintf(file, "vertices %zu\nnormals %zu\nfaces %zu\n", mesh.vertices.size(), normals.size(),
                 mesh.triangles.size());
    for (const Vec3& v : mesh.vertices)
        std::fprintf(file, "%s\n", formatVector({v.x, v.y, v.z + raiseZ}).c_str());
    for (const std::string& n : normals)
        std::fprintf(file, "%s\n", n.c_str());
    // The middle number of each corner is read and never used; it repeats the vertex number.
    size_t k = 0;
    // Visits corners in the same order as the loop that filled cornerNormal, so k stays in step.
    // Indices in the file start at 1.
    for (const MeshTriangle& tri : mesh.triangles) {
        for (int c = 0; c < 3; ++c, ++k) {
            const int v = tri.corner[c].vertex + 1;
            std::fprintf(file, c == 2 ? "%d %d %d\n" : "%d %d %d ", v, v, cornerNormal[k] + 1);
        }
    }
    // Buffered output may reach the disk only on closing, so a full disk can first show up here.
    if (std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}
