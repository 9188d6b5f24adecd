// The X loader on small text, binary and compressed files the tests write.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/xmesh.h"
#include "xmesh/xfixtures.h"

namespace {

using xfix::MeshSpec;

bool Load(const std::string& s, XMeshData* out) { return XMeshLoadMemory(s.data(), s.size(), out); }
bool Load(const std::vector<uint8_t>& s, XMeshData* out) {
  return XMeshLoadMemory(s.data(), s.size(), out);
}

// Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failure the test goes on with whatever z holds.
std::vector<uint8_t> Compressed(const std::string& s) {
  std::vector<uint8_t> z;
  EXPECT_TRUE(XMeshCompress(s.data(), s.size(), &z));
  return z;
}
std::vector<uint8_t> Compressed(const std::vector<uint8_t>& s) {
  std::vector<uint8_t> z;
  EXPECT_TRUE(XMeshCompress(s.data(), s.size(), &z));
  return z;
}

// The size checks are ASSERTs so that the loops cannot index past the end of b. Such a failure
// ends only this helper; the calling test goes on.
void ExpectSame(const XMeshData& a, const XMeshData& b) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (size_t i = 0; i < a.vertices.size(); i++) {
    EXPECT_FLOAT_EQ(a.vertices[i].x, b.vertices[i].x) << i;
    EXPECT_FLOAT_EQ(a.vertices[i].y, b.vertices[i].y) << i;
    EXPECT_FLOAT_EQ(a.vertices[i].z, b.vertices[i].z) << i;
    EXPECT_FLOAT_EQ(a.vertices[i].u, b.vertices[i].u) << i;
    EXPECT_FLOAT_EQ(a.vertices[i].v, b.vertices[i].v) << i;
  }
  EXPECT_EQ(a.indices, b.indices);
  ASSERT_EQ(a.subsets.size(), b.subsets.size());
  for (size_t i = 0; i < a.subsets.size(); i++) {
    EXPECT_EQ(a.subsets[i].firstIndex, b.subsets[i].firstIndex);
    EXPECT_EQ(a.subsets[i].indexCount, b.subsets[i].indexCount);
  }
}

const char* kTemplatesAndMaterial = R"(
// exporters put templates and shared materials first
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x; FLOAT y; FLOAT z;
}
template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; array Vector vertices[nVertices]; [...] }
# a hash comment as well
Material Red { 1.000000;0.000000;0.000000;1.000000;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;
  TextureFilename { "red.bmp"; } }
)";

TEST(XMeshText, QuadWithEverythingTheGameDrops) {
  std::string file = xfix::TextFile(std::string(kTemplatesAndMaterial) + R"(
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 10.0,0.0,-2.5,1.0;; }
  Mesh Quad {
    4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;;
    1; 4; 0,1,2,3;;
    MeshNormals { 1; 0.0;0.0;-1.0;; 1; 4;0,0,0,0;; }
    MeshTextureCoords { 4; 0.0;1.0;, 1.0;1.0;, 1.0;0.0;, 0.0;0.0;; }
    MeshMaterialList { 1; 1; 0;; { Red } }
  }
}
)");
  XMeshData m;
  ASSERT_TRUE(Load(file, &m));
  ASSERT_EQ(m.vertices.size(), 4u);
  // The matrix keeps its translation in the last row, here (10, 0, -2.5). Corner 2 is (1, 1, 0) in
  // the file, so it lands on (11, 1, -2.5).
  EXPECT_FLOAT_EQ(m.vertices[2].x, 11.0f);
  EXPECT_FLOAT_EQ(m.vertices[2].y, 1.0f);
  EXPECT_FLOAT_EQ(m.vertices[2].z, -2.5f);
  EXPECT_FLOAT_EQ(m.vertices[0].v, 1.0f);
  EXPECT_FLOAT_EQ(m.vertices[1].u, 1.0f);
  // A four-corner face becomes a fan of two triangles, winding kept.
  EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(m.subsets.size(), 1u);
  EXPECT_EQ(m.subsets[0].firstIndex, 0u);
  EXPECT_EQ(m.subsets[0].indexCount, 6u);
}

TEST(XMeshText, NestedFramesCombineAndMeshesMerge) {
  MeshSpec a = xfix::Quad();
  a.materials = 2;
  // The quad is split by hand and its materials given in reverse, so the loader has to reorder the
  // faces to get the index list checked at the end.
  a.faces = {{0, 1, 2}, {0, 2, 3}};
  a.faceMaterials = {1, 0};
  MeshSpec b = xfix::Quad();
  b.materials = -1;  // no list: one subset of its own
  b.uvs.clear();
  // Outer frame scales by 2, inner moves by (0, 5, 0) before that scaling.
  std::string file = xfix::TextFile(
      "Frame Outer {\n FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }\n" +
      xfix::TextMesh(a, "A") +
      " Frame Inner {\n  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; }\n" +
      xfix::TextMesh(b, "B") + " }\n}\n");
  XMeshData m;
  ASSERT_TRUE(Load(file, &m));
  ASSERT_EQ(m.vertices.size(), 8u);
  EXPECT_FLOAT_EQ(m.vertices[2].x, 2.0f);  // A, scaled
  // A's four vertices come first, so vertex 6 is B's corner 2. Scaling before moving would give 1
  // x 2 + 5 = 7; 12 shows that the inner matrix is applied first.
  EXPECT_FLOAT_EQ(m.vertices[6].y, 12.0f);  // B: (1 + 5) x 2
  EXPECT_FLOAT_EQ(m.vertices[6].u, 0.0f);   // B has no coordinates
  ASSERT_EQ(m.subsets.size(), 3u);
  // Subset 0 = A's material 0 (its second face), 1 = A's first face, 2 = B.
  EXPECT_EQ(m.subsets[0].firstIndex, 0u);
  EXPECT_EQ(m.subsets[0].indexCount, 3u);
  EXPECT_EQ(m.subsets[1].firstIndex, 3u);
  EXPECT_EQ(m.subsets[2].firstIndex, 6u);
  EXPECT_EQ(m.subsets[2].indexCount, 6u);
  // In A, face (0, 2, 3) has material 0 and so precedes (0, 1, 2). B's corners 0 to 3 are shifted
  // by A's four vertices to 4 to 7, then fanned into two triangles.
  EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 2, 3, 0, 1, 2, 4, 5, 6, 4, 6, 7}));
}

TEST(XMeshText, ShortMaterialListRepeatsItsLastEntry) {
  MeshSpec a = xfix::Quad();
  a.faces = {{0, 1, 2}, {0, 2, 3}, {1, 2, 3}};
  a.materials = 3;
  // One entry for three faces, so 2 also serves the second and third. All nine indices land in
  // subset 2, and the unused materials keep empty subsets, so a subset's place still equals its
  // material number.
  a.faceMaterials = {2};
  XMeshData m;
  ASSERT_TRUE(Load(xfix::TextFile(xfix::TextMesh(a)), &m));
  ASSERT_EQ(m.subsets.size(), 3u);
  EXPECT_EQ(m.subsets[0].indexCount, 0u);
  EXPECT_EQ(m.subsets[1].indexCount, 0u);
  EXPECT_EQ(m.subsets[2].indexCount, 9u);
}

TEST(XMeshText, TopLevelMeshesOutsideFramesAndOtherObjectsIgnored) {
  std::string file = xfix::TextFile("AnimationSet Walk { Animation { { Root } } }\n" +
                                    xfix::TextMesh(xfix::Quad(), "One") +
                                    xfix::TextMesh(xfix::Quad(), "Two"));
  XMeshData m;
  ASSERT_TRUE(Load(file, &m));
  EXPECT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(m.subsets.size(), 2u);
}

TEST(XMeshBinary, SameResultAsText) {
  MeshSpec a = xfix::Quad();
  a.materials = 2;
  a.faces = {{0, 1, 2}, {0, 2, 3}};
  a.faceMaterials = {1, 0};
  XMeshData text;
  ASSERT_TRUE(Load(xfix::TextFile(xfix::TextMesh(a)), &text));
  // Both float widths must give the mesh that the text gave. The template written ahead of the
  // mesh has to be skipped, its member tokens included.
  for (bool doubles : {false, true}) {
    xfix::BinaryWriter w(doubles);
    w.Template();
    w.Name("Vector");
    w.Open();
    w.Guid();
    w.U16(42);  // FLOAT
    w.Name("x");
    w.Semicolon();
    w.Close();
    xfix::BinaryMesh(w, a);
    XMeshData bin;
    ASSERT_TRUE(Load(w.bytes, &bin)) << doubles;
    ExpectSame(text, bin);
  }
}

TEST(XMeshBinary, FrameMatrixFromAFloatList) {
  xfix::BinaryWriter w;
  w.Name("Frame");
  w.Open();
  w.Name("FrameTransformMatrix");
  w.Open();
  // The sixteen matrix values sit in one list, translation last. Quad's first corner is at the
  // origin, so it shows the translation (3, 4, 5) alone.
  w.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1});
  w.Close();
  xfix::BinaryMesh(w, xfix::Quad());
  w.Close();
  XMeshData m;
  ASSERT_TRUE(Load(w.bytes, &m));
  EXPECT_FLOAT_EQ(m.vertices[0].x, 3.0f);
  EXPECT_FLOAT_EQ(m.vertices[0].y, 4.0f);
  EXPECT_FLOAT_EQ(m.vertices[0].z, 5.0f);
}

// A mesh of many vertices, so the compressed form spans several blocks and
// later blocks refer back into earlier ones.
MeshSpec Strip(int quads) {
  // Builds quads + 1 columns of two vertices, the lower at 2i and the upper at 2i + 1. quads must
  // be at least 1, since u is divided by it.
  MeshSpec m;
  for (int i = 0; i <= quads; i++) {
    m.positions.insert(m.positions.end(), {float(i), 0, 0, float(i), 1, 0});
    m.uvs.insert(m.uvs.end(), {float(i) / quads, 1, float(i) / quads, 0});
  }
  for (int i = 0; i < quads; i++) {
    // The corners go round the quad: for i = 1, b is 2 and the face is 2, 4, 5, 3, from lower left
    // to lower right, upper right and upper left.
    uint32_t b = 2 * i;
    m.faces.push_back({b, b + 2, b + 3, b + 1});
  }
  m.materials = 1;
  m.faceMaterials = {0};
  return m;
}

TEST(XMeshCompressed, TextAndBinaryAcrossBlocks) {
  MeshSpec s = Strip(1500);
  std::string text = xfix::TextFile(xfix::TextMesh(s));
  ASSERT_GT(text.size(), 3u * 32768);
  XMeshData plain, z;
  ASSERT_TRUE(Load(text, &plain));
  EXPECT_EQ(plain.vertices.size(), 3002u);
  std::vector<uint8_t> tz = Compressed(text);
  // Bytes 8 to 11 of the header name the form: "txt " becomes "tzip" here, and the binary file
  // below gets "bzip".
  EXPECT_EQ(std::string(tz.begin() + 8, tz.begin() + 12), "tzip");
  EXPECT_LT(tz.size(), text.size() / 3);
  ASSERT_TRUE(Load(tz, &z));
  ExpectSame(plain, z);

  xfix::BinaryWriter w;
  xfix::BinaryMesh(w, s);
  XMeshData bin, bz;
  ASSERT_TRUE(Load(w.bytes, &bin));
  std::vector<uint8_t> zb = Compressed(w.bytes);
  EXPECT_EQ(std::string(zb.begin() + 8, zb.begin() + 12), "bzip");
  ASSERT_TRUE(Load(zb, &bz));
  ExpectSame(bin, bz);
}

TEST(XMeshCompressed, DamagedBlocksFail) {
  std::vector<uint8_t> z = Compressed(xfix::TextFile(xfix::TextMesh(Strip(400))));
  XMeshData m;
  std::vector<uint8_t> bad = z;
  bad[24] = 'X';  // the "CK" mark of the first block
  EXPECT_FALSE(Load(bad, &m));
  bad = z;
  // One flipped bit changes the stated size while the data stays intact, so the loader has to
  // notice the mismatch itself.
  bad[20] ^= 0x01;  // the block's stated plain size
  EXPECT_FALSE(Load(bad, &m));
  bad = z;
  bad[22] = 0xFF;  // compressed size past the end of the file
  bad[23] = 0xFF;
  EXPECT_FALSE(Load(bad, &m));
  bad = z;
  // XOR with a nonzero value is sure to change each of the twenty bytes, while the block's sizes
  // and mark before them stay right.
  for (size_t i = 40; i < 60; i++) bad[i] ^= 0x5A;  // the deflate data
  EXPECT_FALSE(Load(bad, &m));
  bad.assign(z.begin(), z.begin() + z.size() / 2);  // cut in the middle of a block
  EXPECT_FALSE(Load(bad, &m));
  EXPECT_TRUE(m.vertices.empty() && m.indices.empty() && m.subsets.empty());
}

TEST(XMeshCompress, RefusesWhatIsNotAPlainXFile) {
  std::vector<uint8_t> out;
  EXPECT_FALSE(XMeshCompress("hello", 5, &out));
  std::vector<uint8_t> z = Compressed(xfix::TextFile(xfix::TextMesh(xfix::Quad())));
  EXPECT_FALSE(XMeshCompress(z.data(), z.size(), &out));
}

struct BadCase {
  const char* what;
  std::string file;
};

TEST(XMeshMalformed, EveryFaultFailsAndLeavesTheMeshEmpty) {
  MeshSpec q = xfix::Quad();
  auto mesh = [&](auto edit) {
    MeshSpec m = q;
    edit(m);
    return xfix::TextFile(xfix::TextMesh(m));
  };
  std::string good = xfix::TextFile(xfix::TextMesh(q));
  std::string deep;
  for (int i = 0; i < 100; i++) deep += "Frame {";
  deep += xfix::TextMesh(q);
  for (int i = 0; i < 100; i++) deep += "}";
  // good.substr(16) drops the 16-byte header so that the body can follow a wrong one. Index 4 is
  // the first past four vertices, and resize(6) leaves three u, v pairs where four are needed.
  const BadCase cases[] = {
      {"empty", ""},
      {"header only", "xof 0303txt 0032"},
      {"wrong magic", "xif 0303txt 0032" + good.substr(16)},
      {"unknown form", "xof 0303abc 0032" + good.substr(16)},
      {"unknown float size", "xof 0303txt 0016" + good.substr(16)},
      {"no mesh in the file", xfix::TextFile("Frame A { }\n")},
      {"index past the vertices", mesh([](MeshSpec& m) { m.faces[0][2] = 4; })},
      {"material past the list", mesh([](MeshSpec& m) { m.faceMaterials = {1}; })},
      {"fewer coordinates than vertices", mesh([](MeshSpec& m) { m.uvs.resize(6); })},
      {"no faces", mesh([](MeshSpec& m) { m.faces.clear(); m.faceMaterials.clear(); })},
      {"vertex count past the data", xfix::TextFile("Mesh { 1000; 0;0;0;; 1; 3;0,0,0;; }")},
      {"face count past the data", xfix::TextFile("Mesh { 3; 0;0;0;,1;0;0;,0;1;0;; 9; 3;0,1,2;; }")},
      {"negative count", xfix::TextFile("Mesh { -3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; }")},
      {"fractional index", xfix::TextFile("Mesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1.5,2;; }")},
      {"unterminated object", good.substr(0, good.size() - 3)},
      {"unterminated string", xfix::TextFile("Material { \"abc ")},
      {"unterminated guid", xfix::TextFile("template T { <1234 ")},
      {"stray brace", xfix::TextFile("}" + good.substr(16))},
      {"bad number", xfix::TextFile("Mesh { 3; 0;0;1.#QNAN;,1;0;0;,0;1;0;; 1; 3;0,1,2;; }")},
      {"bad character", xfix::TextFile("Mesh { 3; @ }")},
      {"short frame matrix", xfix::TextFile("Frame { FrameTransformMatrix { 1,0,0; }" +
                                            xfix::TextMesh(q) + "}")},
      {"nesting too deep", xfix::TextFile(deep)},
      {"template inside an object", xfix::TextFile("Frame { template T { } }")},
  };
  for (const BadCase& c : cases) {
    XMeshData m;
    // Stale vertices go in first, so a load that fails without clearing the mesh is caught, even
    // for the empty file.
    m.vertices.resize(3);
    EXPECT_FALSE(Load(c.file, &m)) << c.what;
    EXPECT_TRUE(m.vertices.empty() && m.indices.empty() && m.subsets.empty()) << c.what;
  }
}

TEST(XMeshMalformed, EveryTruncationOfABinaryFileIsSafe) {
  xfix::BinaryWriter w;
  xfix::BinaryMesh(w, xfix::Quad());
  XMeshData m;
  ASSERT_TRUE(Load(w.bytes, &m));
  // Ends one byte short of the full size, so a file that lacks only its last byte must fail too.
  // Load would pass the whole vector, hence the direct call.
  for (size_t n = 0; n < w.bytes.size(); n++) {
    EXPECT_FALSE(XMeshLoadMemory(w.bytes.data(), n, &m)) << n;
  }
}

TEST(XMeshMalformed, BinaryCountsPastTheEnd) {
  // Tokens with these codes carry a 32-bit count of the items that follow, which has to be held
  // against the bytes left in the file.
  for (uint16_t code : {1, 2, 6, 7}) {
    xfix::BinaryWriter w;
    w.Name("Mesh");
    w.Open();
    w.U16(code);
    // Times 4 bytes this is 2^32, which wraps to 0 in 32-bit arithmetic, so a size check done that
    // way would let the count pass.
    w.U32(0x40000000);  // far more than the file holds
    w.U32(0);
    XMeshData m;
    EXPECT_FALSE(Load(w.bytes, &m)) << code;
  }
  xfix::BinaryWriter w;
  w.U16(999);  // no such token
  XMeshData m;
  EXPECT_FALSE(Load(w.bytes, &m));
}

TEST(XMeshValues, HugeAndNonFinitePositionsDoNotBreakTheLoad) {
  xfix::BinaryWriter w(true);
  MeshSpec q = xfix::Quad();
  xfix::BinaryMesh(w, q);
  // Patch the first position (a double after the vertex count) to 1e300.
  double huge = 1e300;
  // Header, name "Mesh", name "M", brace, the vertex count, the list head.
  size_t at = 16 + 10 + 7 + 2 + 6 + 6;
  // The offset comes to 47 and holds only while the writer keeps this layout: the 10 is a 2-byte
  // token, a 4-byte length and the four letters of "Mesh". It is not aligned for a double, hence
  // memcpy.
  memcpy(&w.bytes[at], &huge, 8);
  XMeshData m;
  ASSERT_TRUE(Load(w.bytes, &m));
  EXPECT_FALSE(std::isnan(m.vertices[0].x));
  // The largest float is about 3.4e38, so 1e300 cannot fit. Infinity and a clamp to the largest
  // float both pass; NaN does not.
  EXPECT_GT(m.vertices[0].x, 1e38f);
}

TEST(XMeshFile, LoadsThroughTheGamesPathRules) {
  std::string text = xfix::TextFile(xfix::TextMesh(xfix::Quad()));
  ASSERT_TRUE(xfix::WriteFile("xmesh_test_Quad.x", text));
  XMeshData m;
  // The file was written as xmesh_test_Quad.x, so the loader has to accept the backslash and match
  // the name without regard to case.
  EXPECT_TRUE(XMeshLoadFile(".\\XMESH_TEST_QUAD.X", &m));
  EXPECT_EQ(m.vertices.size(), 4u);
  // m still holds the quad here, so the next check shows that a file that cannot be opened clears
  // it too.
  EXPECT_FALSE(XMeshLoadFile("./no_such_mesh.x", &m));
  EXPECT_TRUE(m.vertices.empty());
  remove("xmesh_test_Quad.x");
}

}  // namespace
