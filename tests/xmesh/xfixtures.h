// Small X files written by the tests themselves: a text writer for meshes
// given as plain arrays, and a binary token writer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace xfix {

// A token stream of the binary form.
struct BinaryWriter {
  std::vector<uint8_t> bytes;
  bool doubles = false;

  // The last four characters of the 16-byte header give the float width in bits, so they must
  // agree with what Floats writes. The terminating zero is left out.
  explicit BinaryWriter(bool useDoubles = false) : doubles(useDoubles) {
    const char* h = useDoubles ? "xof 0303bin 0064" : "xof 0303bin 0032";
    bytes.assign(h, h + 16);
  }
  // Writes the low 16 bits, low byte first; higher bits are dropped. U32 relies on this order and
  // sends its low half first, so 0x12345678 becomes 78 56 34 12.
  void U16(uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // Token 1, then the length as 32 bits, then the characters with no terminating zero.
  void Name(const char* s) {
    U16(1);
    U32(static_cast<uint32_t>(strlen(s)));
    bytes.insert(bytes.end(), s, s + strlen(s));
  }
  void String(const char* s) {
    U16(2);
    U32(static_cast<uint32_t>(strlen(s)));
    bytes.insert(bytes.end(), s, s + strlen(s));
    // Four bytes wide here, unlike the two-byte token that Semicolon writes.
    U32(20);  // the semicolon that ends it
  }
  void Integer(uint32_t v) {
    U16(3);
    U32(v);
  }
  void Guid() {
    U16(5);
    for (int i = 0; i < 16; i++) bytes.push_back(static_cast<uint8_t>(i));
  }
  // One token covers the whole list, and its count is of numbers, not bytes.
  void Ints(const std::vector<uint32_t>& v) {
    U16(6);
    U32(static_cast<uint32_t>(v.size()));
    for (uint32_t x : v) U32(x);
  }
  // Takes doubles so that one call serves both widths, narrowing to float unless the header
  // announced 64 bits. The bytes are copied in the host's order, which matches the file on a
  // little-endian machine.
  void Floats(const std::vector<double>& v) {
    U16(7);
    U32(static_cast<uint32_t>(v.size()));
    for (double d : v) {
      if (doubles) {
        uint8_t b[8];
        memcpy(b, &d, 8);
        bytes.insert(bytes.end(), b, b + 8);
      } else {
        float f = static_cast<float>(d);
        uint8_t b[4];
        memcpy(b, &f, 4);
        bytes.insert(bytes.end(), b, b + 4);
      }
    }
  }
  void Open() { U16(10); }
  void Close() { U16(11); }
  void Semicolon() { U16(20); }
  void Template() { U16(31); }
};

// A mesh as arrays, for writing either form.
struct MeshSpec {
  std::vector<float> positions;                // x, y, z per vertex
  std::vector<float> uvs;                      // u, v per vertex; empty = no coordinates
  std::vector<std::vector<uint32_t>> faces;    // corner indices
  // Zero is different from -1: it still writes a list, with a material count of 0.
  int materials = -1;                          // -1 = no material list
  // Normally one entry per face, but the writers take the count from this array and not from
  // faces, so a test can make the two disagree.
  std::vector<uint32_t> faceMaterials;
};

// Six decimals, so 0.1234567 comes out as 0.123457. The largest float needs 46 characters and fits
// the buffer.
inline std::string Num(double v) {
  char b[64];
  snprintf(b, sizeof b, "%.6f", v);
  return b;
}

// Each number ends with a semicolon, and a comma or a second semicolon then tells whether another
// element follows. The quad's face comes out as "4;0,1,2,3;;". The optional blocks have to come
// before the closing brace to belong to the mesh.
inline std::string TextMesh(const MeshSpec& m, const char* name = "M") {
  std::string s = std::string("Mesh ") + name + " {\n";
  size_t nv = m.positions.size() / 3;
  s += std::to_string(nv) + ";\n";
  for (size_t i = 0; i < nv; i++)
    s += Num(m.positions[3 * i]) + ";" + Num(m.positions[3 * i + 1]) + ";" +
         Num(m.positions[3 * i + 2]) + ";" + (i + 1 < nv ? "," : ";") + "\n";
  s += std::to_string(m.faces.size()) + ";\n";
  for (size_t f = 0; f < m.faces.size(); f++) {
    s += std::to_string(m.faces[f].size()) + ";";
    for (size_t c = 0; c < m.faces[f].size(); c++)
      s += std::to_string(m.faces[f][c]) + (c + 1 < m.faces[f].size() ? "," : "");
    s += std::string(";") + (f + 1 < m.faces.size() ? "," : ";") + "\n";
  }
  if (!m.uvs.empty()) {
    s += "MeshTextureCoords {\n" + std::to_string(m.uvs.size() / 2) + ";\n";
    for (size_t i = 0; i < m.uvs.size() / 2; i++)
      s += Num(m.uvs[2 * i]) + ";" + Num(m.uvs[2 * i + 1]) + ";" +
           (i + 1 < m.uvs.size() / 2 ? "," : ";") + "\n";
    s += "}\n";
  }
  if (m.materials >= 0) {
    s += "MeshMaterialList {\n" + std::to_string(m.materials) + ";\n" +
         std::to_string(m.faceMaterials.size()) + ";\n";
    for (size_t f = 0; f < m.faceMaterials.size(); f++)
      s += std::to_string(m.faceMaterials[f]) + (f + 1 < m.faceMaterials.size() ? "," : ";");
    // Second semicolon, closing the array: for the quad the list reads "0;;".
    s += ";\n";
    for (int i = 0; i < m.materials; i++)
      s += "Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n";
    s += "}\n";
  }
  return s + "}\n";
}

inline std::string TextFile(const std::string& body) { return "xof 0303txt 0032\n" + body; }

// The same mesh in the binary form, optionally inside a frame with a matrix.
inline void BinaryMesh(BinaryWriter& w, const MeshSpec& m) {
  w.Name("Mesh");
  w.Name("M");
  w.Open();
  size_t nv = m.positions.size() / 3;
  w.Integer(static_cast<uint32_t>(nv));
  w.Floats(std::vector<double>(m.positions.begin(), m.positions.end()));
  // Counts and corners share one integer list, led by the number of faces: the quad gives 1, 4, 0,
  // 1, 2, 3.
  std::vector<uint32_t> faces{static_cast<uint32_t>(m.faces.size())};
  for (const auto& f : m.faces) {
    faces.push_back(static_cast<uint32_t>(f.size()));
    faces.insert(faces.end(), f.begin(), f.end());
  }
  w.Ints(faces);
  if (!m.uvs.empty()) {
    w.Name("MeshTextureCoords");
    w.Open();
    w.Integer(static_cast<uint32_t>(m.uvs.size() / 2));
    w.Floats(std::vector<double>(m.uvs.begin(), m.uvs.end()));
    w.Close();
  }
  if (m.materials >= 0) {
    w.Name("MeshMaterialList");
    w.Open();
    std::vector<uint32_t> list{static_cast<uint32_t>(m.materials),
                               static_cast<uint32_t>(m.faceMaterials.size())};
    list.insert(list.end(), m.faceMaterials.begin(), m.faceMaterials.end());
    w.Ints(list);
    for (int i = 0; i < m.materials; i++) {
      w.Name("Material");
      w.Open();
      // Eleven numbers in the order of the text form: four for the face colour, one for the power,
      // three specular and three emissive. Only this binary form also names a texture file.
      w.Floats({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
      w.Name("TextureFilename");
      w.Open();
      w.String("skin.bmp");
      w.Close();
      w.Close();
    }
    w.Close();
  }
  w.Close();
}

// A unit quad in the x-y plane, uv (0,1) (1,1) (1,0) (0,0), one material.
inline MeshSpec Quad() {
  MeshSpec m;
  m.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  m.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
  m.faces = {{0, 1, 2, 3}};
  m.materials = 1;
  m.faceMaterials = {0};
  return m;
}

inline bool WriteFile(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts too, because buffered data may fail only when it is flushed.
  return fclose(f) == 0 && ok;
}
inline bool WriteFile(const std::string& path, const std::string& text) {
  return WriteFile(path, text.data(), text.size());
}

}  // namespace xfix
