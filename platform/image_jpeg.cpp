// JPEG through libjpeg-turbo, straight into BGRA bytes (ARGB words).
#include <cstdio>
#include <cstdlib>

#include <csetjmp>
#include <jpeglib.h>

#include "platform/image.h"

namespace {

// Decodes and encodes JPEG with libjpeg-turbo, turning the library's fatal errors into a false
// result. The library reports one by calling OnError, which jumps back to the setjmp at the top of
// Decode or Encode. The library structs and the JpegError live in the public functions, so they
// are still valid after a jump and the structs are destroyed there on both paths. The handlers
// have to be in place before the first library call that can fail.
struct JpegError {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  // The cast holds because manager is the first member of JpegError and info->err points to it.
  longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void OnMessage(j_common_ptr) {}  // warnings are not reported

// A progressive file of endless scans would take forever; real ones have a few dozen.
constexpr int MaxScans = 256;
void OnProgress(j_common_ptr info) {
  if (info->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > MaxScans) OnError(info);
  }
}

// Everything that longjmp may cross is plain data; `out` belongs to the caller.
bool Decode(const uint8_t* data, size_t size, ImageArgb* out, jpeg_decompress_struct* info,
            JpegError* error, jpeg_progress_mgr* progress) {
  if (setjmp(error->jump)) return false;
  jpeg_create_decompress(info);
  // Set after the create call, which clears the struct apart from err and client_data.
  info->progress = progress;
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  // Checked from the header alone, before memory is taken for the picture.
  if (info->image_width == 0 || info->image_height == 0 || info->image_width > ImageMaxSide ||
      info->image_height > ImageMaxSide)
    return false;
  if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK) return false;
  // jpeg_read_header sets a default here, so the choice comes after it and before the start. Blue
  // first in memory is an ARGB word on a little-endian host.
  info->out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(info);
  if (info->output_components != 4) return false;
  out->width = static_cast<int>(info->output_width);
  out->height = static_cast<int>(info->output_height);
  out->pixels.assign(static_cast<size_t>(out->width) * out->height, 0);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out->pixels.data() +
                                              static_cast<size_t>(info->output_scanline) * out->width);
    if (jpeg_read_scanlines(info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

bool ImageDecodeJpeg(const uint8_t* data, size_t size, ImageArgb* out) {
  if (!data || !out || size < 4) return false;
  jpeg_decompress_struct info{};
  JpegError error{};
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  error.manager.output_message = OnMessage;
  bool ok = Decode(data, size, out, &info, &error, &progress);
  jpeg_destroy_decompress(&info);
  // A failure part way leaves a half-filled picture, which is dropped; a good one gets alpha 255
  // throughout.
  if (!ok) *out = ImageArgb{};
  else for (uint32_t& p : out->pixels) p |= 0xFF000000u;
  return ok;
}

namespace {

bool Encode(int width, int height, const uint32_t* argb, int quality, unsigned char** buffer,
            unsigned long* size, jpeg_compress_struct* info, JpegError* error) {
  if (setjmp(error->jump)) return false;
  jpeg_create_compress(info);
  // With a null buffer and size 0 the library allocates the memory and grows it as needed, and
  // stores the final pointer and size on finish.
  jpeg_mem_dest(info, buffer, size);
  info->image_width = static_cast<JDIMENSION>(width);
  info->image_height = static_cast<JDIMENSION>(height);
  info->input_components = 4;
  info->in_color_space = JCS_EXT_BGRA;
  // The defaults depend on in_color_space, so that is set first; the quality goes after them
  // because they set one too.
  jpeg_set_defaults(info);
  jpeg_set_quality(info, quality, TRUE);
  jpeg_start_compress(info, TRUE);
  while (info->next_scanline < info->image_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(argb) +
                                              static_cast<size_t>(info->next_scanline) * width);
    jpeg_write_scanlines(info, &row, 1);
  }
  jpeg_finish_compress(info);
  return true;
}

}  // namespace

bool ImageEncodeJpeg(int width, int height, const uint32_t* argb, int quality,
                     std::vector<uint8_t>* out) {
  if (!argb || !out || width <= 0 || height <= 0 || quality < 1 || quality > 100) return false;
  jpeg_compress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  error.manager.output_message = OnMessage;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool ok = Encode(width, height, argb, quality, &buffer, &size, &info, &error);
  jpeg_destroy_compress(&info);
  // jpeg_destroy_compress leaves the output buffer alone, so the bytes can still be copied here.
  // On failure `out` keeps what it had.
  if (ok && buffer) out->assign(buffer, buffer + size);
  free(buffer);
  return ok;
}
