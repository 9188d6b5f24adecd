// X file loading: the data objects of the file as a tree, then every mesh in
// its frame, merged into one triangle list grouped by material.
#include "platform/xmesh.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/os.h"
#include "platform/xmesh_internal.h"

namespace {

// Limits one material list and also the total over all meshes in the file.
constexpr uint32_t MaxSubsets = 1024;

// One data object: its type word, its name, every number of its own data in
// order (separators dropped) and the objects nested in it.
struct XObject {
  std::string_view type, name;
  std::vector<double> numbers;
  std::vector<uint32_t> children;
};

// Objects sit in one flat list and refer to each other by index; top holds the outermost ones in
// file order. An object is added before its children, so a parent's index is lower than theirs.
struct Parser {
  XTokenReader reader;
  std::vector<XObject> objects;
  std::vector<uint32_t> top;

  // Template bodies are not interpreted, only skipped by counting braces. Reaching the end with a
  // brace still open is a failure.
  bool SkipTemplate() {
    if (reader.Next() != XTOK_NAME || reader.Next() != XTOK_OBRACE) return false;
    int depth = 1;
    while (depth > 0) {
      switch (reader.Next()) {
        case XTOK_OBRACE: depth++; break;
        case XTOK_CBRACE: depth--; break;
        case XTOK_END:
        case XTOK_ERROR: return false;
        default: break;
      }
    }
    return true;
  }

  // A reference to another object: "{ name }", "{ <guid> }" or both.
  bool SkipReference() {
    // The names are read past and not recorded, so a reference adds no child to the object it
    // stands in.
    for (;;) {
      switch (reader.Next()) {
        case XTOK_CBRACE: return true;
        case XTOK_NAME:
        case XTOK_GUID:
        case XTOK_SEPARATOR: break;
        default: return false;
      }
    }
  }

  // The type word has been read; reads the optional name and the body.
  bool ParseObject(std::string_view type, int depth, uint32_t* index) {
    // Each nested object is one more recursive call, so this bounds the stack a file can use.
    if (depth > XMeshMaxDepth) return false;
    std::string_view name;
    XTokenKind t = reader.Next();
    if (t == XTOK_NAME) {
      name = reader.text;
      t = reader.Next();
    }
    if (t != XTOK_OBRACE) return false;
    // Kept as an index, not a reference: parsing a child grows objects and may move every element.
    uint32_t self = static_cast<uint32_t>(objects.size());
    objects.push_back({type, name, {}, {}});
    for (;;) {
      switch (reader.Next()) {
        case XTOK_CBRACE: *index = self; return true;
        // Numbers from the whole body run together in one list; the Builder tells counts from
        // values by position alone.
        case XTOK_NUMBER: objects[self].numbers.push_back(reader.number); break;
        case XTOK_STRING:
        case XTOK_GUID:
        case XTOK_SEPARATOR:
        case XTOK_OTHER: break;
        case XTOK_OBRACE:
          if (!SkipReference()) return false;
          break;
        case XTOK_NAME: {
          uint32_t child;
          if (!ParseObject(reader.text, depth + 1, &child)) return false;
          objects[self].children.push_back(child);
          break;
        }
        default: return false;  // end of data, error, or a template inside an object
      }
    }
  }

  bool ParseFile() {
    for (;;) {
      switch (reader.Next()) {
        case XTOK_END: return true;
        case XTOK_TEMPLATE:
          if (!SkipTemplate()) return false;
          break;
        case XTOK_NAME: {
          uint32_t index;
          if (!ParseObject(reader.text, 1, &index)) return false;
          top.push_back(index);
          break;
        }
        case XTOK_SEPARATOR: break;
        default: return false;
      }
    }
  }
};

struct Mat4 {
  double m[4][4];
};

Mat4 Identity() {
  Mat4 r{};
  for (int i = 0; i < 4; i++) r.m[i][i] = 1;
  return r;
}

// Row vectors: a is applied first, then b.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      for (int k = 0; k < 4; k++) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}

// Finite values beyond the float range would not convert; they saturate.
float ToFloat(double d) {
  if (d > FLT_MAX) return FLT_MAX;
  if (d < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(d);
}

// A count or index: a whole number in 0..limit.
bool AsCount(double d, uint32_t limit, uint32_t* out) {
  // Written as a negated range so that NaN, which fails every comparison, is refused. The cast is
  // reached only by values that fit, such as 3.0 but not 2.5 or -1.
  if (!(d >= 0 && d <= limit) || d != std::floor(d)) return false;
  *out = static_cast<uint32_t>(d);
  return true;
}

// The pointer goes into ps.objects, so it may be used only once parsing has ended and the list no
// longer grows.
const XObject* FirstChild(const Parser& ps, const XObject& o, std::string_view type) {
  for (uint32_t c : o.children)
    if (ps.objects[c].type == type) return &ps.objects[c];
  return nullptr;
}

// Gathers all meshes into out->vertices and two parallel lists: entry t of triSubset belongs to
// entries 3t to 3t+2 of triangles. Finish must run last, once every mesh is in.
struct Builder {
  const Parser& ps;
  XMeshData* out;
  std::vector<uint32_t> triangles;    // three indices each, in file order
  std::vector<uint32_t> triSubset;    // the subset of each triangle
  uint32_t subsetCount = 0;

  bool AddMesh(const XObject& mesh, const Mat4& m) {
    const std::vector<double>& n = mesh.numbers;
    // Indices in the file count from the mesh's own first vertex; base shifts them to the merged
    // list.
    uint32_t base = static_cast<uint32_t>(out->vertices.size());
    uint32_t nv;
    if (n.empty() || !AsCount(n[0], XMeshMaxVertices - base, &nv)) return false;
    size_t pos = 1;
    // Three coordinates per vertex plus the face count after them: 8 vertices need 25 more
    // numbers. This check covers every read up to the face count.
    if (n.size() - pos < 3ull * nv + 1) return false;
    for (uint32_t i = 0; i < nv; i++, pos += 3) {
      double x = n[pos], y = n[pos + 1], z = n[pos + 2];
      XMeshVertex v;
      // Row vector times matrix, with the translation in the fourth row.
      v.x = ToFloat(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0]);
      v.y = ToFloat(x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1]);
      v.z = ToFloat(x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]);
      v.u = v.v = 0;
      out->vertices.push_back(v);
    }
    uint32_t nf;
    if (!AsCount(n[pos++], UINT32_MAX, &nf)) return false;
    // Each face is its corner count and the corners; polygons become fans.
    std::vector<uint32_t> faceFirstTri;
    // nf is only the file's claim here, so the reservation is held to the numbers actually
    // present.
    faceFirstTri.reserve(nf < n.size() ? nf + 1 : n.size());
    for (uint32_t f = 0; f < nf; f++) {
      uint32_t corners;
      if (pos >= n.size() || !AsCount(n[pos++], UINT32_MAX, &corners)) return false;
      if (corners > n.size() - pos) return false;
      // Triangles of face f run from entry f to entry f + 1. A quad followed by a triangle gives
      // 0, 2, 3; a face with under three corners gives an empty run.
      faceFirstTri.push_back(static_cast<uint32_t>(triSubset.size()));
      uint32_t first = 0, prev = 0;
      for (uint32_t c = 0; c < corners; c++) {
        uint32_t index;
        if (nv == 0 || !AsCount(n[pos++], nv - 1, &index)) return false;
        if (c == 0) first = index;
        // From the third corner on, each one closes a triangle with the first and the previous
        // corner: corners 0 1 2 3 give 0 1 2 and 0 2 3.
        if (c >= 2) {
          if (triSubset.size() >= XMeshMaxTriangles) return false;
          triangles.push_back(base + first);
          triangles.push_back(base + prev);
          triangles.push_back(base + index);
          // A placeholder until AssignMaterials fills in the subset.
          triSubset.push_back(0);
        }
        prev = index;
      }
    }
    // The closing entry ends the last face's run.
    faceFirstTri.push_back(static_cast<uint32_t>(triSubset.size()));
    if (const XObject* tc = FirstChild(ps, mesh, "MeshTextureCoords")) {
      uint32_t count;
      // Coordinates pair with vertices by position, so the counts must agree.
      if (tc->numbers.empty() || !AsCount(tc->numbers[0], nv, &count) || count != nv) return false;
      if (tc->numbers.size() - 1 < 2ull * nv) return false;
      for (uint32_t i = 0; i < nv; i++) {
        out->vertices[base + i].u = ToFloat(tc->numbers[1 + 2 * i]);
        out->vertices[base + i].v = ToFloat(tc->numbers[2 + 2 * i]);
      }
    }
    return AssignMaterials(mesh, nf, faceFirstTri);
  }

  // The material list names a material for each face; the faces past its
  // end keep the last one named.  A mesh without a list is one subset.
  bool AssignMaterials(const XObject& mesh, uint32_t nf, const std::vector<uint32_t>& faceFirstTri) {
    uint32_t materials = 0, named = 0;
    const XObject* list = FirstChild(ps, mesh, "MeshMaterialList");
    if (list) {
      const std::vector<double>& n = list->numbers;
      if (n.size() < 2 || !AsCount(n[0], MaxSubsets, &materials) ||
          !AsCount(n[1], UINT32_MAX, &named) || n.size() - 2 < named)
        return false;
    }
    // Every mesh takes its own block of subsets, even for materials no face uses. Two meshes with
    // 2 and 3 materials get 0 to 1 and 2 to 4.
    uint32_t own = materials > 0 ? materials : 1;
    if (own > MaxSubsets - subsetCount) return false;
    uint32_t material = 0;
    for (uint32_t f = 0; f < nf; f++) {
      // material is left alone past the list's end, which carries the last one on to the remaining
      // faces.
      if (materials > 0 && f < named && !AsCount(list->numbers[2 + f], materials - 1, &material))
        return false;
      for (uint32_t t = faceFirstTri[f]; t < faceFirstTri[f + 1]; t++)
        triSubset[t] = subsetCount + material;
    }
    subsetCount += own;
    return true;
  }

  bool WalkFrame(const XObject& frame, const Mat4& parent, int depth) {
    if (depth > XMeshMaxDepth) return false;
    Mat4 local = Identity();
    if (const XObject* t = FirstChild(ps, frame, "FrameTransformMatrix")) {
      if (t->numbers.size() < 16) return false;
      // Sixteen numbers row by row, so numbers 12 to 14 are the translation.
      for (int i = 0; i < 16; i++) local.m[i / 4][i % 4] = t->numbers[i];
    }
    // The frame's own transform comes first, then everything above it.
    Mat4 world = Multiply(local, parent);
    for (uint32_t c : frame.children) {
      const XObject& child = ps.objects[c];
      if (child.type == "Mesh" && !AddMesh(child, world)) return false;
      if (child.type == "Frame" && !WalkFrame(child, world, depth + 1)) return false;
    }
    return true;
  }

  // Groups the triangles by subset, keeping file order inside each.
  void Finish() {
    std::vector<uint32_t> count(subsetCount, 0);
    for (uint32_t s : triSubset) count[s]++;
    out->subsets.resize(subsetCount);
    std::vector<uint32_t> next(subsetCount);
    uint32_t start = 0;
    for (uint32_t s = 0; s < subsetCount; s++) {
      out->subsets[s] = {start * 3, count[s] * 3};
      next[s] = start;
      start += count[s];
    }
    out->indices.resize(triangles.size());
    for (size_t t = 0; t < triSubset.size(); t++) {
      // next moves on with each triangle placed, which is what keeps file order within a subset.
      uint32_t at = next[triSubset[t]]++ * 3;
      for (int k = 0; k < 3; k++) out->indices[at + k] = triangles[t * 3 + k];
    }
  }
};

bool ParseBody(const uint8_t* data, size_t size, XMeshData* out) {
  bool doubles = false;
  XFileForm form = XReadHeader(data, size, &doubles);
  if (form != XFORM_TEXT && form != XFORM_BINARY) return false;
  Parser ps;
  ps.reader.p = data + XHeaderBytes;
  ps.reader.end = data + size;
  ps.reader.binary = form == XFORM_BINARY;
  ps.reader.doubles = doubles;
  if (!ps.ParseFile()) return false;
  Builder b{ps, out, {}, {}, 0};
  for (uint32_t i : ps.top) {
    const XObject& o = ps.objects[i];
    if (o.type == "Mesh" && !b.AddMesh(o, Identity())) return false;
    if (o.type == "Frame" && !b.WalkFrame(o, Identity(), 1)) return false;
  }
  // A file that parses but yields nothing to draw counts as a failure.
  if (out->vertices.empty() || b.triSubset.empty()) return false;
  b.Finish();
  return true;
}

}  // namespace

bool XMeshLoadMemory(const void* data, size_t size, XMeshData* out) {
  *out = XMeshData{};
  if (!data || size > XMeshMaxFileBytes) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  bool doubles = false;
  XFileForm form = XReadHeader(bytes, size, &doubles);
  bool ok;
  if (form == XFORM_TEXT_ZIP || form == XFORM_BINARY_ZIP) {
    std::vector<uint8_t> plain;
    // ParseBody reads the header again, so the unpacked bytes must start with a plain one; a
    // compressed form inside is refused. plain has to outlive the call, as parsing works directly
    // on its bytes.
    ok = XDecompress(bytes, size, &plain) && ParseBody(plain.data(), plain.size(), out);
  } else {
    ok = ParseBody(bytes, size, out);
  }
  // AddMesh appends to out as it goes, so a late failure would otherwise leave half a mesh behind.
  if (!ok) *out = XMeshData{};
  return ok;
}

bool XMeshLoadFile(const char* path, XMeshData* out) {
  *out = XMeshData{};
  FILE* f = OsOpenFile(path, "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Checked before the bytes are added, so an endless or huge file stops at the limit.
    if (bytes.size() + n > XMeshMaxFileBytes) {
      fclose(f);
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  fclose(f);
  return XMeshLoadMemory(bytes.data(), bytes.size(), out);
}
