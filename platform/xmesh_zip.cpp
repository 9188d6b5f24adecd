// The compressed X forms: after the 16-byte header a 32-bit size of the whole
// uncompressed file, then blocks of (16-bit uncompressed size, 16-bit
// compressed size counting the "CK" mark, "CK", raw deflate data).  Each block
// may refer back into the 32 KiB of output before it.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/xmesh.h"
#include "platform/xmesh_internal.h"

namespace {

constexpr size_t Window = 32768;

void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The history a block may refer to: the last 32 KiB of the body so far.
void History(const std::vector<uint8_t>& out, const uint8_t** dict, uInt* dictSize) {
  size_t body = out.size() - XHeaderBytes;
  size_t n = std::min(body, Window);
  *dict = out.data() + out.size() - n;
  *dictSize = static_cast<uInt>(n);
}

}  // namespace

bool XDecompress(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  out->clear();
  bool doubles = false;
  XFileForm form = XReadHeader(data, size, &doubles);
  if (form != XFORM_TEXT_ZIP && form != XFORM_BINARY_ZIP) return false;
  if (size < XHeaderBytes + 4) return false;
  out->assign(data, data + XHeaderBytes);
  memcpy(out->data() + 8, form == XFORM_TEXT_ZIP ? "txt " : "bin ", 4);
  // The stated total is not trusted: blocks are bounded one by one instead.
  size_t pos = XHeaderBytes + 4;
  std::vector<uint8_t> block;
  while (pos < size) {
    if (size - pos < 6) return false;
    uint32_t plain = data[pos] | (data[pos + 1] << 8);
    uint32_t packed = data[pos + 2] | (data[pos + 3] << 8);
    pos += 4;
    if (packed < 2 || packed > size - pos) return false;
    if (data[pos] != 'C' || data[pos + 1] != 'K') return false;
    if (out->size() + plain > XMeshMaxFileBytes) return false;
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK) return false;
    const uint8_t* dict;
    uInt dictSize;
    History(*out, &dict, &dictSize);
    bool ok = dictSize == 0 || inflateSetDictionary(&zs, dict, dictSize) == Z_OK;
    block.resize(plain + 1);  // one spare byte shows a block longer than it says
    zs.next_in = const_cast<Bytef*>(data + pos + 2);
    zs.avail_in = packed - 2;
    zs.next_out = block.data();
    zs.avail_out = static_cast<uInt>(block.size());
    int rc = ok ? inflate(&zs, Z_FINISH) : Z_DATA_ERROR;
    size_t produced = block.size() - zs.avail_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || produced != plain) return false;
    out->insert(out->end(), block.begin(), block.begin() + plain);
    pos += packed;
  }
  return true;
}

bool XMeshCompress(const void* file, size_t size, std::vector<uint8_t>* out) {
  out->clear();
  const uint8_t* data = static_cast<const uint8_t*>(file);
  bool doubles = false;
  XFileForm form = XReadHeader(data, size, &doubles);
  if (form != XFORM_TEXT && form != XFORM_BINARY) return false;
  if (size > XMeshMaxFileBytes) return false;
  out->assign(data, data + XHeaderBytes);
  memcpy(out->data() + 8, form == XFORM_TEXT ? "tzip" : "bzip", 4);
  Put32(out, static_cast<uint32_t>(size));
  std::vector<uint8_t> packed;
  for (size_t pos = XHeaderBytes; pos < size; pos += Window) {
    size_t plain = std::min(Window, size - pos);
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    size_t dictStart = pos - std::min(pos - XHeaderBytes, Window);
    if (pos > dictStart &&
        deflateSetDictionary(&zs, data + dictStart, static_cast<uInt>(pos - dictStart)) != Z_OK) {
      deflateEnd(&zs);
      return false;
    }
    packed.resize(deflateBound(&zs, static_cast<uLong>(plain)));
    zs.next_in = const_cast<Bytef*>(data + pos);
    zs.avail_in = static_cast<uInt>(plain);
    zs.next_out = packed.data();
    zs.avail_out = static_cast<uInt>(packed.size());
    int rc = deflate(&zs, Z_FINISH);
    size_t n = packed.size() - zs.avail_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END || n + 2 > 0xFFFF) return false;
    Put16(out, static_cast<uint32_t>(plain));
    Put16(out, static_cast<uint32_t>(n + 2));
    out->push_back('C');
    out->push_back('K');
    out->insert(out->end(), packed.begin(), packed.begin() + n);
  }
  return true;
}
