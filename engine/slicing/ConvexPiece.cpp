/*
 * Cuts a convex triangle mesh into smaller closed convex pieces. A piece keeps shared vertices and
 * two triangle lists, the original skin in surface and the faces made by cutting in cut.
 * SplitConvex sorts triangles to the two sides of a plane, divides those that straddle it,
 * collects the outline of the cross-section and closes both halves with a cap. SliceConvex repeats
 * this with random planes until it has enough pieces, and FromMesh and ToMesh convert from and to
 * render meshes. The method relies on convexity throughout: the cross-section is one convex
 * outline that a fan can fill.
 */
#include "engine/slicing/ConvexPiece.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/Mesh.h"
#include "engine/system/RandomSource.h"

namespace engine {
namespace {

using Vertex = ConvexPiece::Vertex;

// Orders points by x, then y, then z, giving an edge's two ends the same order whichever triangle
// names them.
bool Before(Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
  Vertex v;
  v.position = Vector3::LerpUnclamped(a.position, b.position, t);
  // A blend of two unit normals is shorter than 1, so it is scaled back.
  v.normal = Vector3::LerpUnclamped(a.normal, b.normal, t).Normalized();
  v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
             a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
  v.uv = {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t};
  return v;
}

// Builds one side of a split: vertices are copied in on first use.
class Side {
 public:
  // map_ holds the new index of each source vertex, -1 until it is copied. Triangles that shared a
  // vertex before the split still share it afterwards.
  explicit Side(size_t sourceCount) : map_(sourceCount, -1) {}

  std::uint32_t Source(const ConvexPiece& from, std::uint32_t i) {
    if (map_[i] < 0) {
      map_[i] = static_cast<int>(piece.vertices.size());
      piece.vertices.push_back(from.vertices[i]);
    }
    return static_cast<std::uint32_t>(map_[i]);
  }
  // Always a new vertex, so a cut edge gets one from each triangle beside it; they meet because
  // their positions are equal.
  std::uint32_t Add(const Vertex& v) {
    piece.vertices.push_back(v);
    return static_cast<std::uint32_t>(piece.vertices.size() - 1);
  }
  // A convex polygon as a fan, in its own winding.
  void Polygon(const std::vector<std::uint32_t>& poly, std::vector<std::uint32_t>& out) {
    // Four points give (0, 1, 2) and (0, 2, 3); fewer than three give nothing.
    for (size_t k = 1; k + 1 < poly.size(); ++k) {
      out.push_back(poly[0]);
      out.push_back(poly[k]);
      out.push_back(poly[k + 1]);
    }
  }

  ConvexPiece piece;

 private:
  std::vector<int> map_;
};

// Triangle (a, b, c) facing `outward` (faces wind so Cross(b - a, c - a) points out).
void Facing(std::vector<std::uint32_t>& out, const std::vector<Vertex>& v, std::uint32_t a,
            std::uint32_t b, std::uint32_t c, Vector3 outward) {
  Vector3 face = Vector3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
  // Swapping two corners reverses the winding, so callers need not know which way round their
  // points run.
  if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
  out.insert(out.end(), {a, b, c});
}

void AddCap(Side& side, const std::vector<Vector3>& ring, Vector3 centre, Vector3 outward,
            Vector3 u, Vector3 v) {
  auto vertexAt = [&](Vector3 p) {
    Vertex x;
    x.position = p;
    x.normal = outward;
    // Texture coordinates are distances along u and v in the mesh's own units, so a pattern keeps
    // its scale on caps of different size.
    x.uv = {Vector3::Dot(p, u), Vector3::Dot(p, v)};
    return side.Add(x);
  };
  // The cap gets its own vertices, because the skin's vertices at the rim carry other normals. A
  // ring of 4 points adds 5 vertices and 4 triangles, the last one wrapping back to the first
  // point.
  std::uint32_t c = vertexAt(centre);
  std::vector<std::uint32_t> idx;
  for (Vector3 p : ring) idx.push_back(vertexAt(p));
  for (size_t k = 0; k < idx.size(); ++k)
    Facing(side.piece.cut, side.piece.vertices, c, idx[k], idx[(k + 1) % idx.size()], outward);
}

}  // namespace

ConvexPiece ConvexPiece::FromMesh(const Mesh& mesh) {
  ConvexPiece p;
  const auto& pos = mesh.vertices();
  p.vertices.resize(pos.size());
  for (size_t i = 0; i < pos.size(); ++i) {
    Vertex& v = p.vertices[i];
    v.position = pos[i];
    // An attribute that is absent or of another length is skipped, leaving the vertex its default.
    if (mesh.normals().size() == pos.size()) v.normal = mesh.normals()[i];
    if (mesh.colors().size() == pos.size()) v.color = mesh.colors()[i];
    if (mesh.uv().size() == pos.size()) v.uv = mesh.uv()[i];
  }
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    std::vector<std::uint32_t> tris = mesh.GetTriangles(s);
    // Submesh 0 is the skin and any further ones count as cut faces. Indices need no shift because
    // the submeshes share one vertex array.
    auto& into = s == 0 ? p.surface : p.cut;
    into.insert(into.end(), tris.begin(), tris.end());
  }
  return p;
}

std::shared_ptr<Mesh> ConvexPiece::ToMesh() const {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> pos, nrm;
  std::vector<Color> col;
  std::vector<Vector2> uv;
  for (const Vertex& v : vertices) {
    pos.push_back(v.position);
    nrm.push_back(v.normal);
    col.push_back(v.color);
    uv.push_back(v.uv);
  }
  mesh->SetVertices(std::move(pos));
  mesh->SetNormals(std::move(nrm));
  mesh->SetColors(std::move(col));
  mesh->SetUVs(std::move(uv));
  // The same order FromMesh reads, so a sliced piece can be converted back and sliced again.
  mesh->SetSubMeshes({surface, cut});
  return mesh;
}

// Adds signed tetrahedra from the origin to each triangle. The result is positive when the
// triangles wind outwards, and the piece must be closed, which is why both lists count. For the
// corner tetrahedron with unit edges along the axes just the slanted face contributes, 1, giving 1
// / 6.
float ConvexPiece::Volume() const {
  double sum = 0;
  for (const auto* list : {&surface, &cut})
    for (size_t i = 0; i + 2 < list->size(); i += 3) {
      Vector3 a = vertices[(*list)[i]].position, b = vertices[(*list)[i + 1]].position,
              c = vertices[(*list)[i + 2]].position;
      sum += Vector3::Dot(a, Vector3::Cross(b, c));
    }
  return static_cast<float>(sum / 6.0);
}

// The mean of the stored vertices, not the centre of mass: repeated vertices weigh more. For a
// convex piece it still lies within the piece, which is what SliceConvex needs.
Vector3 ConvexPiece::Centroid() const {
  if (vertices.empty()) return {};
  Vector3 sum;
  for (const Vertex& v : vertices) sum += v.position;
  return sum / static_cast<float>(vertices.size());
}

std::optional<std::pair<ConvexPiece, ConvexPiece>> SplitConvex(const ConvexPiece& piece,
                                                               const SlicePlane& plane) {
  size_t n = piece.vertices.size();
  if (n < 4) return std::nullopt;
  float extent = 0;
  for (const Vertex& v : piece.vertices)
    extent = std::max(extent, (v.position - piece.vertices[0].position).Magnitude());
  // Tolerance grows with the piece: an extent of 20 gives 0.0002, and anything up to 1 gives
  // 0.00001.
  const float eps = 1e-5f * std::max(extent, 1.0f);

  std::vector<float> dist(n);
  std::vector<int> side(n);
  bool anyFront = false, anyBack = false;
  for (size_t i = 0; i < n; ++i) {
    dist[i] = plane.Distance(piece.vertices[i].position);
    // 1 is in front, -1 behind, 0 on the plane within the tolerance. Snapping near points to the
    // plane avoids needle-thin triangles beside it.
    side[i] = dist[i] > eps ? 1 : dist[i] < -eps ? -1 : 0;
    anyFront = anyFront || side[i] > 0;
    anyBack = anyBack || side[i] < 0;
  }
  // The plane misses the piece or just touches it.
  if (!anyFront || !anyBack) return std::nullopt;

  Side front(n), back(n);
  std::vector<Vector3> ring;  // every point of the cross-section's outline
  auto onRing = [&](Vector3 p) {
    // Neighbouring triangles report the same point, so near duplicates are dropped before the
    // outline is built.
    for (Vector3 q : ring)
      if ((p - q).SqrMagnitude() <= eps * eps) return;
    ring.push_back(p);
  };
  // Both triangles of an edge must cut it at the very same point: compute from the endpoint
  // that sorts first.
  auto cutPoint = [&](std::uint32_t a, std::uint32_t b) {
    const Vertex& va = piece.vertices[a];
    const Vertex& vb = piece.vertices[b];
    bool flip = Before(vb.position, va.position);
    const Vertex& p = flip ? vb : va;
    const Vertex& q = flip ? va : vb;
    float dp = flip ? dist[b] : dist[a], dq = flip ? dist[a] : dist[b];
    // The ends lie on opposite sides, so the divisor cannot be 0. Distances 3 and -1 give t = 3 /
    // 4.
    Vertex x = Lerp(p, q, dp / (dp - dq));
    onRing(x.position);
    return x;
  };

  for (int list = 0; list < 2; ++list) {
    const auto& tris = list == 0 ? piece.surface : piece.cut;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      std::uint32_t v[3] = {tris[t], tris[t + 1], tris[t + 2]};
      int s[3] = {side[v[0]], side[v[1]], side[v[2]]};
      // Corners on the plane belong to the outline too, even when their triangle is not divided.
      for (int k = 0; k < 3; ++k)
        if (s[k] == 0) onRing(piece.vertices[v[k]].position);
      bool noBack = s[0] >= 0 && s[1] >= 0 && s[2] >= 0;
      bool noFront = s[0] <= 0 && s[1] <= 0 && s[2] <= 0;
      Side* whole = nullptr;
      if (noBack && noFront) {
        // Lying in the plane: it bounds the half it faces away from.
        Vector3 face = Vector3::Cross(piece.vertices[v[1]].position - piece.vertices[v[0]].position,
                                      piece.vertices[v[2]].position - piece.vertices[v[0]].position);
        whole = Vector3::Dot(face, plane.normal) > 0 ? &back : &front;
      } else if (noBack) {
        whole = &front;
      } else if (noFront) {
        whole = &back;
      }
      if (whole) {
        auto& out = list == 0 ? whole->piece.surface : whole->piece.cut;
        for (std::uint32_t i : v) out.push_back(whole->Source(piece, i));
        continue;
      }
      // Walks the triangle's edges, building the polygon left on each side in the original
      // winding. With sides 1, 1, -1 the front gets corner 0, corner 1 and two cut points, a quad,
      // and the back gets a triangle. A corner on the plane goes to both.
      std::vector<std::uint32_t> fp, bp;
      for (int k = 0; k < 3; ++k) {
        std::uint32_t cur = v[k], next = v[(k + 1) % 3];
        if (s[k] >= 0) fp.push_back(front.Source(piece, cur));
        if (s[k] <= 0) bp.push_back(back.Source(piece, cur));
        // Negative just for ends strictly on opposite sides; an edge that ends on the plane needs
        // no new point.
        if (s[k] * s[(k + 1) % 3] < 0) {
          Vertex x = cutPoint(cur, next);
          fp.push_back(front.Add(x));
          bp.push_back(back.Add(x));
        }
      }
      front.Polygon(fp, list == 0 ? front.piece.surface : front.piece.cut);
      back.Polygon(bp, list == 0 ? back.piece.surface : back.piece.cut);
    }
  }
  // Fewer than three outline points enclose no area to cap.
  if (ring.size() < 3 || front.piece.empty() || back.piece.empty()) return std::nullopt;

  // The outline in order around its centre, then a fan on each side.
  Vector3 centre;
  for (Vector3 p : ring) centre += p;
  centre = centre / static_cast<float>(ring.size());
  // The helper axis must not be nearly parallel to the normal, or the cross product would shrink
  // towards zero. A normal along x therefore takes up instead of right.
  Vector3 axis = std::fabs(plane.normal.x) < 0.9f ? Vector3::right() : Vector3::up();
  Vector3 u = Vector3::Cross(plane.normal, axis).Normalized();
  Vector3 w = Vector3::Cross(plane.normal, u);
  // Sorting by angle around the centre gives the outline's order because the cross-section is
  // convex and the centre lies inside it.
  std::sort(ring.begin(), ring.end(), [&](Vector3 a, Vector3 b) {
    return std::atan2(Vector3::Dot(a - centre, w), Vector3::Dot(a - centre, u)) <
           std::atan2(Vector3::Dot(b - centre, w), Vector3::Dot(b - centre, u));
  });
  // Each cap faces away from its own half: the front half lies along the normal, so its cap looks
  // against it.
  AddCap(front, ring, centre, -plane.normal, u, w);
  AddCap(back, ring, centre, plane.normal, u, w);
  return std::make_pair(std::move(front.piece), std::move(back.piece));
}

// Returns the whole piece alone when count is 1 or less, and fewer than count pieces when no
// usable cut is found.
std::vector<ConvexPiece> SliceConvex(const ConvexPiece& whole, int count, RandomSource& random) {
  std::vector<ConvexPiece> pieces{whole};
  // Measured against the whole, not the piece being cut, so the smallest size accepted stays the
  // same as pieces shrink.
  float tiny = std::fabs(whole.Volume()) * 1e-6f;
  while (static_cast<int>(pieces.size()) < count) {
    // A round visits just the pieces present at its start; new halves wait for the next one, which
    // keeps sizes closer together. For count 5 the number goes 1, 2, 4, 5.
    size_t round = pieces.size();
    bool cutAny = false;
    for (size_t i = 0; i < round && static_cast<int>(pieces.size()) < count; ++i) {
      // A few tries: a plane that only grazes the piece leaves a sliver not worth keeping.
      for (int attempt = 0; attempt < 8; ++attempt) {
        // A uniform z with a uniform angle around it spreads directions evenly over the sphere; r
        // is the circle's radius at that height, making the normal unit length.
        float z = random.Range(-1.0f, 1.0f), a = random.Range(0.0f, 6.2831853f);
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        SlicePlane plane{{r * std::cos(a), r * std::sin(a), z}, pieces[i].Centroid()};
        auto halves = SplitConvex(pieces[i], plane);
        if (!halves || halves->first.Volume() <= tiny || halves->second.Volume() <= tiny) continue;
        // One half takes the old slot and the other goes to the end, so the indices still to visit
        // in this round stay valid.
        pieces[i] = std::move(halves->first);
        pieces.push_back(std::move(halves->second));
        cutAny = true;
        break;
      }
    }
    // Without this a whole that cannot be divided would loop forever.
    if (!cutAny) break;
  }
  return pieces;
}

}  // namespace engine
